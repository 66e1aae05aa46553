# Takes the content generator and the generated data folder from another build tree of the same
# sources (TD_CONTENT_FROM=<that build folder>) instead of compiling and running the generator
# here. ./build.sh test uses it for its sanitizer build: the generator is built without sanitizer
# flags in every tree, so the other tree's generator and data are what this tree would make.
# Defines what tools/content defines for the rest of the build: the executable fenrow-content
# (imported) and the target fenrow_content, which copies the other tree's data folder (its
# pictures, tables, level caches and shaders; not its programs) into ${FENROW_GAME_DIR}.
get_filename_component(TD_CONTENT_FROM_DIR ${TD_CONTENT_FROM} ABSOLUTE BASE_DIR ${CMAKE_BINARY_DIR})
set(content_generator ${TD_CONTENT_FROM_DIR}/tools/content/fenrow-content)
set(content_stamp ${TD_CONTENT_FROM_DIR}/tools/content/content.stamp)
if(NOT EXISTS ${content_generator} OR NOT EXISTS ${content_stamp})
    message(FATAL_ERROR "TD_CONTENT_FROM: ${TD_CONTENT_FROM_DIR} holds no built generator and data folder; "
                        "build that tree first")
endif()
message(STATUS "Content generator and data folder taken from ${TD_CONTENT_FROM_DIR}")

add_executable(fenrow-content IMPORTED GLOBAL)
set_target_properties(fenrow-content PROPERTIES IMPORTED_LOCATION ${content_generator})

# The other tree's data are copied again whenever it generates or bakes them again.
set(copy_stamp ${CMAKE_CURRENT_BINARY_DIR}/content-copy.stamp)
set(other_stamps ${content_stamp})
if(EXISTS ${TD_CONTENT_FROM_DIR}/tools/content/caches.stamp)
    list(APPEND other_stamps ${TD_CONTENT_FROM_DIR}/tools/content/caches.stamp)
endif()
add_custom_command(
    OUTPUT ${copy_stamp}
    COMMAND ${CMAKE_COMMAND} -DFROM=${TD_CONTENT_FROM_DIR}/game -DTO=${FENROW_GAME_DIR}
            -P ${FENROW_SOURCE_ROOT}/cmake/CopyDataFolder.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${copy_stamp}
    DEPENDS ${other_stamps} ${FENROW_SOURCE_ROOT}/cmake/CopyDataFolder.cmake
    COMMENT "Copying the game data folder from ${TD_CONTENT_FROM_DIR}"
    VERBATIM)
add_custom_target(fenrow_content ALL DEPENDS ${copy_stamp})
