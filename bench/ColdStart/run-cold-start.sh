#!/usr/bin/env bash
# Cold start of the game: runs it N times with a script that quits at frame 1 and prints the
# minimum and median of the time from the process's start to its first presented frame (wall)
# and of the processor time used by then, as the game's log gives them ("First frame drawn ...").
# The files are in the disk cache after the first, uncounted run. Other work on the machine
# stretches the wall time far more than the processor time: the load average is printed with them.
#   bench/ColdStart/run-cold-start.sh [build dir] [runs]          (default: build 10)
# SDL_VIDEODRIVER picks the video driver (default: offscreen, no X server needed); the audio
# driver is the dummy one.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
game="$build/game/fenrow"
[[ -x "$game" ]] || { echo "no game at $game" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "1 quit" > "$work/quit.txt"
mkdir -p "$work/user"

run_once() {
    XDG_DATA_HOME="$work/user" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER=dummy \
        "$game" --script "$work/quit.txt" 2>&1 |
        sed -n 's/.*First frame drawn \([0-9-]*\) ms after the process started (\([0-9]*\) ms of processor time.*/\1 \2/p'
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

run_once > /dev/null # fills the disk cache and the per-user folder
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: > "$work/times"
for ((i = 1; i <= runs; i++)); do
    line=$(run_once)
    [[ -n "$line" ]] || { echo "run $i: no first-frame line in the log" >&2; exit 1; }
    echo "$line" >> "$work/times"
    echo "run $i: $line" | awk '{printf "run %s %s ms wall, %s ms processor\n", $2, $3, $4}'
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
wall_min=$(cut -d' ' -f1 "$work/times" | sort -n | head -1)
wall_median=$(cut -d' ' -f1 "$work/times" | median)
cpu_min=$(cut -d' ' -f2 "$work/times" | sort -n | head -1)
cpu_median=$(cut -d' ' -f2 "$work/times" | median)
echo "first frame after $runs runs: wall min $wall_min ms, median $wall_median ms;" \
     "processor min $cpu_min ms, median $cpu_median ms"
echo "load average (1, 5, 15 min): before $load_before, after $load_after; $(nproc) processors"
