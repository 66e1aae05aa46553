# Bitmap fonts: the .fnt reader, text layout, the font resource and text draw requests.
target_sources(corvane_render PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BMFont.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BMFontReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DrawTextParam.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextLayout.cpp
)
