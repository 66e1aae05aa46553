// Reads every file of a generated 50 MB data tree through the file manager: once from the loose
// folder and once with td/ served from a pack. Both trees are made in a temporary folder at start.

#include "Core/File/FileManager.h"
#include "Core/File/PackMounts.h"
#include "Core/File/TextEncoding.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Holds the two tree roots, the relative name of every generated file (the same list for both
// trees) and the total size in bytes, which the benchmark reports as bytes processed per
// iteration.
struct Tree
{
    fs::path loose;
    fs::path packed;
    std::vector<std::wstring> files;
    std::uint64_t bytes = 0;
};

// About 50 MB in 800 files of 1 KB to 250 KB, spread over nested folders like a real td/ tree.
Tree makeTree()
{
    Tree t;
    // The folder name includes the process id, and any folder left with that name is cleared
    // first.
    const fs::path root = fs::temp_directory_path() / ("fenrow-bench-file-" + std::to_string(getpid()));
    fs::remove_all(root);
    t.loose = root / "loose";
    t.packed = root / "packed";
    // A fixed seed gives the same sizes and contents on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> sizeOf(1024, 250 * 1024);
    std::string buffer;
    while (t.bytes < 50u * 1024 * 1024)
    {
        const std::size_t i = t.files.size();
        // Example: i = 13 gives td/set5/group3/file13.bin; i % 8 and i % 5 give 40 folder
        // combinations.
        const std::wstring name = L"td/set" + std::to_wstring(i % 8) + L"/group" + std::to_wstring(i % 5) + L"/file" +
                                  std::to_wstring(i) + L".bin";
        // Each byte takes the low byte of one generator output.
        buffer.resize(sizeOf(rng));
        for (char& c : buffer)
            c = static_cast<char>(rng());
        // Identical bytes go to both trees, so both benchmarks read the same data.
        for (const fs::path& base : {t.loose, t.packed})
        {
            const fs::path p = base / toNarrow(name);
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary).write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        }
        t.files.push_back(name);
        t.bytes += buffer.size();
    }
    fs::create_directories(t.packed / "data");
    std::ofstream(t.packed / "data/packs.xml") << R"(<Packs><Pack prefix="td/" archive="td.cvpack"/></Packs>)";
    auto& fm = file::FileManager::instance();
    // The mount list is named relative to the data path, so the packed root is set as data path
    // just before it is read.
    if (fm.setDataPath(toWide(t.packed.string())) != CV_OK || file::packFromMountList(L"data/packs.xml") != CV_OK)
        std::abort();
    // The loose td/ copy in the packed tree is deleted after the pack call, so td/ reads there
    // cannot come from loose files.
    fs::remove_all(t.packed / "td");
    return t;
}

const Tree& tree()
{
    // The trees are built once, on first use, and shared by every benchmark.
    static const Tree t = makeTree();
    return t;
}

void readAllFiles(benchmark::State& state, const fs::path& dataFolder)
{
    const Tree& t = tree();
    auto& fm = file::FileManager::instance();
    // Both benchmarks share one FileManager, so each one sets its own data path before reading.
    if (fm.setDataPath(toWide(dataFolder.string())) != CV_OK)
        std::abort();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state)
    {
        for (const std::wstring& name : t.files)
        {
            if (fm.readFile(name, bytes) != CV_OK)
                std::abort();
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    // Example: 3 iterations over a 50 MiB tree report 150 MiB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
    state.counters["files"] = static_cast<double>(t.files.size());
}

void BM_ReadLoose(benchmark::State& state) { readAllFiles(state, tree().loose); }
void BM_ReadPacked(benchmark::State& state) { readAllFiles(state, tree().packed); }

BENCHMARK(BM_ReadLoose)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadPacked)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Repeats the loose read after the packed one, under its own name, so it can be set beside the
// first loose run.
BENCHMARK(BM_ReadLoose)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Name("BM_ReadLoose/again");

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload keeps a failed delete from throwing. The parent of loose is the
    // common root, so both trees go. If no benchmark has run, tree() builds the trees here first.
    fs::remove_all(tree().loose.parent_path(), ec);
    return 0;
}
