// The cost of reading the sound sheet and decoding every effect it names, as the game does once
// at start-up, on SDL's silent output. Run from anywhere: the generated data folder is built in.
//
//   build/bench_sound [--benchmark_repetitions=5]

#include "Core/File/FileManager.h"
#include "Core/Sound/SoundSystem.h"
#include "td/Sound/SoundTags.h"

#include <benchmark/benchmark.h>

namespace {

void LoadAllEffects(benchmark::State& state)
{
    sound::useSilentOutput();
    if (file::FileManager::instance().setDataPath(L"" FENROW_GAME_DIR) != CV_OK || !sound::SoundSystem::instance().hasDevice())
    {
        state.SkipWithError("no data folder or no audio output");
        return;
    }
    rook::SoundTags tags;
    std::size_t rows = 0;
    for (auto _ : state)
    {
        tags.load(L"td/sounds_sheet.csv");
        state.PauseTiming();
        rows = tags.entries().size();
        tags.load(L"td/none.csv"); // releases every sample, so the next load decodes them again
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(LoadAllEffects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
