#!/usr/bin/env bash
# Checks the packages (tests/package/pack.sh) as a player's machine would see them: the desktop
# entry's and the AppStream metadata's validators, the hardening and stripping of the binary
# and the manual page. Then unpacks both into a scratch root, checks the installed files and the
# command line without a display, and starts the installed launcher from an unrelated folder
# under the test's X server. Debian's own tools have checks of their own beside this one
# (lintian.sh, appstream-compose.sh, piuparts.sh, reprotest.sh).
# Usage: install-and-start.sh PACKAGE_DIR SCRATCH_DIR
set -euo pipefail
deb=$1/zorvane.deb
data_deb=$1/zorvane-data.deb
scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch/root" "$scratch/elsewhere"
dpkg-deb -x "$deb" "$scratch/root"
dpkg-deb -x "$data_deb" "$scratch/root"
root=$scratch/root/usr

fail() { echo "FAIL: $*" >&2; exit 1; }

# The game's package names the libraries the game links against, its data of the very same
# version and the font package; the data's package names the font package.
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libglut libsdl2-mixer libsdl2-2.0 libfreetype libx11 fonts-leckerli-one \
           "zorvane-data (= $version)"; do
    case "$depends" in *"$dep"*) ;; *) fail "Depends lacks $dep: $depends" ;; esac
done
case "$(dpkg-deb -f "$data_deb" Depends)" in *fonts-leckerli-one*) ;;
    *) fail "zorvane-data does not depend on fonts-leckerli-one" ;; esac
[ "$(dpkg-deb -f "$deb" Architecture)" != all ] && [ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] ||
    fail "zorvane is not architecture-dependent, or zorvane-data is not Architecture: all"
[ "$(dpkg-deb -f "$data_deb" Version)" = "$version" ] || fail "the two packages' versions differ"
for package in "$deb" "$data_deb"; do
    echo "package $(basename "$(readlink -f "$package")"): $(stat -L -c %s "$package") bytes," \
         "installs $(dpkg-deb -f "$package" Installed-Size) KiB"
done

# Each file in its package, and not empty: the program and what the desktop shows of it in
# zorvane, the pictures, sounds and music in zorvane-data.
in_package() {
    dpkg-deb -c "$1" | awk '{ print $6 }' | grep -qxF "./usr/$2" || fail "$2 is not in $(basename "$1")"
    [ -s "$root/$2" ] || [ -L "$root/$2" ] || fail "$2 is empty"
}
for f in games/zorvane lib/games/zorvane/zorvane share/icons/hicolor/48x48/apps/zorvane.png \
         share/applications/zorvane.desktop share/doc/zorvane/copyright \
         share/doc/zorvane/changelog.Debian.gz share/man/man6/zorvane.6.gz; do
    in_package "$deb" "$f"
done
for f in share/games/zorvane/images/titlescreen.tga share/games/zorvane/images/player.tga \
         share/games/zorvane/audio/backgroundmusic.mp3 share/games/zorvane/fonts/Cookies.ttf \
         share/doc/zorvane-data/copyright share/doc/zorvane-data/changelog.Debian.gz; do
    in_package "$data_deb" "$f"
done
[ -x "$root/games/zorvane" ] && [ -x "$root/lib/games/zorvane/zorvane" ] ||
    fail "the launcher or the game is not executable"

# The font is the font package's file, reached through a relative link under the name the
# game reads. The scratch root gets the font package's folder as this machine has it.
system_font=/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf
font_link=$root/share/games/zorvane/fonts/Cookies.ttf
[ -L "$font_link" ] || fail "fonts/Cookies.ttf is not a link"
link_target=$(readlink "$font_link")
case "$link_target" in /*) fail "fonts/Cookies.ttf links to an absolute path: $link_target" ;; esac
[ "$(realpath -m "/usr/share/games/zorvane/fonts/$link_target")" = "$system_font" ] ||
    fail "fonts/Cookies.ttf links to $link_target"
[ "$(dpkg -S "$system_font" | cut -d: -f1)" = fonts-leckerli-one ] ||
    fail "$system_font does not come from fonts-leckerli-one"
mkdir -p "$root/share/fonts/truetype"
ln -s "$(dirname "$system_font")" "$root/share/fonts/truetype/leckerli-one"
cmp "$font_link" "$system_font" || fail "fonts/Cookies.ttf does not reach the font"

# Hardened and stripped: Debian's hardening-check passes. Control-flow protection is left out:
# it shows only when every object linked in carries it, and Debian 12's C start-up files
# do not, so no program built on it can show it; its dpkg-buildflags does not ask for it.
game=$root/lib/games/zorvane/zorvane
hardening-check --nocfprotection "$game" >"$scratch/hardening.log" 2>&1 ||
    { cat "$scratch/hardening.log"; fail "hardening-check"; }
cat "$scratch/hardening.log"
file -b "$game" | grep -q ', stripped' || fail "the game binary is not stripped: $(file -b "$game")"
# Stripped as Debian strips it: the compiler's .comment and the .note section are gone too.
! readelf -SW "$game" | grep -E ' \.(comment|note) ' ||
    fail "the game binary keeps the sections above, which Debian's strip removes"

# Desktop entry and AppStream metadata, valid, tied together by the desktop id and the window
# class.
desktop=$root/share/applications/zorvane.desktop
desktop-file-validate "$desktop" >"$scratch/desktop.log" 2>&1 ||
    { cat "$scratch/desktop.log"; fail "desktop entry does not validate"; }
[ ! -s "$scratch/desktop.log" ] || { cat "$scratch/desktop.log"; fail "desktop-file-validate has notes"; }
grep -qx 'StartupWMClass=Zorvane' "$desktop" || fail "desktop entry lacks StartupWMClass"
grep -qE '^Keywords=([^;]+;)+$' "$desktop" || fail "desktop entry lacks Keywords"
metainfo=$(ls "$root"/share/metainfo/*.metainfo.xml)
appstreamcli validate --pedantic --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log"; fail "appstreamcli validate --pedantic"; }
cat "$scratch/appstream.log"
# Pedantic and clean: no errors, warnings, infos or pedantic notes, except the one info on the
# id, which lies under the reserved top-level domain "invalid" until the game has a web home.
! grep -E '^[EWIP]:' "$scratch/appstream.log" | grep -v ': cid-maybe-not-rdns invalid\.' ||
    fail "AppStream metadata has notes at --pedantic"
# What software centres show in their lists: a name of at most 20 characters and a summary
# of at most 35.
name=$(sed -n 's|^ *<name>\(.*\)</name>$|\1|p' "$metainfo")
summary=$(sed -n 's|^ *<summary>\(.*\)</summary>$|\1|p' "$metainfo")
[ -n "$name" ] && [ "${#name}" -le 20 ] || fail "AppStream name \"$name\" is over 20 characters"
[ -n "$summary" ] && [ "${#summary}" -le 35 ] ||
    fail "AppStream summary \"$summary\" is over 35 characters"
grep -q '<launchable type="desktop-id">zorvane.desktop</launchable>' "$metainfo" ||
    fail "AppStream metadata does not name the desktop entry"
grep -q "<release version=\"${version%-*}\"" "$metainfo" ||
    fail "AppStream metadata has no release ${version%-*}"

# The manual page renders without a warning and covers the command line and the files.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/share/man/man6/zorvane.6.gz" \
    2>"$scratch/man-warnings.log" >/dev/null
[ ! -s "$scratch/man-warnings.log" ] || { cat "$scratch/man-warnings.log"; fail "man page warnings"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/share/man/man6/zorvane.6.gz" 2>&1 | col -b >"$scratch/man.txt"
for words in "ZORVANE(6)" "HOW TO PLAY" "--help" "--version" "--scores" "--replay" "--verify" \
             "--export" "--fullscreen" "FILES" \
             "ENVIRONMENT" "XDG_DATA_HOME" "SDL_AUDIODRIVER" "/usr/games/zorvane"; do
    grep -qF -- "$words" "$scratch/man.txt" || fail "the manual page lacks $words"
done
! grep -n '.\{81,\}' "$scratch/man.txt" || fail "the manual page has lines over 80 columns"

# The changelog's newest entry is this version.
zcat "$root/share/doc/zorvane/changelog.Debian.gz" | head -1 | grep -qF "zorvane ($version)" ||
    fail "changelog.Debian.gz does not start with $version"

# Without a display: --help and --version (and -h and -v) answer on standard output with
# status 0, an unknown option is refused with status 2, and a plain start says in one line
# that a display is needed, with status 1.
cd "$scratch/elsewhere"
run_without_display() {
    set +e
    env -u DISPLAY "$root/games/zorvane" "$@" >"$scratch/nodisplay.out" 2>"$scratch/nodisplay.err"
    status=$?
    set -e
}
run_without_display --help
[ "$status" = 0 ] || fail "--help ended with status $status"
[ ! -s "$scratch/nodisplay.err" ] || fail "--help wrote to standard error: $(cat "$scratch/nodisplay.err")"
grep -q '^Usage: zorvane' "$scratch/nodisplay.out" || fail "--help prints no usage line"
grep -qF "$(readlink -f "$root/share/games/zorvane")" "$scratch/nodisplay.out" ||
    fail "--help does not name the data folder: $(cat "$scratch/nodisplay.out")"
run_without_display --version
[ "$status" = 0 ] || fail "--version ended with status $status"
# The version first, then the rules, the arithmetic and the build id that say where its replays
# re-run.
[ "$(head -n 1 "$scratch/nodisplay.out")" = "zorvane ${version%-*}" ] ||
    fail "--version starts \"$(head -n 1 "$scratch/nodisplay.out")\", not \"zorvane ${version%-*}\""
sed -n 2,4p "$scratch/nodisplay.out" | cut -d' ' -f1 | tr '\n' ' ' | grep -qx 'rules arithmetic build ' ||
    fail "--version names no rules, arithmetic and build: $(cat "$scratch/nodisplay.out")"
identity=$(cat "$scratch/nodisplay.out")
run_without_display -v
[ "$status" = 0 ] && [ "$(cat "$scratch/nodisplay.out")" = "$identity" ] ||
    fail "-v does not answer as --version does (status $status)"
run_without_display --help
help=$(cat "$scratch/nodisplay.out")
run_without_display -h
[ "$status" = 0 ] && [ "$(cat "$scratch/nodisplay.out")" = "$help" ] ||
    fail "-h does not answer as --help does (status $status)"
run_without_display --bogus
[ "$status" = 2 ] || fail "an unknown option ended with status $status"
[ ! -s "$scratch/nodisplay.out" ] || fail "an unknown option wrote to standard output"
head -1 "$scratch/nodisplay.err" | grep -qxF "zorvane: unknown option '--bogus'" ||
    fail "an unknown option is not named: $(cat "$scratch/nodisplay.err")"
run_without_display
[ "$status" = 1 ] || fail "without a display the game ended with status $status"
[ ! -s "$scratch/nodisplay.out" ] || fail "without a display the game wrote to standard output"
[ "$(grep -c . "$scratch/nodisplay.err")" = 1 ] && grep -qi 'display' "$scratch/nodisplay.err" ||
    fail "without a display, standard error is not one line about it: $(cat "$scratch/nodisplay.err")"
echo "without a display: $(cat "$scratch/nodisplay.err")"

# Started from anywhere, the launcher runs the game from its data folder: it opens its window
# and keeps running.
SDL_AUDIODRIVER=dummy "$root/games/zorvane" >"$scratch/out.log" 2>"$scratch/err.log" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xdotool search --name '^Zorvane - Oskent, Brantleworks$' >/dev/null 2>&1 && break
    kill -0 $pid 2>/dev/null || { cat "$scratch/err.log"; fail "the installed game exited"; }
    sleep 0.1
done
xdotool search --name '^Zorvane - Oskent, Brantleworks$' >/dev/null || fail "no game window"
game_dir=$(readlink -f /proc/$pid/cwd)
[ "$game_dir" = "$(readlink -f "$root/share/games/zorvane")" ] || fail "game runs in $game_dir"
kill -0 $pid || fail "the installed game exited"
echo "installed game runs from $game_dir"
