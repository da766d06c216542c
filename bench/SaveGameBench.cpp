#include "FrameBudget.h"
#include "HeadlessRunner.h"
#include "Mission1World.h"

#include "persistence/SavedGame.h"
#include "platform/ContentNode.h"
#include "platform/Random.h"
#include "platform/XmlWriter.h"
#include "turns/MainController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {
// Mission1 played by the computer rule on both sides until day 10 starts; none when it cannot be.
World* Mission1OnDay10() {
    static std::unique_ptr<World> world = [] {
        Random::Seed(3);
        std::unique_ptr<World> loaded = LoadMission1(10);
        MainController* game = loaded ? MainController::CurrentMainController.Get() : nullptr;
        if (!game) return std::unique_ptr<World>();
        game->StartAutoplay();
        std::string error;
        while (game && game->Day < 10 && HeadlessRunner::PlayOneDay(*loaded, true, error))
            game = MainController::CurrentMainController.Get();
        return game && game->Day == 10 ? std::move(loaded) : std::unique_ptr<World>();
    }();
    return world.get();
}

const std::string& SavedText() {
    static const std::string text = [] {
        MainController* game = Mission1OnDay10() ? MainController::CurrentMainController.Get() : nullptr;
        return game ? XmlWriter::Write(SavedGame::Capture(*game)) : std::string();
    }();
    return text;
}
}  // namespace

// Saving the game on day 10: the records built from the running game and written as XML text.
// Goal: inside one frame.
static void BM_SaveCaptureMission1Day10(benchmark::State& state) {
    World* world = Mission1OnDay10();
    MainController* game = world ? MainController::CurrentMainController.Get() : nullptr;
    if (!game) return state.SkipWithError("Mission1 cannot be played to day 10");
    for (auto _ : state) {
        std::string text = XmlWriter::Write(SavedGame::Capture(*game));
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(SavedText().size());
    ReportFrames(state);
}
BENCHMARK(BM_SaveCaptureMission1Day10)->Unit(benchmark::kMillisecond);

// The bare XML parse of that save, for the restore to be measured against.
static void BM_SaveParseMission1Day10(benchmark::State& state) {
    const std::string& text = SavedText();
    if (text.empty()) return state.SkipWithError("Mission1 cannot be played to day 10");
    for (auto _ : state) {
        auto parsed = XmlDocument::ParseText(text, "save");
        benchmark::DoNotOptimize(parsed);
    }
    ReportFrames(state);
}
BENCHMARK(BM_SaveParseMission1Day10)->Unit(benchmark::kMillisecond);

// Restoring that save from its text: the parse, the mission scene loaded afresh and started, the
// saved game put into it and the frames of its delayed steps. Goal: at most three bare parses.
static void BM_SaveRestoreMission1Day10(benchmark::State& state) {
    World* world = Mission1OnDay10();
    const std::string& text = SavedText();
    if (!world || text.empty()) return state.SkipWithError("Mission1 cannot be played to day 10");
    for (auto _ : state) {
        auto parsed = XmlDocument::ParseText(text, "save");
        if (!parsed) return state.SkipWithError(parsed.Error().c_str());
        auto restored = SavedGame::Restore(*world, *parsed);
        if (!restored) return state.SkipWithError(restored.Error().c_str());
    }
    ReportFrames(state);
}
BENCHMARK(BM_SaveRestoreMission1Day10)->Unit(benchmark::kMillisecond);

// The part of a restore that is the mission scene loaded afresh and started (no save applied),
// to tell the scene's load from the save's own work.
static void BM_SaveRestoreSceneLoadOnlyMission1(benchmark::State& state) {
    World* world = Mission1OnDay10();
    if (!world) return state.SkipWithError("Mission1 cannot be played to day 10");
    for (auto _ : state) {
        if (!world->LoadScene("Mission1")) return state.SkipWithError("Mission1 cannot be loaded");
        for (int i = 0; i < 2; ++i) world->Frame(1.0 / 30.0);
    }
    ReportFrames(state);
}
BENCHMARK(BM_SaveRestoreSceneLoadOnlyMission1)->Unit(benchmark::kMillisecond);
