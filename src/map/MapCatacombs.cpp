/*
 * Lets a hero that reaches the catacombs fight the squad guarding them. ReachTo checks distance
 * and guards, StartAttack halts the hero, and CreateBattle hands both squads to MapBattle, which
 * works on _battleController; DeleteBattle later returns from that same controller and reports to
 * the current mission.
 */
#include "map/MapCatacombs.h"

#include "battle/BattleController.h"
#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapPresenter.h"
#include "missions/MissionController.h"
#include "platform/SceneObject.h"
#include "turns/MainController.h"
#include "units/UniteSquad.h"

void MapCatacombs::Awake() {
    Id = Guid::NewGuid();
    // A squad or inventory set by the scene wins; the lookup fills only an empty reference.
    if (!Squad) Squad = UniteSquad::GetCurrentUniteSquad(&Object());
    if (!Inventory) Inventory = GetComponent<::Inventory>();
}

bool MapCatacombs::IsGuarded() const {
    UniteSquad* guards = Squad.Get();
    return guards && guards->IsAlive(true);
}

bool MapCatacombs::ReachTo(DrawPath* drawPath, SceneObject* target) {
    SceneObject* point = target ? target : GatesPoint.Get();
    // The limit itself is too far: a hero exactly REACH_DISTANCE away has not arrived yet.
    if (DistanceTo(drawPath, point) >= REACH_DISTANCE) return false;
    if (!drawPath->CurrentUniteSquad() || !IsGuarded()) return false;
    return StartAttack(drawPath);
}

bool MapCatacombs::StartAttack(DrawPath* attacker) {
    // The hero halts and drops its target before the battle exists, so its old order is gone even
    // when CreateBattle returns false.
    attacker->StopMove(false);
    attacker->ResetTarget();
    // As at a neutral squad: the human player's squad label lets go of the guards.
    if (attacker->IsHumanOwned())
        if (MapPresenter* presenter = MainController::CurrentPresenter()) presenter->SquadTargeted(nullptr, false);
    return CreateBattle(attacker->CurrentUniteSquad(), MapBattle::WithCamera(attacker, nullptr));
}

bool MapCatacombs::CreateBattle(UniteSquad* uniteSquad, bool withCamera) {
    // A battle scene set on these catacombs takes precedence over the controller's default path.
    std::string scenePath =
        BattleScenePrefab.IsSet() ? BattleScenePrefab.Path : BattleController::DefaultBattleScenePrefabPath;
    return MapBattle::Create(*this, _battleController, {uniteSquad, Squad.Get(), scenePath, withCamera, nullptr});
}

void MapCatacombs::DeleteBattle() {
    MapBattle::Return(_battleController.Get());
    if (MissionController* mission = MissionController::Current()) mission->OnActionIsDone();
}

void MapCatacombs::DescribeFields(FieldTable<MapCatacombs>& table) {
    MapItem::DescribeFields(table);
    table.Field("GatesPoint", &MapCatacombs::GatesPoint)
        .Field("Squad", &MapCatacombs::Squad)
        .Field("Inventory", &MapCatacombs::Inventory)
        .Field("BattleScenePrefab", &MapCatacombs::BattleScenePrefab);
}
