/*
 * Finds test folders from environment variables, giving an empty path when one is unset, and makes
 * scratch folders. KeepFile holds a file's bytes from its constructor and writes them back in its
 * destructor.
 */
#include "Support/TestPaths.h"

#include <atomic>
#include <utility>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace testsupport {
namespace {

std::filesystem::path fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::filesystem::path gameDir() { return fromEnv("FENROW_GAME_DIR"); }
std::filesystem::path sourceDir() { return fromEnv("FENROW_SOURCE_DIR"); }
std::filesystem::path testDataDir() { return fromEnv("FENROW_TEST_DATA"); }

std::filesystem::path makeTempDir(const char* tag)
{
    // The process id and the counter keep names apart across processes and calls:
    // fenrow-psd-1234-0, then fenrow-psd-1234-1. remove_all clears any leftover folder of that
    // name.
    static std::atomic<int> counter{0};
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("fenrow-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

KeepFile::KeepFile(std::filesystem::path path) : mPath(std::move(path))
{
    std::ifstream in(mPath, std::ios::binary);
    if (!in)
        return;
    mBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // This is set only after the file was read, so a file that could not be opened is never
    // rewritten at destruction.
    mKept = true;
}

KeepFile::~KeepFile()
{
    if (mKept)
        std::ofstream(mPath, std::ios::binary | std::ios::trunc) << mBytes;
}

std::filesystem::path gameStringsTable() { return gameDir() / "td" / "strings.csv"; }

} // namespace testsupport
