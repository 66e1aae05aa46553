# Fuzz targets of the image readers: PSD files, DDS files (with the S3TC mask decoder) and layers.xml.
# The readers' own sources are compiled into each target so that libFuzzer sees their coverage.
find_package(ZLIB REQUIRED)
set(CV_ENGINE_DIR ${CMAKE_SOURCE_DIR}/engine/Core)
corvane_add_fuzzer(NAME fuzz_psd
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImagePsdFuzz.cpp ${CV_ENGINE_DIR}/File/PsdReader.cpp
    LIBS corvane_file ZLIB::ZLIB)
corvane_add_fuzzer(NAME fuzz_dds
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageDdsFuzz.cpp ${CV_ENGINE_DIR}/Resource/DdsImage.cpp
            ${CV_ENGINE_DIR}/Resource/S3tcDecoder.cpp ${CV_ENGINE_DIR}/Resource/ImageData.cpp
            ${CV_ENGINE_DIR}/Resource/Texture.cpp ${CV_ENGINE_DIR}/Resource/Null/TextureNull.cpp
    LIBS corvane_file)
corvane_add_fuzzer(NAME fuzz_layers_xml
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageLayersXmlFuzz.cpp ${CV_ENGINE_DIR}/File/PsdFolder.cpp
            ${CV_ENGINE_DIR}/File/XmlReader.cpp
    LIBS corvane_file)
# The whole image loading path (file bytes under a declared extension, through resource::loadImage),
# with the resource library instrumented.
target_compile_options(corvane_resource PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
corvane_add_fuzzer(NAME fuzz_image_load SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageLoadFuzz.cpp LIBS corvane_resource)
