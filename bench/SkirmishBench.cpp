// Generating skirmish maps: every roll, the scoring of the starts, the navigation mesh of the kept
// roll and the walk from every capital to every site, to the scene's text.

#include "ContentSearch.h"
#include "FrameBudget.h"
#include "GameComponents.h"

#include "skirmish/MapGenerator.h"

#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {
// The shipped content, found as the game finds it; none (the case skipped) when it is missing.
std::optional<std::vector<std::string>> Roots(benchmark::State& state) {
    Log::SetMuted(true);
    RegisterGameComponents();
    auto roots = ContentSearch::Roots({});
    if (!roots) {
        state.SkipWithError(roots.Error().c_str());
        return std::nullopt;
    }
    return *roots;
}

void Generate(benchmark::State& state, MapGenerationSettings::Sizes size, int players) {
    auto roots = Roots(state);
    if (!roots) return;
    MapGenerationSettings settings;
    settings.Size = size;
    settings.Players = players;
    // The guards' odds are fought once per process; the first generation pays for them.
    MapGenerator::Odds(*roots);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        settings.Seed = seed++;
        auto generated = MapGenerator::Generate(settings, *roots);
        if (!generated) {
            state.SkipWithError(generated.Error().c_str());
            return;
        }
        benchmark::DoNotOptimize(generated->Scene.data());
    }
    ReportFrames(state);
}
}  // namespace

// The guards' odds for every race and step: the win-chance engine's battles, fought once per process
// (registered first, so it is timed before the generations below fill the store).
static void BM_SkirmishGuardOddsFirstTime(benchmark::State& state) {
    auto roots = Roots(state);
    if (!roots) return;
    for (auto _ : state) {
        auto odds = MapGenerator::Odds(*roots);
        benchmark::DoNotOptimize(odds("Human", 0));
    }
    ReportFrames(state);
}
BENCHMARK(BM_SkirmishGuardOddsFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_GenerateSmallTwoPlayerMap(benchmark::State& state) {
    Generate(state, MapGenerationSettings::Sizes::Small, 2);
}
BENCHMARK(BM_GenerateSmallTwoPlayerMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

static void BM_GenerateLargeEightPlayerMap(benchmark::State& state) {
    Generate(state, MapGenerationSettings::Sizes::Large, 8);
}
BENCHMARK(BM_GenerateLargeEightPlayerMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
