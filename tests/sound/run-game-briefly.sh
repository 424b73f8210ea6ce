#!/bin/sh
# Runs the game briefly on the X server of DISPLAY, in FOLDER, and stops it: once the window
# shows its first frame (the title screen: white, as FOLDER has no pictures) and, if OUTPUT is
# given, once that file holds at least MIN_BYTES. Leaves FOLDER/stdout.txt, FOLDER/stderr.txt
# and FOLDER/result.txt, which says "running" when the game was still running when it was
# stopped, and stopped on SIGTERM.
# Usage: run-game-briefly.sh GAME FOLDER [OUTPUT MIN_BYTES]
game=$1 folder=$2 output=$3 min_bytes=${4:-0}
cd "$folder" || exit 2
"$game" >stdout.txt 2>stderr.txt </dev/null &
pid=$!
result=no-window
window=$(timeout 60 xdotool search --sync --name '^Zorvane - Oskent, Brantleworks$' | head -n 1)
if [ -n "$window" ]; then
    result=no-frame
    tries=0
    while [ $tries -lt 300 ] && kill -0 $pid 2>/dev/null; do
        if /usr/bin/import -window "$window" -crop 1x1+512+384 txt:- 2>/dev/null |
            grep -q '#FFFFFF'; then
            result=frame
            break
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
fi
if [ "$result" = frame ] && [ -n "$output" ]; then
    tries=0
    while [ $tries -lt 300 ] && [ "$(stat -c %s "$output" 2>/dev/null || echo 0)" -lt "$min_bytes" ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
fi
if [ "$result" = frame ] && kill -0 $pid 2>/dev/null; then
    result=running
fi
kill $pid 2>/dev/null
tries=0
while [ $tries -lt 100 ] && kill -0 $pid 2>/dev/null; do
    tries=$((tries + 1))
    sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
    result=ignored-terminate
    kill -KILL $pid
fi
wait $pid
echo "$result" >result.txt
