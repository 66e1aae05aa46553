# Fuzz targets of the dialog animation file and mesh library readers (and channel evaluation).
set(CV_ANIM_DIR ${CMAKE_SOURCE_DIR}/engine/Framework/Anim)
corvane_add_fuzzer(NAME fuzz_anim_file
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AnimFileFuzz.cpp ${CV_ANIM_DIR}/AnimFile.cpp ${CV_ANIM_DIR}/Envelope.cpp)
target_include_directories(fuzz_anim_file PRIVATE ${CMAKE_SOURCE_DIR}/engine)
corvane_add_fuzzer(NAME fuzz_mesh_library
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MeshLibraryFuzz.cpp ${CV_ANIM_DIR}/MeshLibraryFile.cpp)
target_include_directories(fuzz_mesh_library PRIVATE ${CMAKE_SOURCE_DIR}/engine)
