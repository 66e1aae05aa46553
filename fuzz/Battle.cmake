# Fuzz targets of the battle's inputs: level files (loaded and run for a few seconds) and path caches.
corvane_add_fuzzer(NAME fuzz_level SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BattleLevelFuzz.cpp LIBS fenrow_game)
corvane_add_fuzzer(NAME fuzz_path_cache SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BattlePathCacheFuzz.cpp LIBS fenrow_game)
# The game library is instrumented as well, so that the fuzzers see coverage inside the level,
# cache, strings and sprite code and the sanitizers check it.
target_compile_options(fenrow_game PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
# Player data and upgrade definitions: profiles.xml and td/upgrades.xml readers.
corvane_add_fuzzer(NAME fuzz_profiles SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ProfileFuzz.cpp LIBS fenrow_game)
corvane_add_fuzzer(NAME fuzz_upgrades SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/UpgradesFuzz.cpp LIBS fenrow_game)
# The tutorial script: read, then run through its own events, the shell's hooks and the skip button.
corvane_add_fuzzer(NAME fuzz_tutorial SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TutorialFuzz.cpp LIBS fenrow_game)
