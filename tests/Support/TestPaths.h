#pragma once
// Where tests find things: the generated data folder, the source tree, and scratch folders.

#include <filesystem>
#include <string>

namespace testsupport {

/// The build tree's game folder (the executable's folder, holding the generated data).
std::filesystem::path gameDir();
/// The repository root.
std::filesystem::path sourceDir();
/// tests/data in the repository (binary fixtures).
std::filesystem::path testDataDir();
/// A fresh, empty folder under the system's temporary folder, unique per call.
std::filesystem::path makeTempDir(const char* tag);

/// Keeps the bytes a file holds now and writes them back when it goes out of scope. For tests that
/// make the game change a file of the shared data folder: the strings table appends every key it
/// is asked for and lacks, and the other tests read the same file.
class KeepFile
{
public:
    explicit KeepFile(std::filesystem::path path);
    ~KeepFile();
    KeepFile(const KeepFile&) = delete;
    KeepFile& operator=(const KeepFile&) = delete;

    /// False when the file could not be read (nothing is written back then).
    bool kept() const { return mKept; }

private:
    std::filesystem::path mPath;
    std::string mBytes;
    bool mKept = false;
};

/// The generated strings table of gameDir().
std::filesystem::path gameStringsTable();

} // namespace testsupport
