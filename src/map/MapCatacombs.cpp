#include "map/MapCatacombs.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "units/UniteSquad.h"

void MapCatacombs::Awake() {
    Id = Guid::NewGuid();
    if (!Squad) Squad = UniteSquad::GetCurrentUniteSquad(&Object());
    if (!Inventory) Inventory = GetComponent<::Inventory>();
}

bool MapCatacombs::IsGuarded() const {
    UniteSquad* guards = Squad.Get();
    return guards && guards->IsAlive(true);
}

bool MapCatacombs::ReachTo(DrawPath* drawPath, SceneObject* target) {
    SceneObject* point = target ? target : GatesPoint.Get();
    if (DistanceTo(drawPath, point) >= REACH_DISTANCE) return false;
    if (!drawPath->CurrentUniteSquad() || !IsGuarded()) return false;
    return StartAttack(drawPath);
}

bool MapCatacombs::StartAttack(DrawPath* attacker) {
    // The battle against the guards starts here once map battles exist; until then the attacker
    // stops at the gates.
    Log::Info("\"" + attacker->Object().Name + "\" stops before the guarded catacombs \"" + Name + "\"");
    attacker->StopMove(false);
    attacker->ResetTarget();
    return false;
}

void MapCatacombs::DescribeFields(FieldTable<MapCatacombs>& table) {
    MapItem::DescribeFields(table);
    table.Field("GatesPoint", &MapCatacombs::GatesPoint)
        .Field("Squad", &MapCatacombs::Squad)
        .Field("Inventory", &MapCatacombs::Inventory)
        .Field("BattleScenePrefab", &MapCatacombs::BattleScenePrefab);
}

BANNERET_COMPONENT(MapCatacombs);
