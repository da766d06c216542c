// The fog of war of the first mission while heroes run: SetLight with ten lights spread over the
// map, visiting only the vertices each light reaches, beside the plain rule that visits every
// vertex for every light. Both give the same alphas. Every light steps half a unit to and fro each
// pass, so each casts its ray and clears again; after the first two passes no alpha changes, so
// the figures are the rule and the rays, not the mesh upload.

#include "Mission1World.h"

#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int LIGHTS = 10;

// Mission1 with its fog and, instead of the human player's own lights, ten radius-30 lights 30
// units above points across the map.
std::unique_ptr<World> LoadMission1WithTenLights() {
    auto world = LoadMission1(1);
    if (!world) return nullptr;
    FogOfWar* fog = FogOfWar::Instance.Get();
    if (!fog) return nullptr;
    fog->LightObjects.clear();
    for (int i = 0; i < LIGHTS; ++i) {
        SceneObject* bearer = world->CreateObject("LightBearer" + std::to_string(i));
        bearer->GetTransform().LocalPosition = glm::vec3(20.0f + 30.0f * i, 0.0f, 300.0f - 28.0f * i);
        SceneObject* lightObject = bearer->CreateChild("FogLight");
        lightObject->GetTransform().LocalPosition = glm::vec3(0.0f, 30.0f, 0.0f);
        fog->AddNewLight(lightObject->AddComponent<FogOfWarObject>());
    }
    return world;
}

std::vector<SceneObject*> Bearers(World& world) {
    std::vector<SceneObject*> bearers;
    for (int i = 0; i < LIGHTS; ++i) bearers.push_back(world.Find("LightBearer" + std::to_string(i)));
    return bearers;
}

void RunSetLight(benchmark::State& state, bool everyVertex) {
    auto world = LoadMission1WithTenLights();
    FogOfWar* fog = world ? FogOfWar::Instance.Get() : nullptr;
    if (!fog) {
        state.SkipWithError("Mission1 has no fog of war");
        return;
    }
    std::vector<SceneObject*> bearers = Bearers(*world);
    float step = 0.5f;
    for (auto _ : state) {
        for (SceneObject* bearer : bearers) bearer->GetTransform().LocalPosition.x += step;
        step = -step;
        if (everyVertex)
            fog->SetLightEveryVertex();
        else
            fog->SetLight();
        benchmark::DoNotOptimize(fog->GetColors().data());
    }
    state.counters["vertices"] = static_cast<double>(fog->Vertices().size());
    state.counters["lights"] = static_cast<double>(fog->LightObjects.size());
}
}  // namespace

static void BM_FogSetLightEveryVertex(benchmark::State& state) { RunSetLight(state, true); }
BENCHMARK(BM_FogSetLightEveryVertex)->Unit(benchmark::kMicrosecond);

static void BM_FogSetLight(benchmark::State& state) { RunSetLight(state, false); }
BENCHMARK(BM_FogSetLight)->Unit(benchmark::kMicrosecond);

// The part of SetLight neither rule saves: each light's ray cast against the fog layer.
static void BM_FogLightRays(benchmark::State& state) {
    auto world = LoadMission1WithTenLights();
    FogOfWar* fog = world ? FogOfWar::Instance.Get() : nullptr;
    if (!fog) {
        state.SkipWithError("Mission1 has no fog of war");
        return;
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const auto& light : fog->LightObjects) hits += fog->LightHitPoint(*light.Get()) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_FogLightRays)->Unit(benchmark::kMicrosecond);

// One frame of a hero running into unexplored land, the case SetLight runs for every frame: the
// hero's light steps a quarter unit east each pass (as at a running speed of 15 units a second),
// the nine others rest. Each pass casts one ray, clears fresh fog and rebuilds the drawn tiles
// whose look changed.
static void BM_FogRunningHeroFrame(benchmark::State& state) {
    auto world = LoadMission1WithTenLights();
    FogOfWar* fog = world ? FogOfWar::Instance.Get() : nullptr;
    if (!fog) {
        state.SkipWithError("Mission1 has no fog of war");
        return;
    }
    SceneObject* runner = Bearers(*world).front();
    runner->GetTransform().LocalPosition = glm::vec3(10.0f, 0.0f, 160.0f);
    fog->SetLight();
    for (auto _ : state) {
        glm::vec3& position = runner->GetTransform().LocalPosition;
        position.x += 0.25f;
        if (position.x > 310.0f) position = glm::vec3(10.0f, 0.0f, position.z + 60.0f);
        fog->SetLight();
    }
}
BENCHMARK(BM_FogRunningHeroFrame)->Unit(benchmark::kMicrosecond);
