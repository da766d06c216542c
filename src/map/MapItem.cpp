/*
 * Shared behaviour of map sites: measuring a hero's distance and showing an owner's flag. A site
 * can show either a flag placed from the owner's race template or its own "Flag" child. PlaceFlag
 * first calls RemoveFlag to clear both, then brings back just one, so the two never show together.
 */
#include "map/MapItem.h"

#include "map/DrawPath.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/PlayerController.h"
#include "units/RaceOfUnites.h"

#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace {
const glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};

// Every mesh under the "Flag" child of the object takes the colour, or that child hides (none).
void ColourFlag(SceneObject& owner, std::optional<glm::vec4> color) {
    SceneObject* flag = owner.FindChild("Flag");
    // If the lookup yields the owner itself, hiding the flag would switch off the whole object, so
    // that case counts as having no flag.
    if (!flag || flag == &owner) return;
    if (!color) {
        flag->SetActive(false);
        return;
    }
    for (MeshRenderer* mesh : flag->GetComponentsInChildren<MeshRenderer>(true)) mesh->SetMaterial(Material{*color});
    flag->SetActive(true);
}
}  // namespace

bool MapItem::ReachTo(DrawPath* /*drawPath*/, SceneObject* /*target*/) { return false; }

float MapItem::DistanceTo(const DrawPath* drawPath, const SceneObject* target) const {
    // Infinity fails every reach limit, so a caller that tests the distance first returns before
    // it uses a null hero.
    if (!drawPath) return std::numeric_limits<float>::infinity();
    const SceneObject& goal = target ? *target : Object();
    return glm::distance(drawPath->GetTransform().Position(), goal.GetTransform().Position());
}

void MapItem::ShowFlag(std::optional<glm::vec4> ownerColor) { ColourFlag(Object(), ownerColor); }

void MapItem::RemoveFlag() {
    if (SceneObject* flag = _flag.Get()) GetWorld().Destroy(flag);
    _flag.Reset();
    ShowFlag(std::nullopt);
}

void MapItem::PlaceFlag(PlayerController* owner, const glm::vec3& flagPosition) {
    RemoveFlag();
    if (!owner) return;
    RaceOfUnites* race = owner->RaceOfUnites();
    if (!race || !race->FlagPrefab.IsSet()) {
        ShowFlag(owner->Color);
        return;
    }
    // The offset is added in world axes and does not turn with the site: a site at (10, 0, 5) with
    // offset (0, 2, 1) gets its flag at (10, 2, 6).
    auto created = GetWorld().Instantiate(race->FlagPrefab.Path, GetTransform().Position() + flagPosition, NO_ROTATION);
    if (!created) {
        Log::Warning("\"" + Object().Name + "\": flag template \"" + race->FlagPrefab.Path +
                     "\" cannot be placed: " + created.Error() + "; the site's own flag shows instead");
        ShowFlag(owner->Color);
        return;
    }
    _flag = *created;
    // Colours the "Flag" child of the new object; the site's own one stays hidden by RemoveFlag
    // above.
    ColourFlag(**created, owner->Color);
}
