#!/usr/bin/env bash
# Debian's package checker at its strictest, on the upload as a whole (the .changes: the source
# package and every binary package): lintian --pedantic with the info and experimental tags. No
# tag may show but those that debian/*lintian-overrides and debian/source/lintian-overrides
# justify, one reason each; an override that no longer matches shows as a tag of its own
# (unused-override).
# Usage: lintian.sh CHANGES SCRATCH_DIR
set -euo pipefail
changes=$(realpath "$1")
scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch"

# Overridden tags show too, as O: lines under their reason.
lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none \
    "$changes" >"$scratch/lintian.log" 2>&1 ||
    { cat "$scratch/lintian.log"; echo "FAIL: lintian could not check $changes" >&2; exit 1; }
grep -v 'running with root privileges' "$scratch/lintian.log" || true
# The upload holds the source package and both binary packages, which lintian checks with it.
for file in 'zorvane_[^ ]*\.dsc' 'zorvane_[^ ]*_[a-z0-9]*\.deb' 'zorvane-data_[^ ]*_all\.deb'; do
    sed -n '/^Files:/,/^[^ ]/p' "$changes" | grep -qE " $file\$" ||
        { echo "FAIL: $(basename "$changes") lists no $file" >&2; exit 1; }
done
tags=$(grep -E '^[EWIPX]: ' "$scratch/lintian.log" || true)
if [ -n "$tags" ]; then
    echo "$tags" | sed 's/^/FAIL: lintian: /' >&2
    echo "FAIL: lintian --pedantic -I -E: every tag above needs a mend, or a reason in" \
        "debian/*lintian-overrides" >&2
    exit 1
fi
echo "lintian --pedantic -I -E on $(basename "$changes"): no tag but the overridden ones, each with its reason"
