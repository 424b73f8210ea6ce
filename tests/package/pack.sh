#!/usr/bin/env bash
# Builds the Debian packages as Debian's build daemons would: dpkg-buildpackage from debian/
# (scripts/build-package), as the unprivileged user nobody, without network, with the build's
# tests, which dh_auto_test runs under a virtual X server of its own (debian/rules). The other
# package checks (tests/package/*.sh) read what it makes through the links zorvane.deb,
# zorvane-data.deb and zorvane.changes in PACKAGE_DIR, whatever the version and architecture.
# Needs root: to take the network away and become nobody.
# Usage: pack.sh SOURCE_DIR PACKAGE_DIR [JOBS]
set -euo pipefail
source=$(realpath "$1")
packages=$2
jobs=${3:-2}
# A make above this one (make test) must not lend its job server to this build.
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root to build as nobody without network"
rm -rf "$packages" && mkdir -p "$packages"
chown nobody:nogroup "$packages"
packages=$(realpath "$packages")

started=$SECONDS
status=0
# A build daemon's PATH: with /bin first, CMake would look for the libraries' CMake files under
# /lib (Debian 12's /bin is a link to /usr/bin) and find SDL2's headers at //include.
unshare --net -- setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
    env HOME=/nonexistent PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "$source/scripts/build-package" "$packages/build" "$jobs" \
    >"$packages/build.log" 2>&1 || status=$?
echo "dpkg-buildpackage as nobody without network: $((SECONDS - started)) s, log in $packages/build.log"
[ "$status" = 0 ] || { tail -n 80 "$packages/build.log"; fail "dpkg-buildpackage failed (status $status)"; }
# dh_auto_test ran the build's tests, and they passed.
grep -E '^ *dh_auto_test|^\s*xvfb-run -a .*ctest ' "$packages/build.log" >/dev/null ||
    fail "dh_auto_test ran no tests"
grep -E '^100% tests passed, 0 tests failed out of [1-9]' "$packages/build.log" ||
    fail "the build's tests did not all pass"

link() {
    local pattern=$1 name=$2 found
    found=("$packages"/build/$pattern)
    [ ${#found[@]} = 1 ] && [ -f "${found[0]}" ] || fail "dpkg-buildpackage made no single $pattern"
    ln -s "build/$(basename "${found[0]}")" "$packages/$name"
    echo "made $(basename "${found[0]}"): $(stat -c %s "${found[0]}") bytes"
}
link 'zorvane_*.deb' zorvane.deb
link 'zorvane-data_*_all.deb' zorvane-data.deb
link 'zorvane_*.changes' zorvane.changes
