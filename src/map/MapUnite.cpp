#include "map/MapUnite.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapSquadInfoController.h"
#include "map/PointIndicator.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

void MapUnite::Awake() { Id = Guid::NewGuid(); }

UniteSquad* MapUnite::CurrentUniteSquad() {
    if (!_currentUniteSquad) _currentUniteSquad = UniteSquad::GetCurrentUniteSquad(&Object());
    return _currentUniteSquad.Get();
}

::Inventory* MapUnite::Inventory() {
    if (!_inventory) _inventory = GetComponent<::Inventory>();
    return _inventory.Get();
}

void MapUnite::OnTriggerEnter(Collider& other) {
    if (PointIndicator* marker = other.GetComponent<PointIndicator>()) {
        _drawPath = marker->Owner();
        if (DrawPath* owner = _drawPath.Get(); owner && owner->CurrentStrokeRange > 0.0f)
            owner->SetAttackMaterialForPath(marker);
        return;
    }
    DrawPath* hero = other.GetComponentInParent<DrawPath>();
    UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(&other.Object());
    if (!squad && hero) squad = hero->CurrentUniteSquad();
    if (!hero || !squad || !hero->IsRunnig()) return;
    PlayerController* player = hero->PlayerController.Get();
    UniteSquad* own = CurrentUniteSquad();
    if (player && (player->IsAIException(&Object()) || (own && player->IsAIException(&own->Object())))) return;
    _drawPath = hero;
    hero->StopMove(true);
    StartAttack(hero);
    if (player && player->IsMine)
        if (MapSquadInfoController* label = MapSquadInfoController::Current()) label->SetTarget(nullptr);
}

bool MapUnite::StartAttack(DrawPath* attacker) {
    // The battle against this squad starts here once map battles exist; until then the attacker
    // only stops.
    Log::Info("\"" + attacker->Object().Name + "\" stops before the neutral squad \"" + Name + "\"");
    return false;
}

void MapUnite::DescribeFields(FieldTable<MapUnite>& table) {
    MapItem::DescribeFields(table);
    table.Field("BattleScenePath", &MapUnite::BattleScenePath).Field("BattleScenePrefab", &MapUnite::BattleScenePrefab);
}

BANNERET_COMPONENT(MapUnite);
