#include "Support/TestPaths.h"

#include <atomic>
#include <cstdlib>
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
    static std::atomic<int> counter{0};
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("fenrow-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace testsupport
