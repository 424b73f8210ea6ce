#!/usr/bin/env bash
# Builds the package twice from the last commit with `make package`, each in a fresh clone in a
# folder of its own, under a different time zone, locale and umask, one after the other, and
# compares the two .deb files byte for byte. Also checks that the package's times are the last
# commit's and that no file in it names either build folder. On a difference it says which
# members and which files differ.
# Usage: reproducible.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1
scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch"
# A make above this one (make test) must not lend its job server to these builds.
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "FAIL: $*" >&2; exit 1; }

commit_time=$(git -C "$source" log -1 --format=%ct) || fail "$source is not a git clone"

# build NAME TZ LOCALE UMASK: the package of a fresh clone in $scratch/NAME; prints its path.
build() {
    local name=$1 zone=$2 locale=$3 mask=$4 folder=$scratch/$1
    (
        umask "$mask"
        git clone --quiet --no-hardlinks "$source" "$folder"
        cd "$folder"
        TZ=$zone LC_ALL=$locale make --no-print-directory package >"$scratch/$name.log" 2>&1
    ) || { tail -n 40 "$scratch/$name.log" >&2; fail "make package failed in $folder"; }
    local debs=("$folder"/build/package/zorvane_*.deb)
    [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in $folder/build/package"
    echo "${debs[0]}"
}

first=$(build first UTC C.UTF-8 0022)
second=$(build second-build XYZ-13:30 C 0077)
echo "first:  $first ($(stat -c %s "$first") bytes)"
echo "second: $second ($(stat -c %s "$second") bytes)"

if ! cmp -s "$first" "$second"; then
    for deb in "$first" "$second"; do
        dir=$scratch/unpacked-$(basename "$(dirname "$(dirname "$(dirname "$deb")")")")
        mkdir -p "$dir"
        (cd "$dir" && ar x "$deb" && ar tv "$deb" >members.txt)
        dpkg-deb --raw-extract "$deb" "$dir/tree"
        dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$dir/data-listing.txt"
    done
    diff "$scratch"/unpacked-first/members.txt "$scratch"/unpacked-second-build/members.txt >&2 || true
    diff "$scratch"/unpacked-first/data-listing.txt "$scratch"/unpacked-second-build/data-listing.txt >&2 || true
    diff -r "$scratch"/unpacked-first/tree "$scratch"/unpacked-second-build/tree >&2 || true
    fail "the two packages differ"
fi
echo "the two packages are the same bytes"

# Every time in the package is the last commit's, and no file names a build folder.
listing=$(dpkg-deb --fsys-tarfile "$first" | tar -tv --full-time --numeric-owner)
other_times=$(echo "$listing" | grep -v -F " $(TZ=UTC date -d "@$commit_time" '+%Y-%m-%d %H:%M:%S') " || true)
[ -z "$other_times" ] || fail "entries not at the commit's time: $other_times"
other_owners=$(echo "$listing" | awk '$2 != "0/0"' || true)
[ -z "$other_owners" ] || fail "entries not owned by root: $other_owners"
tree=$scratch/tree
dpkg-deb --raw-extract "$first" "$tree"
for folder in "$scratch/first" "$scratch/second-build"; do
    ! grep -r -l -F "$folder" "$tree" || fail "files in the package name the build folder $folder"
done
echo "every entry dates from the last commit ($commit_time) and is root's; no build folder named"

# Two whole builds take room: kept only when something failed.
rm -rf "$scratch"
