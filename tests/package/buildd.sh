#!/usr/bin/env bash
# Built as Debian's build daemons build: the source package (DSC, with its tarballs beside it)
# is built in a fresh minimal Debian 12 root (the base tarball of scripts/debian-base) that holds
# nothing but build-essential and the package's Build-Depends, installed by apt from this
# machine's Debian mirror; then dpkg-buildpackage runs there as an unprivileged user, with no
# network (a network namespace of its own with nothing in it but loopback).
# It builds twice, in two folders of different names and depths: first as a build daemon does,
# with the build's own tests (dh_auto_test), then without them (the nocheck profile); the two
# builds must give the same packages, byte for byte, since the tests change nothing they hold.
# On a difference it names the packages and the files that differ.
# Needs root (chroot, the network namespace). Works inside a chroot too (the clean room) with
# /proc, /sys and /dev mounted there; the build root gets its own, always unmounted before it is
# removed.
# Usage: buildd.sh DSC|CHANGES SCRATCH_DIR [JOBS]   (CHANGES: the upload that holds the DSC)
set -euo pipefail
dsc=$(realpath "$1")
scratch=$2
jobs=${3:-2}
repo=$(cd "$(dirname "$0")/../.." && pwd)
. "$repo/scripts/mounts.sh"
. "$repo/tests/package/fresh-root.sh"
# A make above this one (make test) must not lend its job server to these builds.
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "FAIL: buildd: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root to make its chroot and take the network away"
[ -f "$dsc" ] || fail "no source package $dsc"
# The files a .dsc or .changes names, with their folder.
listed_files() { sed -n '/^Files:/,/^[^ ]/{s/^ .* \([^ ]*\)$/\1/p}' "$1"; }
case $dsc in
*.changes)
    named=$(listed_files "$dsc" | grep '\.dsc$' || true)
    [ -n "$named" ] || fail "$1 holds no source package"
    dsc=$(dirname "$dsc")/$named
    ;;
esac
remove_tree "$scratch" || fail "$scratch still has mounts inside"
mkdir -p "$scratch"
root=$scratch/root
trap 'remove_tree "$root" || true' EXIT

started=$SECONDS
fresh_root "$root"
# The source package, as the build daemon gets it from the archive.
mkdir "$root/srv/source"
cp "$dsc" "$root/srv/source/"
for file in $(listed_files "$dsc"); do
    cp "$(dirname "$dsc")/$file" "$root/srv/source/"
done
name=$(basename "$dsc")
in_root "$root" apt-get update -qq >"$scratch/apt.log" 2>&1 ||
    { tail -n 20 "$scratch/apt.log" >&2; fail "apt-get update failed in the build root"; }
in_root "$root" apt-get install -y -qq --no-install-recommends build-essential \
    >>"$scratch/apt.log" 2>&1 ||
    { tail -n 20 "$scratch/apt.log" >&2; fail "build-essential could not be installed"; }
in_root "$root" apt-get build-dep -y -qq --no-install-recommends "/srv/source/$name" \
    >>"$scratch/apt.log" 2>&1 ||
    { tail -n 20 "$scratch/apt.log" >&2; fail "the Build-Depends could not be installed"; }
# The build daemons' user: not root, no home.
in_root "$root" useradd --system --user-group --no-create-home --home-dir /nonexistent builder
echo "buildd: build root with build-essential and the Build-Depends in $((SECONDS - started)) s"

# Builds the source package in FOLDER of the root, with the given DEB_BUILD_OPTIONS and
# dpkg-buildpackage options, as the user builder without network.
build() {
    local folder=$1 options=$2 log=$scratch/$3.log
    shift 3
    local began=$SECONDS status=0
    in_root "$root" install -d -o builder -g builder "$folder"
    unshare --net -- chroot "$root" setpriv --reuid=builder --regid=builder --init-groups \
        --reset-env env HOME=/nonexistent LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="$options" \
        PATH=/usr/local/bin:/usr/bin:/bin \
        sh -euc '
            # No way out: only the loopback device in this network namespace, and not root.
            [ "$(id -u)" -ne 0 ] || { echo "building as root"; exit 1; }
            devices=$(sed -n "s/^ *\([^:]*\):.*/\1/p" /proc/net/dev | tr "\n" " ")
            [ "$devices" = "lo " ] || { echo "network devices in the build: $devices"; exit 1; }
            echo "building as $(id -un), network devices: $devices"
            cd "$1"
            dpkg-source -x "/srv/source/$2" source
            cd source
            shift 2
            dpkg-buildpackage -us -uc -b "$@"
        ' build "$folder" "$name" -j"$jobs" "$@" >"$log" 2>&1 || status=$?
    echo "buildd: built in $folder ($options) in $((SECONDS - began)) s, log in $log"
    [ "$status" -eq 0 ] || { tail -n 60 "$log" >&2; fail "the build in $folder failed (status $status)"; }
}

first=/build/zorvane
second=/var/tmp/another/folder/to/build/in
build "$first" "parallel=$jobs" with-tests
grep -E '^100% tests passed, 0 tests failed out of [1-9]' "$scratch/with-tests.log" ||
    fail "the build's own tests did not run and pass"
build "$second" "nocheck parallel=$jobs" without-tests --build-profiles=nocheck

debs=$(cd "$root$first" && ls ./*.deb)
[ -n "$debs" ] || fail "the first build made no package"
differ=0
for deb in $debs; do
    a=$root$first/$deb
    b=$root$second/$deb
    if [ ! -f "$b" ]; then
        echo "FAIL: the second build made no $deb" >&2
        differ=1
    elif ! cmp -s "$a" "$b"; then
        echo "FAIL: $deb differs between the two builds:" >&2
        for side in a b; do
            mkdir -p "$scratch/differ/$deb/$side"
            dpkg-deb --raw-extract "${!side}" "$scratch/differ/$deb/$side"
        done
        diff -rq --no-dereference "$scratch/differ/$deb/a" "$scratch/differ/$deb/b" >&2 || true
        differ=1
    else
        echo "buildd: $deb is the same bytes from both builds: $(sha256sum "$a" | cut -d' ' -f1)"
    fi
done
[ "$differ" -eq 0 ] || fail "the two builds differ"
(cd "$root$second" && ls ./*.deb) | cmp -s - <(echo "$debs") || fail "the second build made other packages"
echo "buildd: $(echo "$debs" | wc -w) packages built as a build daemon builds, the same from $first and $second, in $((SECONDS - started)) s"
