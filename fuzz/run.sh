#!/usr/bin/env bash
# Builds seed corpora from a generated data folder and runs libFuzzer targets for a while each.
#
#   fuzz/run.sh <fuzz build folder> <game folder> [seconds per target] [target...]
#
# The fuzz build folder is configured with clang and -DTD_BUILD_FUZZERS=ON (see CMakeLists.txt);
# the game folder is a normal build's "game" folder (the generated data and fenrow-tool). Seeds go
# to <fuzz build>/seeds/<target>, new inputs to <fuzz build>/corpus/<target>, findings and logs to
# <fuzz build>/findings/<target>. Seeds are made when a target has none (remove the seeds folder to
# make them again), so several runs of this script may go on side by side. FUZZ_JOBS=n runs n
# targets at once, and FUZZ_TIMEOUT the seconds one input may take (25). Each target gets its
# dictionary from fuzz/dict when it has one.
# The summary per target gives its executions and the coverage libFuzzer reports, and the path of
# every input that made it fail; the script ends with code 1 when any target found something.
set -eu

BUILD=$(cd "$1" && pwd)
GAME=$(cd "$2" && pwd)
SECONDS_EACH=${3:-120}
shift $(( $# < 3 ? $# : 3 ))
HERE=$(cd "$(dirname "$0")" && pwd)
ALL=(fuzz_image_load fuzz_psd fuzz_dds fuzz_layers_xml fuzz_sprite_sets fuzz_sheets fuzz_strings fuzz_bmfont
     fuzz_level fuzz_path_cache fuzz_pack_directory fuzz_pack_mounts fuzz_game_config fuzz_tutorial
     fuzz_anim_file fuzz_mesh_library fuzz_profiles fuzz_upgrades fuzz_particle_library)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")

# Copies up to $3 of the smallest files matching the find expression $2... into seeds/$1.
seed_files() {
    local target=$1 limit=$2
    shift 2
    mkdir -p "$BUILD/seeds/$target"
    (cd "$GAME" && find . -type f "$@" -size -64k -printf '%s %P\n' | sort -n | head -n "$limit" | cut -d' ' -f2-) |
        while IFS= read -r f; do cp "$GAME/$f" "$BUILD/seeds/$target/$(echo "$f" | tr '/' '_')"; done
}

# The image target reads a first byte that declares the extension and how the file is found
# (see ImageLoadFuzz.cpp): index in its extension list, plus 9 for a layer, 18 for a layer with a twin.
# Position of an extension in the image target's list.
index_of() {
    case $1 in .jpg) echo 0 ;; .png) echo 1 ;; .bmp) echo 2 ;; .tga) echo 3 ;; .gif) echo 4 ;; .dds) echo 5 ;; esac
}

seed_images() {
    local dir="$BUILD/seeds/fuzz_image_load" i=0 ext how
    mkdir -p "$dir"
    local exts=(.jpg .png .bmp .tga .gif .dds)
    for e in 0 1 2 3 4 5; do
        ext=${exts[$e]}
        (cd "$GAME" && find . -type f -name "*$ext" -size -48k -printf '%s %P\n' | sort -n | head -n 3 | cut -d' ' -f2-) |
            while IFS= read -r f; do
                how=$(( (i % 3) * 9 + e ))
                { printf "\\$(printf '%03o' "$how")"; cat "$GAME/$f"; } > "$dir/$(echo "$f" | tr '/' '_')"
                i=$((i + 1))
            done
    done
}

# The level target reads a level text, optionally followed by "\n--cache--\n" and its cache.
seed_levels() {
    local dir="$BUILD/seeds/fuzz_level" n=0
    mkdir -p "$dir"
    for level in $(cd "$GAME" && ls td/levels_*/level_*.xml 2>/dev/null | head -n 6); do
        cp "$GAME/$level" "$dir/$(echo "$level" | tr '/' '_')"
        local cache="${level%.xml}.cache"
        if [ -f "$GAME/$cache" ] && [ $n -lt 3 ]; then
            { cat "$GAME/$level"; printf '\n--cache--\n'; cat "$GAME/$cache"; } > "$dir/$(echo "$cache" | tr '/' '_')"
            n=$((n + 1))
        fi
    done
}

seed_packs() {
    local dir="$BUILD/seeds/fuzz_pack_directory"
    mkdir -p "$dir"
    seed_files fuzz_pack_directory 4 -name '*.cvpack'
    local small
    small=$(cd "$GAME" && find td -mindepth 1 -type d -printf '%P\n' | head -n 40 | while read -r d; do
        s=$(du -sk "$GAME/td/$d" | cut -f1); [ "$s" -lt 48 ] && echo "td/$d"; done | head -n 2)
    for d in $small; do
        "$GAME/fenrow-tool" pack "$GAME/$d" "$dir/$(echo "$d" | tr '/' '_').cvpack" > /dev/null || true
    done
}

make_seeds() {
    seed_images
    seed_files fuzz_psd 6 -name '*.psd'
    seed_files fuzz_dds 6 -name '*.dds'
    seed_files fuzz_layers_xml 8 -name layers.xml
    seed_files fuzz_sprite_sets 6 -path './td/units/*' -name layers.xml
    seed_files fuzz_sprite_sets 3 -path './td/towers/*' -name layers.xml
    seed_files fuzz_sheets 12 -path './td/*' -name '*.csv'
    seed_files fuzz_strings 1 -name strings.csv
    seed_files fuzz_bmfont 4 -name '*.fnt'
    seed_levels
    seed_files fuzz_path_cache 6 -name '*.cache'
    seed_packs
    seed_files fuzz_pack_mounts 1 -path './data/packs.xml'
    seed_files fuzz_game_config 1 -path './data/game.xml'
    seed_files fuzz_tutorial 1 -path './td/tutorial.xml'
    seed_files fuzz_anim_file 8 -name '*.anim'
    seed_files fuzz_mesh_library 4 -name '*.lib'
    # Formats the generated data hold few of (or large ones only) also get the test fixtures.
    local fixtures="$HERE/../tests/data/images" e=0
    for ext in .jpg .png .bmp .tga .gif .dds; do
        for f in "$fixtures"/*"$ext"; do
            { printf "\\$(printf '%03o' $(( (e % 3) * 9 + $(index_of "$ext") )))"; cat "$f"; } \
                > "$BUILD/seeds/fuzz_image_load/fixture_$(basename "$f")"
            e=$((e + 1))
        done
    done
    cp "$fixtures"/*.dds "$BUILD/seeds/fuzz_dds/"
    cp "$fixtures"/*.psd "$BUILD/seeds/fuzz_psd/"
    # Formats without a file in every data folder get a small written seed.
    mkdir -p "$BUILD/seeds/fuzz_pack_mounts" "$BUILD/seeds/fuzz_game_config"
    printf '<Packs>\n  <Pack prefix="td/" archive="td.cvpack"/>\n  <Pack prefix="td/data/" archive="data.cvpack"/>\n</Packs>\n' \
        > "$BUILD/seeds/fuzz_pack_mounts/written.xml"
    printf '<Game>\n  <DialogEffects>\n    <Effect name="fade" time="0.25" show="1"/>\n  </DialogEffects>\n</Game>\n' \
        > "$BUILD/seeds/fuzz_game_config/written.xml"
    cp "$HERE"/seeds/tutorial/* "$BUILD/seeds/fuzz_tutorial/"
    cp "$HERE"/seeds/image_load/* "$BUILD/seeds/fuzz_image_load/"
}

# Player data, upgrades and effects: the generated files where the data folder has them, and a
# written profiles file with progress, settings and tutorial state (the data folder has none).
seed_player_data() {
    mkdir -p "$BUILD/seeds/fuzz_profiles"
    seed_files fuzz_upgrades 1 -path './td/upgrades.xml'
    seed_files fuzz_particle_library 2 -name '*.fxl'
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
        '<Profiles currentProfile="Mira">' \
        '  <Profile name="Mira" lastEpisode="0">' \
        '    <gems amount="42"/><sound v="0.8"/><music v="0.5"/><mode v="1"/><fs v="false"/>' \
        '    <levels><level n="0" episode="0" mode="1" combo="3" kills="40" healthBonus="5" gems="2" high="2500" stars="3"/>' \
        '      <level n="1" episode="0" mode="3" stars="1" high="900"/></levels>' \
        '    <upgrades><upgrade id="1" level="2"/></upgrades>' \
        '    <tutorial avail="true"><step id="3" state="1"/></tutorial>' \
        '  </Profile>' \
        '  <Profile name="Ørjan"/>' \
        '</Profiles>' > "$BUILD/seeds/fuzz_profiles/written.xml"
}

dict_of() {
    case $1 in
        fuzz_image_load|fuzz_dds|fuzz_psd) echo "$HERE/dict/images.dict" ;;
        fuzz_layers_xml|fuzz_sprite_sets|fuzz_level|fuzz_bmfont|fuzz_pack_mounts|fuzz_game_config|fuzz_profiles|fuzz_upgrades|fuzz_particle_library)
            echo "$HERE/dict/xml.dict" ;;
        fuzz_sheets|fuzz_strings) echo "$HERE/dict/sheets.dict" ;;
        fuzz_pack_directory) echo "$HERE/dict/pack.dict" ;;
        fuzz_tutorial) echo "$HERE/dict/tutorial.dict" ;;
        *) echo "" ;;
    esac
}

# Seeds are made again when a target has none yet (a target added since the last run).
for t in "${TARGETS[@]}"; do
    if [ ! -d "$BUILD/seeds/$t" ]; then
        make_seeds
        seed_player_data
        break
    fi
done
# Only inputs saved by this run count as its findings (older ones stay in findings/ for reference).
RUN_STAMP=$(mktemp "$BUILD/.run-XXXXXX")
trap 'rm -f "$RUN_STAMP"' EXIT
# Runs one target; its summary goes to findings/<target>/summary.txt: a first line with the
# executions, coverage and number of findings, then one line per finding with the saved input.
run_target() { # <target>
    local t=$1 dict runs cov crashes rc=0 log="$BUILD/findings/$t/log.txt" summary="$BUILD/findings/$t/summary.txt"
    mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t" "$BUILD/seeds/$t"
    dict=$(dict_of "$t")
    local args=(-max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout="${FUZZ_TIMEOUT:-25}"
                -print_final_stats=1 -artifact_prefix="$BUILD/findings/$t/")
    [ -n "$dict" ] && args+=(-dict="$dict")
    TMPDIR=/dev/shm "$BUILD/fuzz/$t" "${args[@]}" "$BUILD/corpus/$t" "$BUILD/seeds/$t" > "$log" 2>&1 || rc=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
    cov=${cov:-cov: ?}
    local found=()
    mapfile -t found < <(find "$BUILD/findings/$t" -newer "$RUN_STAMP" \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' \
                              -o -name 'timeout-*' \) | sort)
    crashes=${#found[@]}
    # A target that fails without saving an input (it did not start, or died outside an input) fails too.
    [ "$crashes" -eq 0 ] && [ "$rc" -ne 0 ] && crashes=1
    {
        echo "$t: $runs executions, $cov, $crashes finding(s)"
        for f in "${found[@]}"; do
            echo "  input: $f"
            echo "  again: $BUILD/fuzz/$t $f"
        done
        if [ "$crashes" -gt 0 ]; then
            [ "${#found[@]}" -eq 0 ] && echo "  ended with code $rc and saved no input"
            grep -m 1 -E '^(SUMMARY: |==[0-9]+== ?ERROR: )' "$log" | sed 's/^/  /' || true
            echo "  log: $log"
        fi
    } > "$summary"
}

# FUZZ_JOBS targets run side by side (default 1: one at a time).
for t in "${TARGETS[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-1}" ]; do wait -n || true; done
    run_target "$t" &
done
wait
total=0
for t in "${TARGETS[@]}"; do
    cat "$BUILD/findings/$t/summary.txt"
    total=$((total + $(head -n 1 "$BUILD/findings/$t/summary.txt" | grep -o '[0-9]* finding(s)$' | grep -o '^[0-9]*')))
done
[ "$total" -eq 0 ] || echo "fuzzing failed: $total finding(s), listed above" >&2
[ "$total" -eq 0 ]
