# The pack directory reader. The file library is instrumented as well, so that the fuzzer sees
# coverage inside the reader and the sanitizers check it.
target_compile_options(corvane_file PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
corvane_add_fuzzer(NAME fuzz_pack_directory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FilePackDirectory.cpp LIBS corvane_file)
