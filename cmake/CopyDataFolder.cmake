# Copies a build tree's game folder FROM into TO without the programs built into it: every folder
# and every file that is not executable.
#   cmake -DFROM=<game folder> -DTO=<game folder> -P CopyDataFolder.cmake
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${FROM} ${FROM}/*)
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${FROM}/${entry})
        file(REMOVE_RECURSE ${TO}/${entry})
        file(COPY ${FROM}/${entry} DESTINATION ${TO})
    else()
        file(READ ${FROM}/${entry} head LIMIT 4 HEX)
        if(NOT head STREQUAL "7f454c46") # not an ELF program
            file(COPY ${FROM}/${entry} DESTINATION ${TO})
        endif()
    endif()
endforeach()
