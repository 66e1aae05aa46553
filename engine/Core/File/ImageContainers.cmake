# Layered image containers: the image container base, layered image folders (layers.xml), `.psd`
# files and our PSD reader. Added to corvane_file.
find_package(ZLIB REQUIRED)
target_sources(corvane_file PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/ImageContainer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PsdFolder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PsdFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PsdReader.cpp
)
target_link_libraries(corvane_file PRIVATE ZLIB::ZLIB)
