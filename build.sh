#!/usr/bin/env bash
# Sets up, builds and then plays or tests Fenrow on Debian 12.
#   ./build.sh play [game arguments]   install packages, build, start the game
#   ./build.sh test                    install packages, build, run every test (plain and sanitizer builds),
#                                      then run each fuzz target for 20 s
#   ./build.sh fuzz [seconds]          build the fuzz targets with clang and run each (default 20 s)
#   ./build.sh build                   install packages and build only
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    cmake g++ make pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev
    libtinyxml2-dev libutfcpp-dev zlib1g-dev libpng-dev
    libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libegl1
    libfreetype-dev libcairo2-dev fonts-dejavu-core
    libsfml-dev
    libvorbis-dev
    xvfb xauth xdotool imagemagick
    xfonts-base
    clang libclang-rt-dev
)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

JOBS=$(nproc 2>/dev/null || echo 2)

configure_and_build() { # <build dir> [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j "$JOBS"
}

run_tests() { # <build dir>
    (cd "$1" && ctest --output-on-failure -j "$JOBS" --timeout 600)
}

# The test and fuzz builds are run, not stepped through in a debugger: line tables are all their
# reports need, and those compile and link in far less time than full debug information.
LINE_TABLES=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

run_sanitizer_tests() {
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_tests build-sanitize
}

# Sets CHILDREN_CPU to the CPU seconds (user + system) used so far by the finished child processes
# of this shell. `times` must run in this shell: in a command substitution it would count the
# children of a subshell.
children_cpu() {
    local file
    file=$(mktemp)
    times > "$file"
    CHILDREN_CPU=$(tail -n 1 "$file" |
        awk '{ n = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); n += p[1] * 60 + p[2] } printf "%.0f\n", n }')
    rm -f "$file"
}

# Runs one step and says how long it took, in wall time and in CPU time (on a shared machine the
# wall time depends on the other users; the CPU time does not), so that a slow step shows in the log.
phase() { # <name> <command...>
    local name=$1 start=$SECONDS cpu
    children_cpu
    cpu=$CHILDREN_CPU
    shift
    echo "==> $name"
    "$@"
    children_cpu
    echo "==> $name: $((SECONDS - start)) s, CPU $((CHILDREN_CPU - cpu)) s"
}

# The fuzz targets: a clang build of their own (the instrumented libraries link nowhere else), run
# for a while each with seeds from the plain build's data folder. A finding fails the step.
build_fuzzers() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTD_BUILD_FUZZERS=ON \
        -DTD_BUILD_TESTS=OFF -DTD_BUILD_BENCHMARKS=OFF "${LINE_TABLES[@]}"
    cmake --build build-fuzz -j "$JOBS" --target fuzzers
}

run_fuzzers() { # <seconds per target>
    FUZZ_JOBS=$JOBS fuzz/run.sh build-fuzz build/game "$1"
}

mode=${1:-play}
[ $# -gt 0 ] && shift
install_packages
case "$mode" in
    play)
        configure_and_build build
        exec build/game/fenrow "$@"
        ;;
    build)
        configure_and_build build
        ;;
    test)
        phase "plain build" configure_and_build build -DTD_WERROR=ON "${LINE_TABLES[@]}"
        phase "plain tests" run_tests build
        # The content generator has no sanitizer flags: the sanitizer build takes it and its data
        # folder from the plain build instead of compiling and running it again.
        phase "sanitizer build" configure_and_build build-sanitize -DTD_WERROR=ON -DTD_SANITIZE=ON -DTD_BUILD_BENCHMARKS=OFF \
            -DTD_CONTENT_FROM="$PWD/build" "${LINE_TABLES[@]}"
        phase "sanitizer tests" run_sanitizer_tests
        phase "fuzz build" build_fuzzers
        phase "fuzzing, 20 s a target" run_fuzzers 20
        ;;
    fuzz)
        build_fuzzers
        [ -d build/game/td ] || configure_and_build build
        run_fuzzers "${1:-20}"
        ;;
    *)
        echo "usage: $0 play|test|build|fuzz" >&2
        exit 2
        ;;
esac
