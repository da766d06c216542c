#include "map/MapItem.h"

#include "map/DrawPath.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"

#include <limits>

bool MapItem::ReachTo(DrawPath* /*drawPath*/, SceneObject* /*target*/) { return false; }

float MapItem::DistanceTo(const DrawPath* drawPath, const SceneObject* target) const {
    if (!drawPath) return std::numeric_limits<float>::infinity();
    const SceneObject& goal = target ? *target : Object();
    return glm::distance(drawPath->GetTransform().Position(), goal.GetTransform().Position());
}

void MapItem::ShowFlag(std::optional<glm::vec4> ownerColor) {
    SceneObject* flag = Object().FindChild("Flag");
    if (!flag || flag == &Object()) return;
    if (!ownerColor) {
        flag->SetActive(false);
        return;
    }
    for (MeshRenderer* mesh : flag->GetComponentsInChildren<MeshRenderer>(true)) mesh->SetMaterial(Material{*ownerColor});
    flag->SetActive(true);
}
