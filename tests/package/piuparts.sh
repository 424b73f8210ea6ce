#!/usr/bin/env bash
# Debian's installation test, on the two packages together (tests/package/pack.sh). piuparts
# makes a fresh minimal Debian 12 (the base tarball of scripts/debian-base) with the
# dependencies from this machine's Debian mirror, and runs twice:
#   1. install, remove, install again, purge;
#   2. the upgrade: the package that the single-package layout built (main's commit below,
#      zorvane 1.0.0-1, built here from git) installed with apt from a local repository, then
#      the new pair over it, then purge.
# It fails on any error of dpkg, apt or the packages' scripts, on a file left behind or changed
# after the purge (/tmp included), on a broken link and on what adequate finds. After each
# install the installed game must answer --version inside that root: adequate looks for missing
# libraries only in the programs of /usr/bin and its like, not in /usr/lib/games, so this is the
# check that sees a library missing from Depends. Once zorvane-data is installed, it owns the
# pictures, which a file taken over from the old package without Replaces, or lost in the
# upgrade, would not be.
# Needs root: piuparts makes a chroot. Works inside a chroot too (the clean room) when /proc,
# /sys and /dev are mounted there.
# Usage: piuparts.sh PACKAGE_DIR SCRATCH_DIR [JOBS]
set -euo pipefail
packages=$(realpath "$1")
scratch=$2
jobs=${3:-2}
repo=$(cd "$(dirname "$0")/../.." && pwd)
. "$repo/scripts/mounts.sh"
# The last commit of main whose package was the single zorvane package, built with CPack.
single_package_commit=4242f7ddeff9fcdfff5316121e43733d28d64335
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "FAIL: piuparts: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root to make its chroot"
# piuparts takes its mounts away when it ends; should it be killed, they are taken away here,
# and the folder is never removed while anything is mounted inside it.
remove_tree "$scratch" || fail "$scratch still has mounts inside"
mkdir -p "$scratch/chroots" "$scratch/scripts" "$scratch/old-repository"
scratch=$(realpath "$scratch")
trap 'unmount_all_under "$scratch/chroots"' EXIT

base=$("$repo/scripts/debian-base") || fail "no Debian 12 base root to start from"
mirror=$("$repo/scripts/debian-sources" mirror)
[ -n "$mirror" ] || fail "no Debian 12 mirror in this machine's apt sources"

debs=("$(readlink -f "$packages/zorvane.deb")" "$(readlink -f "$packages/zorvane-data.deb")")
version=$(dpkg-deb -f "${debs[0]}" Version)
answer="zorvane ${version%-*}"
# piuparts runs its scripts by the name's prefix: post_install_* after each install.
cat >"$scratch/scripts/post_install_game_answers" <<SCRIPT
#!/bin/sh
# The installed game, with only what its packages pulled in, answers --version; its first line
# is the version. The installed versions, for the upgrade's check.
installed() { dpkg-query -W -f '\${Version}' "\$1" 2>/dev/null || echo none; }
echo "installed: zorvane=\$(installed zorvane) zorvane-data=\$(installed zorvane-data)"
out=\$(/usr/games/zorvane --version 2>&1) ||
    { echo "FAIL: /usr/games/zorvane --version in the chroot: \$out"; exit 1; }
first=\$(echo "\$out" | head -n 1)
[ "\$first" = "$answer" ] ||
    { echo "FAIL: /usr/games/zorvane --version in the chroot starts \"\$first\", not \"$answer\""; exit 1; }
echo "the installed game answers: \$first"
if [ "\$(installed zorvane-data)" != none ]; then
    owner=\$(dpkg -S /usr/share/games/zorvane/images/titlescreen.tga) ||
        { echo "FAIL: no package owns the title screen's picture"; exit 1; }
    [ "\${owner%%:*}" = zorvane-data ] ||
        { echo "FAIL: the title screen's picture belongs to \${owner%%:*}, not zorvane-data"; exit 1; }
fi
SCRIPT
chmod 755 "$scratch/scripts/post_install_game_answers"

# Runs piuparts with the given options on the new pair; LOG names its log.
run_piuparts() {
    local log=$1 started=$SECONDS status=0
    shift
    piuparts --basetgz "$base" --distribution bookworm --mirror "$mirror main" \
        --tmpdir "$scratch/chroots" --scriptsdir "$scratch/scripts" \
        --pedantic-purge-test --fail-on-broken-symlinks --fail-if-inadequate \
        --log-file "$log" "$@" "${debs[@]}" >/dev/null 2>&1 || status=$?
    echo "piuparts $*: $((SECONDS - started)) s, log in $log"
    if [ "$status" -ne 0 ]; then
        # What piuparts names as the fault, then the end of its log.
        grep -E 'ERROR:|^ *FAIL' "$log" | head -n 40 >&2 || true
        echo "..." >&2
        tail -n 40 "$log" >&2
        fail "$* on $(basename "${debs[0]}") and $(basename "${debs[1]}") failed (status $status)"
    fi
    grep -F "the installed game answers: $answer" "$log" >/dev/null ||
        fail "the check of the installed game's --version did not run in the chroot"
}

run_piuparts "$scratch/install.log" --install-remove-install --no-upgrade-test
grep -F "PASS: Installation and purging test." "$scratch/install.log" ||
    fail "the install and purge test did not pass"

# The old package, built from git as that commit's own `make package` built it.
old=$scratch/old
mkdir -p "$old/source"
git -c safe.directory="$repo" -C "$repo" archive "$single_package_commit" | tar -x -C "$old/source" ||
    fail "cannot take commit $single_package_commit from $repo (a git clone is needed)"
started=$SECONDS
{ cmake -S "$old/source" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZORVANE_BUILD_TESTS=OFF -DZORVANE_REPRODUCIBLE=ON &&
  cmake --build "$old/build" -j "$jobs" --target package; } >"$old/build.log" 2>&1 ||
    { tail -n 40 "$old/build.log" >&2; fail "the single package of $single_package_commit did not build"; }
old_deb=$(ls "$old"/build/zorvane_*.deb)
echo "built $(basename "$old_deb") from $single_package_commit: $((SECONDS - started)) s"
cp "$old_deb" "$scratch/old-repository/"
(cd "$scratch/old-repository" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
old_version=$(dpkg-deb -f "$old_deb" Version)

run_piuparts "$scratch/upgrade.log" --no-install-purge-test --bindmount "$scratch/old-repository" \
    --extra-repo "deb [trusted=yes] file://$scratch/old-repository ./"
grep -F "PASS: Installation, upgrade and purging tests." "$scratch/upgrade.log" ||
    fail "the upgrade test did not pass"
# The old package alone first, then the new pair over it.
grep -oE 'installed: zorvane=[^ ]+ zorvane-data=[^ ]+' "$scratch/upgrade.log" | uniq >"$scratch/steps"
printf 'installed: zorvane=%s zorvane-data=none\ninstalled: zorvane=%s zorvane-data=%s\n' \
    "$old_version" "$version" "$version" | cmp -s - "$scratch/steps" ||
    fail "the upgrade went not from $old_version alone to the pair $version: $(cat "$scratch/steps")"
echo "piuparts: install, remove, reinstall and purge of the pair, and the upgrade from" \
    "$old_version to it, pass in a fresh Debian 12; the installed game answers \"$answer\""
