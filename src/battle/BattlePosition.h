#pragma once

#include "battle/BattleUniteTeamPosition.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class UniteProperties;
class UniteSquad;

// One cell of the battle scene: a side, a line and a position, and the unit standing in it.
// A battle scene holds one per side, line and position (twelve), with Team set in the scene.
// A cell's Team changes when a unit of the other side advances into it; OldTeam keeps the side
// it was built for. A hidden cell (its object inactive) shows no unit.
class BattlePosition : public Component, public BattleUniteTeamPosition {
public:
    static constexpr const char* TYPE_NAME = "BattlePosition";

    Ref<UniteProperties> CurrentUnite;                     // none when nobody stands here
    std::string SquarePrefab = "Prefabs/Effects/square1";  // grid square template (presenter)

    // No unit, or its unit is out of the battle (IsAlive(false) false).
    bool IsEmpty() const;
    // Battle start: takes the unit at this cell's Line/Position in the squad of its Team and
    // becomes that unit's LastBattlePosition; a cell without a unit is hidden.
    void Init(UniteSquad* team1, UniteSquad* team2);
    // Moves a unit still in the battle into this cell: its previous cell loses it and is hidden,
    // this cell takes the given team and is shown. Does nothing for a unit out of the battle.
    void SetNewUnit(UniteProperties* unit, Teams team);
    bool IsShown() const;
    void SetShown(bool shown);

    static void DescribeFields(FieldTable<BattlePosition>& table);
};
