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
packages=$(realpath "$packages")

# The source is unpacked as it is given to a build daemon, and handed to nobody, in a folder
# nobody can reach (this clone's may be root's alone, as in the clean room's /root).
build=$(mktemp -d "${TMPDIR:-/var/tmp}/zorvane-package.XXXXXX")
chmod 755 "$build"
"$source/scripts/build-package" "$build" "$jobs" --unpack-only >"$packages/unpack.log" 2>&1 ||
    { cat "$packages/unpack.log"; fail "the source could not be packed and unpacked in $build"; }
chown -R nobody:nogroup "$build"
tree=$(echo "$build"/zorvane-*/)

started=$SECONDS
status=0
# A build daemon's PATH: with /bin first, CMake would look for the libraries' CMake files under
# /lib (Debian 12's /bin is a link to /usr/bin) and find SDL2's headers at //include.
(cd "$tree" &&
    unshare --net -- setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
        env HOME=/nonexistent PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        dpkg-buildpackage -us -uc -j"$jobs") >"$packages/build.log" 2>&1 || status=$?
echo "dpkg-buildpackage as nobody without network: $((SECONDS - started)) s, log in $packages/build.log"
[ "$status" = 0 ] || { tail -n 80 "$packages/build.log"; fail "dpkg-buildpackage failed (status $status) in $build"; }
# dh_auto_test ran the build's tests, and they passed.
grep -qx '   debian/rules override_dh_auto_test' "$packages/build.log" &&
    grep -q '^xvfb-run -a ' "$packages/build.log" || fail "dh_auto_test ran no tests"
grep -E '^100% tests passed, 0 tests failed out of [1-9]' "$packages/build.log" ||
    fail "the build's tests did not all pass"

# What the build made, into PACKAGE_DIR/build/; the build tree goes once it passed.
mkdir "$packages/build"
find "$build" -maxdepth 1 -type f -exec mv -t "$packages/build" {} +
rm -rf "$build"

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
