# UI toolkit benchmarks: drawing (record + replay on the null back end) and hit testing of the
# main menu's layer tree (from the generated data folder) and of a 500-layer tree.
corvane_add_benchmark(NAME bench_ui_layers
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LayerBench.cpp
    LIBS corvane_framework)
target_compile_definitions(bench_ui_layers PRIVATE CV_BENCH_GAME_DIR="${FENROW_GAME_DIR}")
