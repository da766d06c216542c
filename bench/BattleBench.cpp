// The battle engine without a screen: whole computer-controlled battles of six against six, one
// target selection and one attack. A computer player's turn may fight several battles; they must
// never be what makes it feel slow.

#include "BattleSimulation.h"
#include "GameComponents.h"

#include "battle/BattleController.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/WorkerPool.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {
const char* SQUAD_A = "Prefabs/Squads/HumanHeroSquad";
const char* SQUAD_B = "Prefabs/Squads/HordeSquad";
constexpr int BATTLES = 1000;
constexpr double FRAME_SECONDS = 1.0 / 60.0;  // one frame of the window (16.7 ms)

// Runs `fight` once per iteration and reports "frames": the wall-clock time of one iteration
// over the length of one frame (1.0 fills a frame).
template <class Fight>
void MeasureInFrames(benchmark::State& state, Fight fight) {
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fight());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames"] = seconds / static_cast<double>(state.iterations()) / FRAME_SECONDS;
}

std::unique_ptr<BattleSimulation> SixAgainstSix(benchmark::State& state) {
    Log::SetMuted(true);
    RegisterGameComponents();
    auto created = BattleSimulation::Create(SQUAD_A, SQUAD_B, {});
    if (!created) {
        state.SkipWithError(created.Error().c_str());
        return nullptr;
    }
    Random::Seed(1);
    return std::move(*created);
}

// The first unit of a squad that fights at close range, or the first unit.
UniteProperties* FirstFighter(UniteSquad& squad) {
    for (const auto& unit : squad.Unites)
        if (unit->TargetType == UniteProperties::TargetTypes::Foreign && unit->IsCloseFighter()) return unit.Get();
    return squad.Unites.front().Get();
}
// A fresh battle in which squad A's first close fighter is about to act.
BattleController& StartWithFirstFighter(BattleSimulation& simulation) {
    simulation.Restore();
    BattleController& battle = simulation.Battle();
    battle.StartBattle(nullptr);
    battle.SetCurrentUnite(FirstFighter(simulation.SquadA()));
    return battle;
}
}  // namespace

// Items are unit turns: items_per_second is the engine's throughput on one core.
static void BM_BattleSixAgainstSix(benchmark::State& state) {
    auto simulation = SixAgainstSix(state);
    if (!simulation) return;
    std::int64_t turns = 0;
    for (auto _ : state) turns += simulation->FightOne();
    state.SetItemsProcessed(turns);
    state.counters["turns_per_battle"] = benchmark::Counter(static_cast<double>(turns) / state.iterations());
}
BENCHMARK(BM_BattleSixAgainstSix);

// A computer player's turn that settles 1000 battles of six against six on one core, each battle
// seeded as --simulate-battle seeds it.
static void BM_ThousandBattlesOneCore(benchmark::State& state) {
    auto simulation = SixAgainstSix(state);
    if (!simulation) return;
    MeasureInFrames(state, [&] { return simulation->Run(BATTLES, 1, 1).WinsA; });
}
BENCHMARK(BM_ThousandBattlesOneCore)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same 1000 battles spread over every core. The worker threads and their worlds are made
// before the timing starts (the first Run makes them; later runs reuse them).
static void BM_ThousandBattlesAllCores(benchmark::State& state) {
    auto simulation = SixAgainstSix(state);
    if (!simulation) return;
    simulation->Run(BATTLES, 1, 0);
    MeasureInFrames(state, [&] { return simulation->Run(BATTLES, 1, 0).WinsA; });
    state.counters["workers"] = WorkerPool::AllCores();
}
BENCHMARK(BM_ThousandBattlesAllCores)->UseRealTime()->Unit(benchmark::kMillisecond);

static void BM_TargetSelection(benchmark::State& state) {
    auto simulation = SixAgainstSix(state);
    if (!simulation) return;
    BattleController& battle = StartWithFirstFighter(*simulation);
    for (auto _ : state) {
        UniteSquad* squad = nullptr;
        benchmark::DoNotOptimize(battle.GetAvailableTargets2(squad).size());
    }
}
BENCHMARK(BM_TargetSelection);

// One attack of a close-range fighter on a target that never dies (its hit points are put back).
static void BM_Attack(benchmark::State& state) {
    auto simulation = SixAgainstSix(state);
    if (!simulation) return;
    BattleController& battle = StartWithFirstFighter(*simulation);
    UniteProperties* target = FirstFighter(simulation->SquadB());
    for (auto _ : state) {
        target->Hp = target->MaxHp;
        benchmark::DoNotOptimize(battle.ExecuteAttack(target));
    }
}
BENCHMARK(BM_Attack);

// Putting both squads back into their starting state, as every battle of a simulation begins.
static void BM_RestoreSquads(benchmark::State& state) {
    auto simulation = SixAgainstSix(state);
    if (!simulation) return;
    for (auto _ : state) simulation->Restore();
}
BENCHMARK(BM_RestoreSquads);
