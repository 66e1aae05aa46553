#!/usr/bin/env bash
# Runs the battle view benchmark under a private Xvfb server (llvmpipe), from the game folder so the
# data folder is found.
#   bench/View/run-view-bench.sh [build dir] [Google Benchmark flags...]     (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
unset SDL_VIDEODRIVER
cd "$build/game"
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/bench_view" --benchmark_counters_tabular=true "$@"
