#!/usr/bin/env bash
# The kill test at full length: the release suite's kill case with 200 kills (or as many as given),
# half at random moments of a level, half right at its end.
#
#   tools/soak/kill-test.sh <build folder> [kills] [seed]
set -eu
BUILD=$(cd "${1:?build folder}" && pwd)
export FENROW_KILL_RUNS=${2:-200} FENROW_KILL_SEED=${3:-1}
cd "$BUILD" && exec ctest -R 'KillTest' --output-on-failure --timeout 100000 -V | grep -E 'kills|Passed|Failed|lost|gone|damaged'
