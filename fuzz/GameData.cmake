# Fuzz targets of the game-data readers: the text splitter with the sheet, set-up and spell readers,
# and the bitmap font reader with text layout. Their own sources are compiled into each target so
# that libFuzzer sees their coverage.
set(CV_DATA_DIR ${CMAKE_SOURCE_DIR}/Src/td/Data)
set(CV_FONT_DIR ${CMAKE_SOURCE_DIR}/engine/Core/Render/Font)
corvane_add_fuzzer(NAME fuzz_sheets
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SplitterSheetsFuzz.cpp ${CV_DATA_DIR}/TextSplitter.cpp
            ${CV_DATA_DIR}/SheetLoader.cpp ${CV_DATA_DIR}/TDProto.cpp ${CV_DATA_DIR}/TDProtoStore.cpp
            ${CV_DATA_DIR}/EpisodeSetup.cpp ${CV_DATA_DIR}/SpellSlot.cpp ${CV_DATA_DIR}/DataFiles.cpp
    LIBS corvane_file)
target_include_directories(fuzz_sheets PRIVATE ${CMAKE_SOURCE_DIR}/Src)
corvane_add_fuzzer(NAME fuzz_bmfont
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BMFontFuzz.cpp ${CV_FONT_DIR}/BMFontReader.cpp ${CV_FONT_DIR}/TextLayout.cpp
    LIBS corvane_app)
# The strings table and sprite sets built from layer names, through the game library (instrumented
# in Battle.cmake).
corvane_add_fuzzer(NAME fuzz_strings SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GameStringsFuzz.cpp LIBS fenrow_game)
corvane_add_fuzzer(NAME fuzz_sprite_sets SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SpriteSetFuzz.cpp LIBS fenrow_game)
