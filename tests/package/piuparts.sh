#!/usr/bin/env bash
# Debian's installation test: piuparts installs the package into a fresh minimal Debian 12 (the
# base tarball of scripts/debian-base) with its dependencies from this machine's Debian mirror,
# removes it and installs it again, then purges it. It fails on any error of dpkg, apt or the
# package's scripts, on a file left behind or changed after the purge (/tmp included), on a
# broken link and on what adequate finds. Right after each install the installed game must
# answer --version inside that root: adequate looks for missing libraries only in the programs
# of /usr/bin and its like, not in /usr/lib/games, so this is the check that sees a library
# missing from Depends.
# Needs root: piuparts makes a chroot. Works inside a chroot too (the clean room) when /proc,
# /sys and /dev are mounted there.
# Usage: piuparts.sh DEB SCRATCH_DIR
set -euo pipefail
deb=$(realpath "$1")
scratch=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
. "$repo/scripts/mounts.sh"

fail() { echo "FAIL: piuparts: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root to make its chroot"
# piuparts takes its mounts away when it ends; should it be killed, they are taken away here,
# and the folder is never removed while anything is mounted inside it.
remove_tree "$scratch" || fail "$scratch still has mounts inside"
mkdir -p "$scratch/chroots" "$scratch/scripts"
trap 'unmount_all_under "$scratch/chroots"' EXIT

base=$("$repo/scripts/debian-base") || fail "no Debian 12 base root to start from"
mirror=$("$repo/scripts/debian-sources" mirror)
[ -n "$mirror" ] || fail "no Debian 12 mirror in this machine's apt sources"

version=$(dpkg-deb -f "$deb" Version)
answer="zorvane ${version%-*}"
# piuparts runs its scripts by the name's prefix: post_install_* after each install.
cat >"$scratch/scripts/post_install_game_answers" <<EOF
#!/bin/sh
# The installed game, with only what its package pulled in, answers --version; its first line
# is the version.
out=\$(/usr/games/zorvane --version 2>&1) ||
    { echo "FAIL: /usr/games/zorvane --version in the chroot: \$out"; exit 1; }
first=\$(echo "\$out" | head -n 1)
[ "\$first" = "$answer" ] ||
    { echo "FAIL: /usr/games/zorvane --version in the chroot starts \"\$first\", not \"$answer\""; exit 1; }
echo "the installed game answers: \$first"
EOF
chmod 755 "$scratch/scripts/post_install_game_answers"

started=$SECONDS
status=0
piuparts --basetgz "$base" --distribution bookworm --mirror "$mirror main" \
    --tmpdir "$scratch/chroots" --scriptsdir "$scratch/scripts" \
    --install-remove-install --pedantic-purge-test \
    --fail-on-broken-symlinks --fail-if-inadequate \
    --log-file "$scratch/piuparts.log" "$deb" >/dev/null 2>&1 || status=$?
echo "piuparts: $((SECONDS - started)) s, log in $scratch/piuparts.log"
if [ "$status" -ne 0 ]; then
    # What piuparts names as the fault, then the end of its log.
    grep -E 'ERROR:|^ *FAIL' "$scratch/piuparts.log" | head -n 40 >&2 || true
    echo "..." >&2
    tail -n 40 "$scratch/piuparts.log" >&2
    fail "install, remove or purge of $(basename "$deb") failed (status $status)"
fi
grep -F "the installed game answers: $answer" "$scratch/piuparts.log" >/dev/null ||
    fail "the check of the installed game's --version did not run in the chroot"
grep -F "PASS: All tests." "$scratch/piuparts.log" || true
echo "piuparts: install, remove, reinstall and purge in a fresh Debian 12 pass; the installed game answers \"$answer\""
