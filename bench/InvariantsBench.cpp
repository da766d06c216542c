// One check of the game invariants over Mission1 as it starts: every player's gold ledger, the
// owners of every castle and mine, every squad's grid and every hero's place on the navigation
// mesh. It runs once a day in checked games and should cost far less than a frame.

#include "FrameBudget.h"
#include "Mission1World.h"

#include "turns/GameInvariants.h"
#include "turns/MainController.h"

#include <benchmark/benchmark.h>

static void BM_Mission1InvariantCheck(benchmark::State& state) {
    auto world = LoadMission1(10);
    MainController* game = world ? MainController::CurrentMainController.Get() : nullptr;
    if (!game) {
        state.SkipWithError("Mission1 cannot be loaded");
        return;
    }
    std::size_t broken = 0;
    for (auto _ : state) {
        broken = GameInvariants::Check(*game).size();
        benchmark::DoNotOptimize(broken);
    }
    if (broken != 0) state.SkipWithError("Mission1 breaks an invariant as it starts");
    ReportFrames(state);
}
BENCHMARK(BM_Mission1InvariantCheck)->Unit(benchmark::kMicrosecond);
