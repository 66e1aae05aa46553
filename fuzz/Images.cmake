# Fuzz targets of the image readers: PSD files, DDS files (with the S3TC mask decoder) and layers.xml.
corvane_add_fuzzer(NAME fuzz_psd SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImagePsdFuzz.cpp LIBS corvane_file)
corvane_add_fuzzer(NAME fuzz_dds SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageDdsFuzz.cpp LIBS corvane_resource)
corvane_add_fuzzer(NAME fuzz_layers_xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageLayersXmlFuzz.cpp LIBS corvane_file)
