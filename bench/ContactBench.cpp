// Trigger contacts on the first mission: one contact pass over every collider of Mission1 (sites,
// heroes' contact spheres, neutral squads' volumes, forests, castles), first as the map stands at
// the start, then with Sir Roland's path to the enemy capital planned, whose markers carry their
// own trigger spheres.

#include "GameSession.h"

#include "map/DrawPath.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
std::unique_ptr<World> StartedMission1() {
    Log::SetMuted(true);
    WorldOptions options;
    options.ContentRoots = {GameSession::ShippedContentFolder()};
    auto world = std::make_unique<World>(options);
    if (!world->LoadScene("Mission1")) return nullptr;
    for (int i = 0; i < 10; ++i) world->Frame(1.0 / 60.0);  // every component has started
    return world;
}

void RunContacts(benchmark::State& state, bool withPlannedPath) {
    auto world = StartedMission1();
    if (!world) {
        state.SkipWithError("Mission1 cannot be loaded");
        return;
    }
    if (withPlannedPath) {
        SceneObject* object = world->Find("HeroHuman1");
        DrawPath* hero = object ? object->GetComponent<DrawPath>() : nullptr;
        if (!hero) {
            state.SkipWithError("Mission1 has no HeroHuman1");
            return;
        }
        hero->SetDestination(glm::vec3(249.4f, 0, 249.4f), false);
        for (int i = 0; i < 3; ++i) world->Frame(1.0 / 60.0);  // the path is drawn
    }
    Physics& physics = world->GetPhysics();
    for (auto _ : state) physics.UpdateContacts();
    state.counters["colliders"] = static_cast<double>(world->FindAll<Collider>(true).size());
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
}
}  // namespace

static void BM_Mission1TriggerContacts(benchmark::State& state) { RunContacts(state, false); }
BENCHMARK(BM_Mission1TriggerContacts)->Unit(benchmark::kMicrosecond);

static void BM_Mission1TriggerContactsWithPlannedPath(benchmark::State& state) { RunContacts(state, true); }
BENCHMARK(BM_Mission1TriggerContactsWithPlannedPath)->Unit(benchmark::kMicrosecond);
