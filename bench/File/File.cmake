# Reading a 50 MB data tree through the file manager, loose and from a pack.
corvane_add_benchmark(NAME bench_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileBench.cpp LIBS corvane_file)
