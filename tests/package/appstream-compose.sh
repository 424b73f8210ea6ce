#!/usr/bin/env bash
# The software centre's catalogue: appstreamcli compose reads the package's installed files as a
# distribution's catalogue builder does, and must find the metadata, the launchable desktop
# entry and the icon, with no error, warning or note but the one info on the id, which lies
# under the reserved top-level domain "invalid" until the game has a web home.
# It reads both packages installed together, zorvane and zorvane-data.
# Usage: appstream-compose.sh PACKAGE_DIR SCRATCH_DIR
set -euo pipefail
packages=$(realpath "$1")
scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch/root"
dpkg-deb -x "$packages/zorvane.deb" "$scratch/root"
dpkg-deb -x "$packages/zorvane-data.deb" "$scratch/root"

fail() { echo "FAIL: appstreamcli compose: $*" >&2; exit 1; }

appstreamcli compose --no-color --no-net --print-report=full --origin=zorvane \
    --result-root="$scratch/out" --hints-dir="$scratch/hints" "$scratch/root" \
    >"$scratch/compose.log" 2>&1 || { cat "$scratch/compose.log"; fail "ended with an error"; }
cat "$scratch/compose.log"

# The hints it gave, by tag, from the report's list of what it found in each unit.
hints=$(sed -n 's/^ *- tag: //p' "$scratch/hints/zorvane.hints.yaml")
unexpected=$(echo "$hints" | grep -vx -e '' -e 'asv-cid-maybe-not-rdns' || true)
[ -z "$unexpected" ] || fail "hints $(echo $unexpected) (see $scratch/hints/zorvane.hints.html)"

catalogue=$scratch/out/usr/share/swcatalog/xml/zorvane.xml.gz
[ -s "$catalogue" ] || fail "no catalogue written"
zcat "$catalogue" >"$scratch/catalogue.xml"
id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$scratch/catalogue.xml")
[ "$(echo "$id" | grep -c .)" = 1 ] || fail "the catalogue holds not one component but: $id"
# The launchable desktop entry was read: its categories are in the catalogue, and only it names them.
grep -q '<launchable type="desktop-id">zorvane.desktop</launchable>' "$scratch/catalogue.xml" ||
    fail "no launchable desktop entry zorvane.desktop"
grep -q '<category>ArcadeGame</category>' "$scratch/catalogue.xml" ||
    fail "the desktop entry's categories are not in the catalogue"
# The icon: a stock name, and cached copies at the sizes software centres show, each a PNG of
# its size.
grep -q '<icon type="stock">zorvane</icon>' "$scratch/catalogue.xml" || fail "no stock icon zorvane"
for size in 48 64 128; do
    grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$id.png</icon>" \
        "$scratch/catalogue.xml" || fail "no cached ${size} px icon in the catalogue"
    png=$scratch/out/usr/share/swcatalog/icons/zorvane/${size}x${size}/$id.png
    [ "$(/usr/bin/identify -format '%m %wx%h' "$png" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
        fail "the cached ${size} px icon $png is not a ${size}x${size} PNG"
done
echo "appstreamcli compose: $id with its desktop entry, icons at 48, 64 and 128 px; hints: $(echo $hints)"
