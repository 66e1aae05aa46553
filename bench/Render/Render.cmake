# Renderer benchmarks.
#   bench_render_record: the CPU side (recording and merging 10 000 quads), null back end, no display.
#   bench_render_frame: whole frames on the GL back end beside SDL_Renderer and SFML peers; needs an
#   X server: bench/Render/run-frame-bench.sh <build dir> runs it under Xvfb.
corvane_add_benchmark(NAME bench_render_record
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecordBench.cpp
    LIBS corvane_render)

find_package(SFML 2.5 COMPONENTS graphics window system)
find_package(OpenGL)
if(SFML_FOUND AND OpenGL_FOUND)
    corvane_add_benchmark(NAME bench_render_frame
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameBench.cpp ${CMAKE_CURRENT_LIST_DIR}/FramePeerSdl.cpp
                ${CMAKE_CURRENT_LIST_DIR}/FramePeerSfml.cpp
        LIBS corvane_render SDL2::SDL2 sfml-graphics sfml-window sfml-system OpenGL::GL)
    target_include_directories(bench_render_frame PRIVATE ${CMAKE_CURRENT_LIST_DIR})
else()
    message(STATUS "SFML 2.5 or OpenGL not found: bench_render_frame is not built")
endif()
