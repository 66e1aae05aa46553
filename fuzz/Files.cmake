# The pack directory reader. The file library is instrumented as well, so that the fuzzer sees
# coverage inside the reader and the sanitizers check it.
target_compile_options(corvane_file PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
corvane_add_fuzzer(NAME fuzz_pack_directory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FilePackDirectory.cpp LIBS corvane_file)
# The mount list "data/packs.xml" (parsed, then read by the file manager), and the engine
# configuration "data/game.xml".
corvane_add_fuzzer(NAME fuzz_pack_mounts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PackMountListFuzz.cpp LIBS corvane_file)
corvane_add_fuzzer(NAME fuzz_game_config SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GameConfigFuzz.cpp LIBS corvane_file)
