#pragma once

#include "map/MapItem.h"
#include "platform/ContentTypes.h"

#include <string>

class BattleController;
class Collider;
class Inventory;
class UniteSquad;

// A neutral squad on the map. It never moves and is hostile to every player: a running hero
// that enters its trigger volume stops and attacks it, unless the squad's object is one of the
// hero owner's AI exceptions; the planned path of a hero turns red where it runs into it.
class MapUnite : public MapItem {
public:
    static constexpr const char* TYPE_NAME = "MapUnite";

    std::string BattleScenePath;    // a non-empty value chooses the battle scene
    TemplateRef BattleScenePrefab;  // the battle scene otherwise

    // The first squad on the object or below, cached; none without.
    UniteSquad* CurrentUniteSquad();
    // The loot of a won battle: the inventory on the object, cached; none without.
    ::Inventory* Inventory();
    // The hero of the last contact, or none.
    DrawPath* LastDrawPath() const { return _drawPath.Get(); }

    // The hero's squad attacks this squad. Returns whether a battle started.
    bool StartAttack(DrawPath* attacker);
    // Starts a battle in which uniteSquad attacks this squad; withCamera switches the view to the
    // battle scene. False when no battle started.
    bool CreateBattle(UniteSquad* uniteSquad, bool withCamera);
    void DeleteBattle() override;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    static void DescribeFields(FieldTable<MapUnite>& table);

private:
    Ref<DrawPath> _drawPath;
    Ref<UniteSquad> _currentUniteSquad;
    Ref<::Inventory> _inventory;
    Ref<BattleController> _battleController;
};
