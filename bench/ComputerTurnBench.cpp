// The computer opponent on Mission1 without a window: one decision of the computer player as its
// turn begins, and whole days of the game playing itself (the computer rule for both players,
// heroes walking their paths and battles fought unseen) from one day change to the next.

#include "CommandLine.h"
#include "FrameBudget.h"
#include "GameSession.h"
#include "HeadlessRunner.h"
#include "Mission1World.h"

#include "map/DrawPath.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {
constexpr int START_FRAMES = 10;  // every component has started

// The first computer player of the running game, or none.
PlayerController* ComputerPlayer(MainController& game) {
    for (const Ref<PlayerController>& player : game.PlayerControllers)
        if (player && !player->IsMine) return player.Get();
    return nullptr;
}

// Mission1 started as `--headless --autoplay --scene Mission1 --seed 1` starts it (the data
// folder in the temporary folder), after the frames every component needs to start; none when
// it cannot be started.
std::unique_ptr<GameSession> StartAutoplayMission1() {
    Log::SetMuted(true);
    RegisterGameComponents();
    const std::string data = (std::filesystem::temp_directory_path() / "banneret-bench-data").string();
    auto options =
        CommandLine::Parse({"--headless", "--autoplay", "--scene", "Mission1", "--seed", "1", "--data-dir", data});
    if (!options) return nullptr;
    auto started = GameSession::Start(*options, false, {1280, 720});
    if (!started) return nullptr;
    std::unique_ptr<GameSession> session = std::move(*started);
    for (int i = 0; i < START_FRAMES; ++i) session->GetWorld().Frame(1.0 / 30.0);
    return session;
}

// The running game of the session, set to play itself (--autoplay); none, with the benchmark
// skipped, when Mission1 could not be started.
MainController* PlayingItself(GameSession* session, benchmark::State& state) {
    MainController* game = session ? MainController::CurrentMainController.Get() : nullptr;
    if (!game) {
        state.SkipWithError("Mission1 cannot be loaded");
        return nullptr;
    }
    game->StartAutoplay();
    return game;
}
}  // namespace

// One decision of the computer player as its first turn begins (Execute): the heals and hires
// paid from its gold, the skills learnt, the hero chosen, its destination drawn among the
// castles and mines and the path to it planned. Each decision is made on a freshly loaded
// Mission1 with the same seed (the load is not timed), so every iteration makes the same decision.
static void BM_Mission1ComputerDecision(benchmark::State& state) {
    std::unique_ptr<World> world;
    bool sent = false;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        Random::Seed(1);
        world = LoadMission1(START_FRAMES);
        MainController* game = world ? MainController::CurrentMainController.Get() : nullptr;
        PlayerController* computer = game ? ComputerPlayer(*game) : nullptr;
        if (!computer) {
            state.SkipWithError("Mission1 cannot be loaded or has no computer player");
            break;
        }
        game->TargetPlayerController = computer;
        state.ResumeTiming();
        computer->Execute(false);
        state.PauseTiming();
        world->Frame(1.0 / 60.0);  // the hero sets off on the next frame
        DrawPath* hero = computer->TargetMapHero.Get();
        sent = hero && hero->IsRunnig();
        state.ResumeTiming();
    }
    world.reset();
    state.counters["sent"] = sent ? 1.0 : 0.0;
    ReportFrames(state);
}
BENCHMARK(BM_Mission1ComputerDecision)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Whole days of Mission1 with the game playing itself (--autoplay): each iteration plays from
// the human player's turn to its next turn on the following day, both players' heroes walking
// their paths on the simulated clock and their battles fought without a window, as the headless
// runner plays them. The ten iterations are the first ten days of one game (seed 1). The CPU time
// is the whole process's, so work handed to other threads would count too.
static void BM_Mission1AutoplayDay(benchmark::State& state) {
    std::unique_ptr<GameSession> session = StartAutoplayMission1();
    MainController* game = PlayingItself(session.get(), state);
    if (!game) return;
    World* world = &session->GetWorld();
    const int firstDay = game->Day;
    for (auto _ : state) {
        std::string error;
        if (!HeadlessRunner::PlayOneDay(*world, true, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    if (MainController* last = MainController::CurrentMainController.Get())
        state.counters["days"] = static_cast<double>(last->Day - firstDay);
    ReportFrames(state);
}
BENCHMARK(BM_Mission1AutoplayDay)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(10);

namespace {
// Bytes of the heap in use (malloc's count: what the game holds, not what the system lent it).
double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }
std::size_t ObjectCount(World& world) {
    std::size_t count = 0;
    world.Visit([&count](SceneObject&) { ++count; }, true);
    return count;
}
}  // namespace

// Whether a long headless game holds its memory flat: the heap in use after day 100 of an
// autoplayed Mission1 and after the range's further days, as kib_per_day (the growth over the
// days) and kib_growth; with the scene objects and delayed steps alive at both points.
static void BM_Mission1AutoplayMemory(benchmark::State& state) {
    std::unique_ptr<GameSession> session = StartAutoplayMission1();
    MainController* game = PlayingItself(session.get(), state);
    if (!game) return;
    World* world = &session->GetWorld();
    auto play = [&](int days) {
        for (int day = 0; day < days; ++day) {
            std::string error;
            if (!HeadlessRunner::PlayOneDay(*world, true, error)) return false;
        }
        return true;
    };
    for (auto _ : state) {
        if (!play(100)) {
            state.SkipWithError("the game ended before day 100");
            return;
        }
        const double before = HeapInUse();
        const double objectsBefore = static_cast<double>(ObjectCount(*world));
        const double stepsBefore = static_cast<double>(world->Steps().Count());
        const int days = static_cast<int>(state.range(0));
        if (!play(days)) {
            state.SkipWithError("the game ended early");
            return;
        }
        const double growth = HeapInUse() - before;
        state.counters["kib_growth"] = growth / 1024.0;
        state.counters["kib_per_day"] = growth / 1024.0 / days;
        state.counters["objects_added"] = static_cast<double>(ObjectCount(*world)) - objectsBefore;
        state.counters["steps_added"] = static_cast<double>(world->Steps().Count()) - stepsBefore;
    }
}
BENCHMARK(BM_Mission1AutoplayMemory)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);
