# Installs the build tree BUILD into a fresh prefix below ROOT whose path holds a space and
# non-ASCII letters, and writes that prefix into ROOT/prefix.txt (the installer's output goes to
# ROOT/install.txt). The installed-game cases share one such install, made by the ctest fixture
# "release_install"; run on their own, they make one themselves with this script.
#   cmake -DBUILD=<build tree> -DROOT=<folder> -P InstallOnce.cmake
file(REMOVE_RECURSE "${ROOT}")
file(MAKE_DIRECTORY "${ROOT}")
set(prefix "${ROOT}/Spiele für alle/fen row")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                OUTPUT_FILE "${ROOT}/install.txt" ERROR_FILE "${ROOT}/install.txt" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    file(READ "${ROOT}/install.txt" output)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${output}")
endif()
file(WRITE "${ROOT}/prefix.txt" "${prefix}")
