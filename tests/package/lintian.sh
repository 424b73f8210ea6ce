#!/usr/bin/env bash
# Debian's package checker at its strictest: lintian --pedantic with the info and experimental
# tags. No tag may show but those that packaging/lintian-overrides justifies, one line each; an
# override that no longer matches shows as a tag of its own (unused-override).
# Usage: lintian.sh DEB SCRATCH_DIR
set -euo pipefail
deb=$(realpath "$1")
scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch"

# Overridden tags show too, as O: lines under their reason.
lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none \
    "$deb" >"$scratch/lintian.log" 2>&1 ||
    { cat "$scratch/lintian.log"; echo "FAIL: lintian could not check $deb" >&2; exit 1; }
grep -v 'running with root privileges' "$scratch/lintian.log" || true
tags=$(grep -E '^[EWIPX]: ' "$scratch/lintian.log" || true)
if [ -n "$tags" ]; then
    echo "$tags" | sed 's/^/FAIL: lintian: /' >&2
    echo "FAIL: lintian --pedantic -I -E: every tag above needs a mend, or a reason in" \
        "packaging/lintian-overrides" >&2
    exit 1
fi
echo "lintian --pedantic -I -E: no tag but the overridden ones, each with its reason"
