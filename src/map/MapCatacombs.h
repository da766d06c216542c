#pragma once

#include "map/MapItem.h"
#include "platform/ContentTypes.h"

class BattleController;
class Inventory;
class UniteSquad;

// Catacombs guarded by a squad and holding loot. Guarded while a guard lives; then explored for
// good: no hero enters again, and the human player targeting them sees the catacombs label.
class MapCatacombs : public MapItem {
public:
    static constexpr const char* TYPE_NAME = "MapCatacombs";
    static constexpr float REACH_DISTANCE = 2.0f;  // world units from the gates point

    Ref<SceneObject> GatesPoint;  // arrival point of heroes
    Ref<UniteSquad> Squad;  // the guards; when the scene leaves it empty, the first squad on the catacombs or below
    Ref<::Inventory> Inventory;  // the loot; when the scene leaves it empty, the inventory on the catacombs
    TemplateRef BattleScenePrefab;

    // Some guard lives. Catacombs without guards count as explored.
    bool IsGuarded() const;

    // Reached within REACH_DISTANCE of the gates point by a hero with a squad while the
    // catacombs are guarded: the hero attacks the guards.
    bool ReachTo(DrawPath* drawPath, SceneObject* target) override;
    // The hero's squad attacks the guards. Returns whether a battle started.
    bool StartAttack(DrawPath* attacker);
    // Starts a battle in which uniteSquad attacks the guards; withCamera switches the view to the
    // battle scene. False when no battle started.
    bool CreateBattle(UniteSquad* uniteSquad, bool withCamera);
    void DeleteBattle() override;

    void Awake() override;
    static void DescribeFields(FieldTable<MapCatacombs>& table);

private:
    Ref<BattleController> _battleController;
};
