# Font sources, added to corvane_render: target_sources(corvane_render PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Font/BMFont.cpp ...)
