# Battle benchmarks: the battle frame with many units walking, and level loads with and without cache.
corvane_add_benchmark(NAME bench_battle
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BattleBench.cpp
    LIBS fenrow_game)
