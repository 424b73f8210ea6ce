#!/usr/bin/env bash
# The data another build's generators wrote (WRITTEN: images/, audio/ and backgroundmusic.wav)
# is the main build's, byte for byte: every picture and WAV effect of GAME_DIR, and its music
# before encoding. Names every file that differs or is missing, with the first differing byte.
# Usage: same-data.sh GAME_DIR MUSIC_WAV WRITTEN
set -euo pipefail
game=$1
music=$2
written=$3

pairs=()
for f in "$game"/images/*.tga "$game"/audio/*.wav; do
    [ -f "$f" ] || continue
    pairs+=("$f" "$written/${f#"$game"/}")
done
# The main build has every picture and effect of the game's lists (its assets suite checks).
[ ${#pairs[@]} -gt 0 ] || { echo "FAIL: no pictures or sounds in $game" >&2; exit 1; }
pairs+=("$music" "$written/backgroundmusic.wav")

differ=0
same=0
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
    main=${pairs[i]}
    other=${pairs[i + 1]}
    name=${other#"$written"/}
    if [ ! -f "$other" ]; then
        echo "FAIL: $name was not written" >&2
        differ=$((differ + 1))
    elif ! where=$(cmp "$main" "$other" 2>&1); then
        echo "FAIL: $name differs from the main build's: $where" >&2
        differ=$((differ + 1))
    else
        same=$((same + 1))
    fi
done
[ "$differ" -eq 0 ] || { echo "FAIL: $differ of $((same + differ)) files differ" >&2; exit 1; }
echo "the $same files are the main build's, byte for byte"
