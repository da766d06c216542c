/*
 * Runs a neutral squad's contacts on the map: a trigger entry either marks a hero's planned path
 * as threatened or makes a running hero stop and attack. The attack passes from OnTriggerEnter
 * through StartAttack to CreateBattle, which picks the scene and hands over to MapBattle. The
 * battle controller reference given to MapBattle there is the one DeleteBattle returns when the
 * battle ends.
 */
#include "map/MapUnite.h"

#include "battle/BattleController.h"
#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapPresenter.h"
#include "map/PointIndicator.h"
#include "missions/MissionController.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

void MapUnite::Awake() { Id = Guid::NewGuid(); }

UniteSquad* MapUnite::CurrentUniteSquad() {
    // Only a found squad is cached; after a failed lookup the next call searches again.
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
        // A marker only recolours the path, and only while its owner has movement left; it never
        // starts a battle.
        if (DrawPath* owner = _drawPath.Get(); owner && owner->CurrentStrokeRange > 0.0f)
            owner->SetAttackMaterialForPath(marker);
        return;
    }
    // Only the hero's own object meets the squad; its vision volume sees it from afar.
    DrawPath* hero = DrawPath::CarrierOf(other);
    UniteSquad* squad = hero ? hero->CurrentUniteSquad() : nullptr;
    // A hero that stands still, or has no squad, does not set off a battle by contact.
    if (!hero || !squad || !hero->IsRunnig()) return;
    PlayerController* player = hero->PlayerController.Get();
    UniteSquad* own = CurrentUniteSquad();
    // The squad component may sit on a child object, so an AI exception naming either the map
    // object or the squad's own object prevents the attack.
    if (player && (player->IsAIException(&Object()) || (own && player->IsAIException(&own->Object())))) return;
    _drawPath = hero;
    hero->StopMove(true);
    StartAttack(hero);
    if (player && player->IsMine)
        if (MapPresenter* presenter = MainController::CurrentPresenter()) presenter->SquadTargeted(nullptr, false);
}

bool MapUnite::StartAttack(DrawPath* attacker) {
    UniteSquad* squad = attacker ? attacker->CurrentUniteSquad() : nullptr;
    DrawPath* squadHero = MapBattle::HeroOf(squad);
    return CreateBattle(squad, MapBattle::WithCamera(attacker, squadHero));
}

bool MapUnite::CreateBattle(UniteSquad* uniteSquad, bool withCamera) {
    UniteSquad* own = CurrentUniteSquad();
    if (!own) return false;
    // BattleScenePath wins over BattleScenePrefab, and the default scene serves when neither is
    // set.
    std::string scenePath = BattleController::DefaultBattleScenePrefabPath;
    if (!BattleScenePath.empty())
        scenePath = BattleScenePath;
    else if (BattleScenePrefab.IsSet())
        scenePath = BattleScenePrefab.Path;
    return MapBattle::Create(*this, _battleController, {uniteSquad, own, scenePath, withCamera, &Object()});
}

void MapUnite::DeleteBattle() {
    MapBattle::Return(_battleController.Get());
    if (MissionController* mission = MissionController::Current()) mission->OnActionIsDone();
}

void MapUnite::DescribeFields(FieldTable<MapUnite>& table) {
    MapItem::DescribeFields(table);
    table.Field("BattleScenePath", &MapUnite::BattleScenePath).Field("BattleScenePrefab", &MapUnite::BattleScenePrefab);
}
