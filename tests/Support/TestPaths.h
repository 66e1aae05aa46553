#pragma once
// Where tests find things: the generated data folder, the source tree, and scratch folders.

#include <filesystem>

namespace testsupport {

/// The build tree's game folder (the executable's folder, holding the generated data).
std::filesystem::path gameDir();
/// The repository root.
std::filesystem::path sourceDir();
/// tests/data in the repository (binary fixtures).
std::filesystem::path testDataDir();
/// A fresh, empty folder under the system's temporary folder, unique per call.
std::filesystem::path makeTempDir(const char* tag);

} // namespace testsupport
