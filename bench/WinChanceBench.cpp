// The win chance the squad preview and the battle prompt show: 1000 battles between copies of two
// squads of six, on every core, from the moment the panel asks until the chance can be shown
// (copies made, worker threads and their worlds built, every battle fought, the workers gone).
// The panel never waits for it (it polls once a frame), but the player sees the counting text
// until then: within one frame it is never seen.

#include "BattleSimulation.h"
#include "GameComponents.h"

#include "battle/WinChance.h"
#include "platform/Log.h"
#include "platform/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {
constexpr double FRAME_SECONDS = 1.0 / 60.0;

// Cases: the squads as their templates make them, in a world of their own.
std::unique_ptr<BattleSimulation> Encounter(benchmark::State& state) {
    Log::SetMuted(true);
    RegisterGameComponents();
    auto created = BattleSimulation::Create("Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad", {});
    if (!created) {
        state.SkipWithError(created.Error().c_str());
        return nullptr;
    }
    return std::move(*created);
}
}  // namespace

// "frames": the wall-clock time from the start of the estimate until IsReady, over one frame.
static void BM_WinChancePreviewSixAgainstSix(benchmark::State& state) {
    auto encounter = Encounter(state);
    if (!encounter) return;
    double seconds = 0.0;
    int percent = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        WinChance estimate(encounter->SquadA(), encounter->SquadB(), 1, WinChance::BATTLES, 0);
        while (!estimate.IsReady()) std::this_thread::yield();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        percent = *estimate.Percent();
    }
    state.counters["frames"] = seconds / static_cast<double>(state.iterations()) / FRAME_SECONDS;
    state.counters["percent"] = percent;
    state.counters["workers"] = WorkerPool::AllCores();
}
BENCHMARK(BM_WinChancePreviewSixAgainstSix)->UseRealTime()->Unit(benchmark::kMillisecond);
