#!/usr/bin/env bash
# Debian's reproducibility test: reprotest runs `make package` twice on a fresh clone of the last
# commit, the second time under every variation it can apply as root here, and the two .deb
# files must be the same bytes:
#   build path, time (faketime, a year or so ahead), file order (disorderfs), umask, time zone,
#   locale (et_EE.UTF-8, compiled here: another sort order and a decimal comma), HOME, PATH,
#   other environment, host and domain name, kernel name (setarch), ASLR and CPU count.
# Left out: user_group, which builds as a second user through sudo: a test cannot add a user to
# the machine, and this reprotest's "sudo -h localhost" is refused by Debian 12's sudo ("a
# remote host may only be specified when listing privileges").
# The host and domain name need a UTS namespace of the second build's own, which reprotest makes
# through a user namespace; inside a chroot (the clean room) the kernel refuses one, and the
# other way, through sudo, meets the refusal above: there that variation is left out, and said.
# Then the package's times must be the changelog's newest entry's and its owners root.
# On a difference it names the members and the files that differ.
# Usage: reprotest.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1
scratch=$2
# A make above this one (make test) must not lend its job server to these builds.
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "FAIL: reprotest: $*" >&2; exit 1; }

rm -rf "$scratch" && mkdir -p "$scratch"
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || fail "$source is not a git clone"
git clone --quiet --no-hardlinks "$source" "$scratch/source"
release_time=$(dpkg-parsechangelog -l "$scratch/source/debian/changelog" -STimestamp)

# The second build's locale, compiled into a folder of the test's own.
export LOCPATH=$scratch/locales
mkdir -p "$LOCPATH"
localedef -i et_EE -f UTF-8 "$LOCPATH/et_EE.UTF-8" ||
    fail "the locale et_EE.UTF-8 could not be compiled (package locales)"

variations=+all,-user_group
echo "reprotest: user and group are not varied (a second user through sudo is needed)"
if ! unshare -r --uts true 2>/dev/null; then
    variations+=,-domain_host
    echo "reprotest: no user namespace here (a chroot?): host and domain name are not varied"
fi

# A build in a locale this machine lacks would silently run in C: the build refuses it.
build='! locale 2>&1 >/dev/null | grep . >&2 && make --no-print-directory package'
started=$SECONDS
status=0
reprotest --verbosity 1 --no-diffoscope --store-dir "$scratch/store" --variations "$variations" \
    --source-root "$scratch/source" "$build" 'build/package/zorvane_*.deb' \
    >"$scratch/reprotest.log" 2>&1 || status=$?
echo "reprotest: $((SECONDS - started)) s, log in $scratch/reprotest.log"
grep -E 'INFO:reprotest.build:[A-Z_]+ variation' "$scratch/reprotest.log" | sort -u || true

# reprotest keeps each build's package under its own folder, by its path in the source tree.
package_of() { ls "$scratch"/store/"$1"/source-root/build/package/zorvane_*.deb 2>/dev/null || true; }
control=$(package_of control)
experiment=$(package_of experiment-1)
if [ "$status" -ne 0 ]; then
    if [ -z "$control" ] || [ -z "$experiment" ]; then
        tail -n 60 "$scratch/reprotest.log" >&2
        fail "a build failed (status $status)"
    fi
    # Which members and which files of the two packages differ.
    for side in control experiment-1; do
        dir=$scratch/unpacked/$side
        mkdir -p "$dir"
        deb=$(package_of $side)
        ar tv "$deb" >"$dir/members.txt"
        dpkg-deb --raw-extract "$deb" "$dir/tree"
        dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$dir/data-listing.txt"
    done
    diff "$scratch"/unpacked/{control,experiment-1}/members.txt >&2 || true
    diff "$scratch"/unpacked/{control,experiment-1}/data-listing.txt >&2 || true
    diff -rq --no-dereference "$scratch"/unpacked/{control,experiment-1}/tree >&2 || true
    fail "the two builds of $(basename "$control") differ"
fi
echo "reprotest: the two builds are the same bytes: $(sha256sum "$control" | cut -d' ' -f1)"

# Every time in the package is the changelog's newest entry's, and every entry is root's.
listing=$(dpkg-deb --fsys-tarfile "$control" | TZ=UTC tar -tv --full-time --numeric-owner)
other_times=$(echo "$listing" | grep -v -F " $(TZ=UTC date -d "@$release_time" '+%Y-%m-%d %H:%M:%S') " || true)
[ -z "$other_times" ] || fail "entries not at the changelog's time: $other_times"
other_owners=$(echo "$listing" | awk '$2 != "0/0"' || true)
[ -z "$other_owners" ] || fail "entries not owned by root: $other_owners"
echo "every entry dates from the changelog's newest entry ($release_time) and is root's"

# Two whole builds take room: kept only when something failed.
rm -rf "$scratch"
