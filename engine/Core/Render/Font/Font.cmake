# Bitmap fonts: the .fnt reader, text layout, and the font resource that draws with them.
target_sources(corvane_render PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BMFontReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextLayout.cpp
)
