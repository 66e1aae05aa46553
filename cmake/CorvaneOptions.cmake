# Build options: few, prefixed, and shared by every target through corvane_options.
option(TD_BUILD_TESTS "Build the GoogleTest suites" ON)
option(TD_BUILD_BENCHMARKS "Build the Google Benchmark programs" ON)
option(TD_WERROR "Treat compiler warnings as errors" OFF)
option(TD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TD_BUILD_FUZZERS "Build libFuzzer targets (needs clang)" OFF)
set(TD_CONTENT_FROM "" CACHE PATH
    "Another build tree of these sources whose content generator and data folder this tree uses (cmake/ContentFromTree.cmake)")

add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE
    -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<BOOL:${TD_WERROR}>:-Werror>)
target_compile_definitions(corvane_options INTERFACE
    CV_SOURCE_ROOT="${CMAKE_SOURCE_DIR}/")

if(TD_SANITIZE)
    set(CV_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_compile_options(corvane_options INTERFACE ${CV_SANITIZE_FLAGS})
    target_link_options(corvane_options INTERFACE ${CV_SANITIZE_FLAGS})
endif()

# The gold linker (part of binutils) links the many test programs in about 40 % less CPU time than
# the default one. Used when the compiler drives it with the flags of this build (sanitizers
# included), for every target of the tree; otherwise the default linker stays.
option(TD_USE_GOLD "Link with the gold linker when it works with this compiler" ON)
if(TD_USE_GOLD)
    include(CheckLinkerFlag)
    if(TD_SANITIZE)
        set(CMAKE_REQUIRED_FLAGS "-fsanitize=address,undefined")
    endif()
    check_linker_flag(CXX "-fuse-ld=gold" TD_GOLD_LINKS)
    unset(CMAKE_REQUIRED_FLAGS)
    if(TD_GOLD_LINKS)
        add_link_options(-fuse-ld=gold)
    endif()
endif()

# Adds a GoogleTest executable that links the given libraries and registers its tests with ctest.
# Usage: corvane_add_test(NAME test_x SOURCES a.cpp b.cpp LIBS corvane_file [LABELS gl ...] [ENV K=V ...]
#                         [LOCKS name ...])
# LOCKS names shared things the suite's tests change and put back (a file of the generated data
# folder): ctest never runs two tests holding the same lock at once.
# The label "slow" marks suites that take long (whole game runs, whole data folder checks, and
# the same under the sanitizers): `ctest -j` starts them first, so that none is left running alone
# at the end, and `ctest -LE slow` leaves them out of a quick run. `./build.sh test` runs them all.
include(GoogleTest)
function(corvane_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV;LOCKS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} corvane_test_support GTest::gtest GTest::gmock GTest::gtest_main corvane_options)
    set(env
        "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy" "LIBGL_ALWAYS_SOFTWARE=1"
        "EGL_PLATFORM=surfaceless" "FENROW_GAME_DIR=${FENROW_GAME_DIR}"
        "FENROW_SOURCE_DIR=${FENROW_SOURCE_ROOT}" "FENROW_TEST_DATA=${FENROW_SOURCE_ROOT}/tests/data"
        "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home" ${T_ENV})
    # The environment reaches the tests through env(1) as the test launcher: a list-valued
    # ENVIRONMENT property does not survive gtest_discover_tests' script intact.
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env ${env})
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        TEST_LIST ${T_NAME}_TESTS
        DISCOVERY_TIMEOUT 60)
    # Labels and locks are lists, which gtest_discover_tests' PROPERTIES would split: a file read by
    # ctest after the discovered tests sets them on every test of the suite.
    set(props "")
    if(T_LABELS)
        string(APPEND props " LABELS \"${T_LABELS}\"")
        if("slow" IN_LIST T_LABELS)
            string(APPEND props " COST 1000")
        endif()
    endif()
    if(T_LOCKS)
        string(APPEND props " RESOURCE_LOCK \"${T_LOCKS}\"")
    endif()
    if(props)
        set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake)
        file(WRITE ${props_file}
            "if(${T_NAME}_TESTS)\n"
            "    set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES${props})\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
    endif()
endfunction()
