/*
 * Sorts what a computer hero's vision volume meets into four lists. A trigger enter passes the
 * object to Seen, which drops hidden and excepted objects and files the rest by the component it
 * finds; a trigger exit passes it to Lost, which takes it out again. Seen compares sides through
 * the hero that Owner finds above the volume and keeps in _currentDrawPath.
 * DrawPath::ChooseSeenTarget reads the lists and skips entries that are null or inactive, so a
 * stale entry does no harm there.
 */
#include "map/AiHeroController.h"

#include "map/DrawPath.h"
#include "map/Item.h"
#include "map/MapCatacombs.h"
#include "map/MapUnite.h"
#include "platform/Collider.h"
#include "platform/SceneObject.h"
#include "turns/PlayerController.h"

#include <algorithm>

namespace {
template <class T>
bool Listed(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& entry) { return entry.Get() == item; });
}

template <class T>
void Forget(std::vector<Ref<T>>& list, const T* item) {
    // Null references go out on the same pass, so a list is tidied whenever something of its kind
    // is lost.
    std::erase_if(list, [item](const Ref<T>& entry) { return !entry || entry.Get() == item; });
}
}  // namespace

void AiHeroController::Start() { Owner(); }

DrawPath* AiHeroController::Owner() {
    if (!_currentDrawPath) {
        // The search starts at the parent, so a DrawPath on the volume's own object is not taken.
        // While nothing is found the field stays null and the next call searches again.
        SceneObject* parent = Object().Parent();
        if (parent) _currentDrawPath = parent->GetComponentInParent<DrawPath>();
    }
    return _currentDrawPath.Get();
}

bool AiHeroController::IsException(const SceneObject& object) {
    DrawPath* owner = Owner();
    PlayerController* player = owner ? owner->PlayerController.Get() : nullptr;
    if (!player) return false;
    // Climbs to the root, so an exception on a parent covers the colliders below it.
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (player->IsAIException(at)) return true;
    return false;
}

void AiHeroController::Seen(SceneObject& object) {
    if (!object.ActiveInHierarchy() || IsException(object)) return;
    DrawPath* owner = Owner();
    // A hero is seen by its own object; another hero's vision volume is no hero to see.
    if (DrawPath* hero = object.GetComponent<DrawPath>()) {
        if (hero == owner) return;
        PlayerController* player = hero->PlayerController.Get();
        bool sameSide = player && owner && player == owner->PlayerController.Get();
        if (!sameSide && !Listed(Heroes, hero)) Heroes.emplace_back(hero);
        return;
    }
    // The order decides for an object below several of these: a squad wins over an item, an item
    // over catacombs.
    if (MapUnite* squad = object.GetComponentInParent<MapUnite>()) {
        if (!Listed(MapUnites, squad)) MapUnites.emplace_back(squad);
    } else if (Item* item = object.GetComponentInParent<Item>()) {
        if (!Listed(Items, item)) Items.emplace_back(item);
    } else if (::MapCatacombs* catacombs = object.GetComponentInParent<::MapCatacombs>()) {
        if (!Listed(MapCatacombs, catacombs)) MapCatacombs.emplace_back(catacombs);
    }
}

// There is no test for hidden or excepted objects here, so one that became so after it was listed
// can still be removed.
void AiHeroController::Lost(SceneObject& object) {
    if (DrawPath* hero = object.GetComponent<DrawPath>()) {
        Forget(Heroes, hero);
        return;
    }
    if (MapUnite* squad = object.GetComponentInParent<MapUnite>()) Forget(MapUnites, squad);
    if (::MapCatacombs* catacombs = object.GetComponentInParent<::MapCatacombs>()) Forget(MapCatacombs, catacombs);
}

void AiHeroController::OnTriggerEnter(Collider& other) { Seen(other.Object()); }

void AiHeroController::OnTriggerExit(Collider& other) { Lost(other.Object()); }

void AiHeroController::DescribeFields(FieldTable<AiHeroController>& /*table*/) {}
