# Loading every effect of the sound sheet (the battle-start cost) from the generated data folder.
corvane_add_benchmark(NAME bench_sound SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoundBench.cpp LIBS fenrow_game)
target_compile_definitions(bench_sound PRIVATE FENROW_GAME_DIR="${FENROW_GAME_DIR}")
