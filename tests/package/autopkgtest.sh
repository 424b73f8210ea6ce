#!/usr/bin/env bash
# The installed packages' own tests (debian/tests/control), run by autopkgtest as Debian's CI
# runs them: the packages are installed with apt into a fresh minimal Debian 12 (the base
# tarball of scripts/debian-base), with their dependencies and the tests' from this machine's
# Debian mirror, and each test runs there against the installed game, from a copy of the
# source tree (autopkgtest-virt-chroot). Every test must pass; none may be skipped.
# Needs root (chroot). Works inside a chroot too (the clean room) with /proc, /sys and /dev
# mounted there; the testbed gets its own, always unmounted before it is removed.
# Usage: autopkgtest.sh SCRATCH_DIR DEB...
set -euo pipefail
scratch=$1
shift
repo=$(cd "$(dirname "$0")/../.." && pwd)
. "$repo/scripts/mounts.sh"
. "$repo/tests/package/fresh-root.sh"

fail() { echo "FAIL: autopkgtest: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root to run its testbed chroot"
[ $# -gt 0 ] || fail "no packages to test"
debs=()
for deb in "$@"; do
    [ -f "$deb" ] || fail "no package $deb"
    debs+=("$(realpath "$deb")")
done
remove_tree "$scratch" || fail "$scratch still has mounts inside"
mkdir -p "$scratch"
testbed=$scratch/testbed
trap 'remove_tree "$testbed" || true' EXIT

started=$SECONDS
fresh_root "$testbed"
echo "autopkgtest: testbed ready in $((SECONDS - started)) s"

# The source tree the tests run from: the work tree's files that git tracks or would (no build
# folder).
source=$scratch/source
mkdir "$source"
if git -C "$repo" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$repo" ls-files -z --cached --others --exclude-standard | tar -C "$repo" --null -T - -cf - | tar -C "$source" -xf -
else
    tar -C "$repo" --exclude='./build*' -cf - . | tar -C "$source" -xf -
fi

status=0
autopkgtest --output-dir "$scratch/out" --no-built-binaries "$source" "${debs[@]}" \
    -- chroot "$testbed" >"$scratch/autopkgtest.log" 2>&1 || status=$?
echo "autopkgtest: $((SECONDS - started)) s in all, log in $scratch/autopkgtest.log"
summary=$scratch/out/summary
[ -f "$summary" ] || { tail -n 60 "$scratch/autopkgtest.log" >&2; fail "no summary (status $status)"; }
cat "$summary"
# Status 0 only when every test passed; 2 means some were skipped, which is not a pass here.
if [ "$status" -ne 0 ]; then
    for log in "$scratch"/out/*-stdout "$scratch"/out/*-stderr; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 40 "$log"; } >&2
    done
    fail "the packages' tests did not all pass (status $status)"
fi
for test in $(sed -n 's/^Tests:[[:space:]]*//p' "$repo/debian/tests/control"); do
    grep -Eq "^$test +PASS" "$summary" || fail "$test did not pass"
done
echo "autopkgtest: every test of debian/tests/control passes on the installed packages"
