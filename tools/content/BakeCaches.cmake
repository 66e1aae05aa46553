# Runs `fenrow-tool bake-cache` for every level file of the data folder DATA with the tool TOOL.
# A failing or missing subcommand is reported and skipped: the caches are an optimisation.
file(GLOB levels RELATIVE ${DATA} ${DATA}/td/levels_normal/*.xml ${DATA}/td/levels_hardcore/*.xml)
list(SORT levels)
foreach(level IN LISTS levels)
    string(REGEX REPLACE "\\.xml$" ".cache" cache ${level})
    execute_process(
        COMMAND ${TOOL} bake-cache --data_path ${DATA} ${level} ${DATA}/${cache}
        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(STATUS "bake-cache skipped for ${level}: ${err}")
        break()
    endif()
endforeach()
