#!/usr/bin/env bash
# A long input soak: the built game plays random input (tools/soak/random-input.sh) on SDL's
# offscreen driver for a number of minutes, and its resident memory is sampled once a minute.
# When random clicks end the game through its own menu, the next run starts at once with the
# next seed (counted as a restart). At the end SIGTERM asks the game to close; it must end with
# code 0 and leave a profiles file that loads.
#
#   tools/soak/soak.sh <game folder> <minutes> [fresh|progress] [seed]
#
# Prints "minute rss_kb run" lines, then a summary with the first and last samples of each run.
set -eu
GAME=$(cd "${1:?game folder}" && pwd)
MINUTES=${2:?minutes}
START=${3:-fresh}
SEED=${4:-1}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d /tmp/fenrow-soak.XXXXXX)
USER_DIR="$WORK/home/Brackwen/Fenrow"
mkdir -p "$USER_DIR"
if [ "$START" = progress ]; then
    cp "$HERE/../../tests/release/data/profiles_progress.xml" "$USER_DIR/profiles.xml"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 EGL_PLATFORM=surfaceless
export XDG_DATA_HOME="$WORK/home"
unset DISPLAY WAYLAND_DISPLAY

end=$(( $(date +%s) + MINUTES * 60 ))
run=0
pid=0
failures=0
start_run() {
    run=$((run + 1))
    bash "$HERE/random-input.sh" $((SEED + run)) 50000000 > "$WORK/script.txt"
    "$GAME/fenrow" --script "$WORK/script.txt" 2> "$WORK/err-$run.txt" &
    pid=$!
}
finish_run() { # <how>
    local code=0
    wait "$pid" || code=$?
    if [ "$code" -ne 0 ]; then
        failures=$((failures + 1))
        echo "run $run ($1) ended with code $code; see $WORK/err-$run.txt"
    fi
}

start_run
minute=0
echo "minute rss_kb run"
while [ "$(date +%s)" -lt "$end" ]; do
    sleep 1
    if ! kill -0 "$pid" 2>/dev/null; then
        finish_run "ended through the game's menu"
        start_run
        continue
    fi
    if [ $(( ($(date +%s) - (end - MINUTES * 60)) / 60 )) -gt "$minute" ]; then
        minute=$((minute + 1))
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        echo "$minute $rss $run"
        echo "$run $rss" >> "$WORK/samples.txt"
    fi
done
kill -TERM "$pid" 2>/dev/null || true
finish_run "closed at the end"
profiles_ok=yes
if [ -f "$USER_DIR/profiles.xml" ] && ! grep -q '<Profiles' "$USER_DIR/profiles.xml"; then profiles_ok=no; fi
ls "$USER_DIR" | grep -q 'damaged' && profiles_ok=no
# Per run: the first sample after its start-up (the run's second minute; its first when it had
# only one) and the last one. A run whose memory stays flat shows the same figure twice.
if [ -f "$WORK/samples.txt" ]; then
    awk '{ n[$1]++; if (n[$1] <= 2) first[$1] = $2; last[$1] = $2 }
         END { for (r in n) printf "run %d: %d samples, %d kB after start-up, %d kB at its end (%+d kB)\n",
                                   r, n[r], first[r], last[r], last[r] - first[r] }' "$WORK/samples.txt" | sort -n -k2
fi
echo "summary: $MINUTES minutes, $run run(s), $failures failure(s), profiles load: $profiles_ok, work folder $WORK"
[ "$failures" -eq 0 ] && [ "$profiles_ok" = yes ]
