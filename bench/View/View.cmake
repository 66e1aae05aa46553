# The battle on screen: a busy battle drawn through the whole path on the GL back end. Needs a
# display (bench/View/run-view-bench.sh runs it under Xvfb).
corvane_add_benchmark(NAME bench_view
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewBench.cpp
    LIBS fenrow_game)
