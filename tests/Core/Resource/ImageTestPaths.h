#pragma once
// Where the image suites find their fixtures and fenrow-tool: from the test environment, or, when a
// runner did not pass it on, from the folders the build configured.

#include "Support/TestPaths.h"

#include <filesystem>

namespace imagetest {

inline std::filesystem::path fixtures()
{
    const std::filesystem::path fromEnv = testsupport::testDataDir();
    return (fromEnv.empty() ? std::filesystem::path(CV_IMAGE_TEST_DATA) : fromEnv) / "images";
}

inline std::filesystem::path gameDir()
{
    const std::filesystem::path fromEnv = testsupport::gameDir();
    return fromEnv.empty() ? std::filesystem::path(CV_IMAGE_GAME_DIR) : fromEnv;
}

} // namespace imagetest
