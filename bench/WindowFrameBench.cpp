// The game's own main-thread work in one window frame of Mission1, without the GL driver: the
// session as the window opens it (the map screen attached, the widgets routing input), one world
// frame, the render list collected and the widgets painted. What the window then does with GL
// (uploading meshes, culling, drawing) is not part of it.

#include "FrameBudget.h"

#include "GameComponents.h"
#include "GameSession.h"

#include "platform/Log.h"
#include "platform/RenderCollector.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

static void BM_Mission1WindowFrameGameWork(benchmark::State& state) {
    Log::SetMuted(true);
    RegisterGameComponents();
    CommandLine options;
    options.Seed = 1;
    auto started = GameSession::Start(options, true, {1280, 720});
    if (!started) {
        state.SkipWithError(started.Error().c_str());
        return;
    }
    GameSession& session = **started;
    World& world = session.GetWorld();
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);  // every component has started
    std::size_t items = 0;
    std::size_t widgetCommands = 0;
    for (auto _ : state) {
        world.Input().BeginFrame();
        world.Frame(1.0 / 60.0);
        RenderList list = RenderCollector::Collect(world);
        UiDrawList ui = session.Widgets().Paint();
        items = list.Items.size();
        widgetCommands = ui.Commands.size();
        benchmark::DoNotOptimize(list);
        benchmark::DoNotOptimize(ui);
    }
    ReportFrames(state);
    state.counters["items"] = static_cast<double>(items);
    state.counters["ui"] = static_cast<double>(widgetCommands);
}
BENCHMARK(BM_Mission1WindowFrameGameWork)->Unit(benchmark::kMicrosecond);
