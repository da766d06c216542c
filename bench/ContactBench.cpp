// Trigger contacts on the first mission: one contact pass over every collider of Mission1 (sites,
// heroes' contact spheres, neutral squads' volumes, forests, castles), first as the map stands at
// the start, then with Sir Roland's path to the enemy capital planned, whose markers carry their
// own trigger spheres.

#include "Mission1World.h"

#include "map/DrawPath.h"
#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

namespace {
void RunContacts(benchmark::State& state, bool withPlannedPath) {
    auto world = LoadMission1(10);  // every component has started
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
