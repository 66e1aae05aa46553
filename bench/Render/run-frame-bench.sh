#!/usr/bin/env bash
# Runs the renderer benchmarks: the CPU recording benchmark, then the frame benchmark (ours, SDL's
# renderer, SFML) under a private Xvfb server, since SFML needs X.
#   bench/Render/run-frame-bench.sh [build dir] [Google Benchmark flags...]     (default: build)
# For example --benchmark_repetitions=3 --benchmark_report_aggregates_only=true.
set -euo pipefail
build=${1:-build}
shift || true
"$build/bench/bench_render_record"
unset SDL_VIDEODRIVER
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/bench_render_frame" --benchmark_counters_tabular=true "$@"
