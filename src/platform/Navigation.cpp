/*
 * Gathers the scene's geometry into one NavGeometry, bakes it into the mesh held here, and steps
 * the agents against that mesh.
 */
#include "platform/Navigation.h"

#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/NavGeometrySource.h"
#include "platform/World.h"

Result<void> Navigation::BuildFromScene(const NavBuildSettings& settings) {
    NavGeometry geometry;
    bool any = false;
    _world.Visit(
        [&](SceneObject& object) {
            for (const auto& component : object.Components()) {
                if (auto* source = dynamic_cast<const NavGeometrySource*>(component.get())) {
                    source->AddNavGeometry(geometry);
                    any = true;
                }
            }
        },
        false);
    // The old mesh goes before the new one is built, so a failed build leaves none. A scene
    // without sources counts as success.
    _mesh.reset();
    if (!any) return Result<void>::Ok();
    auto built = NavMesh::Build(geometry, settings);
    if (!built) return Result<void>::Fail(built.Error());
    _mesh = std::move(*built);
    return Result<void>::Ok();
}

void Navigation::StepAgents(float dt) {
    // The agents are listed first and held by Ref, so that one destroyed during another's Step
    // comes back null and is skipped.
    std::vector<Ref<NavAgent>> agents;
    for (NavAgent* agent : _world.FindAll<NavAgent>()) agents.emplace_back(agent);
    for (auto& ref : agents) {
        NavAgent* agent = ref.Get();
        if (!agent || !agent->IsActiveAndEnabled()) continue;
        agent->Step(_mesh.get(), dt);
    }
}
