#!/usr/bin/env bash
# Writes a random input script for `fenrow --script` to standard output: clicks, drags and pointer
# moves anywhere on the logical screen (and a little beyond it), key presses (Escape, Enter,
# Alt+Enter, arrows, letters...) and typed text, one event every few frames, ending with "quit".
#
#   tools/soak/random-input.sh <seed> <frames>
#
# The same seed and frame count give the same script (with the same awk).
set -eu
seed=${1:?seed}
frames=${2:?frames}
awk -v seed="$seed" -v frames="$frames" '
function coord(limit) { return int(rand() * (limit + 80)) - 40 }
BEGIN {
    srand(seed)
    nkeys = split("escape escape escape enter enter backspace tab space delete up down left right f1 alt+enter a z 1 9", keys, " ")
    ntexts = split("Mira|Fenrow|é|Brønd|ß|x|Weiß Ø|0123456789|" \
                   "a very long name that does not fit anywhere at all", texts, "|")
    f = 1
    while (f < frames) {
        r = rand()
        if (r < 0.45) {
            printf "%d click %d %d\n", f, coord(1024), coord(768)
        } else if (r < 0.60) {
            # a drag: press, a few moves, release somewhere else
            x = coord(1024); y = coord(768)
            printf "%d down %d %d\n", f, x, y
            steps = 1 + int(rand() * 6)
            for (i = 0; i < steps; ++i) {
                f += 1 + int(rand() * 3)
                x += int(rand() * 160) - 80; y += int(rand() * 160) - 80
                printf "%d move %d %d\n", f, x, y
            }
            f += 1 + int(rand() * 3)
            printf "%d up %d %d\n", f, coord(1024), coord(768)
        } else if (r < 0.72) {
            printf "%d move %d %d\n", f, coord(1024), coord(768)
        } else if (r < 0.93) {
            printf "%d key %s\n", f, keys[1 + int(rand() * nkeys)]
        } else {
            printf "%d text %s\n", f, texts[1 + int(rand() * ntexts)]
        }
        # mostly quick input, now and then a pause long enough for a battle to go on
        f += (rand() < 0.05) ? 60 + int(rand() * 600) : 1 + int(rand() * 12)
    }
    printf "%d quit\n", (f > frames ? f : frames)
}'
