# Sources of the layered image containers, added to corvane_file.
# target_sources(corvane_file PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/PsdFile.cpp ...)
