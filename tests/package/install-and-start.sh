#!/usr/bin/env bash
# Packs the game as a .deb, unpacks it into a scratch root, checks the installed files and
# starts the installed launcher from an unrelated folder under the test's X server.
# Usage: install-and-start.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch/packages" "$scratch/root" "$scratch/elsewhere"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/packages/zorvane_*.deb)
dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root/usr

fail() { echo "FAIL: $*" >&2; exit 1; }

# The package names the libraries the game links against.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libglut libsdl2-mixer libsdl2-2.0 libfreetype; do
    case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

desktop-file-validate "$root/share/applications/zorvane.desktop" || fail "desktop entry does not validate"
for f in bin/zorvane libexec/zorvane/zorvane share/zorvane/fonts/Cookies.ttf \
         share/zorvane/images/titlescreen.tga share/zorvane/audio/backgroundmusic.mp3 \
         share/icons/hicolor/48x48/apps/zorvane.png share/doc/zorvane/copyright; do
    [ -s "$root/$f" ] || fail "missing $f"
done

# Started from anywhere, the launcher runs the game from its data folder: it opens its window
# and keeps running.
cd "$scratch/elsewhere"
SDL_AUDIODRIVER=dummy "$root/bin/zorvane" >"$scratch/out.log" 2>"$scratch/err.log" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xdotool search --name '^Zorvane - Oskent, Brantleworks$' >/dev/null 2>&1 && break
    kill -0 $pid 2>/dev/null || { cat "$scratch/err.log"; fail "the installed game exited"; }
    sleep 0.1
done
xdotool search --name '^Zorvane - Oskent, Brantleworks$' >/dev/null || fail "no game window"
game_dir=$(readlink -f /proc/$pid/cwd)
[ "$game_dir" = "$(readlink -f "$root/share/zorvane")" ] || fail "game runs in $game_dir"
kill -0 $pid || fail "the installed game exited"
echo "installed game runs from $game_dir"
