/*
 * Ties a scene cell and a unit together from both ends: the cell's CurrentUnite and the unit's
 * LastBattlePosition are set side by side at battle start and on each move. A cell's visibility is
 * simply its object's active state, so nothing else stores it.
 */
#include "battle/BattlePosition.h"

#include "platform/SceneObject.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

bool BattlePosition::IsEmpty() const {
    UniteProperties* unit = CurrentUnite.Get();
    return !unit || !unit->IsAlive(false);
}

void BattlePosition::Init(UniteSquad* team1, UniteSquad* team2) {
    UniteSquad* squad = Team == Teams::Team1 ? team1 : team2;
    UniteProperties* unit = nullptr;
    // A Line or Position outside the squad's grid leaves unit null, so the cell is hidden instead
    // of reading past the array.
    if (squad && Line >= 0 && Line < UniteSquad::COUNT_LINES && Position >= 0 &&
        Position < UniteSquad::MAX_COUNT_UNITES_IN_LINE)
        unit = squad->Lines[Line][Position].Get();
    CurrentUnite = unit;
    ChacheOldTeam();
    if (!unit) {
        SetShown(false);
        return;
    }
    SetShown(true);
    unit->LastBattlePosition = this;
    unit->LastBattleTeam = Team;
}

void BattlePosition::SetNewUnit(UniteProperties* unit, Teams team) {
    if (!unit || !unit->IsAlive(false)) return;
    if (BattlePosition* previous = unit->LastBattlePosition.Get(); previous && previous != this) {
        // The old cell may have been given to another unit since, and that unit must stay.
        if (previous->CurrentUnite.Get() == unit) previous->CurrentUnite.Reset();
        previous->SetShown(false);
    }
    CurrentUnite = unit;
    unit->LastBattlePosition = this;
    Team = team;
    SetShown(true);
}

bool BattlePosition::IsShown() const { return Object().ActiveSelf(); }

void BattlePosition::SetShown(bool shown) {
    if (Object().ActiveSelf() != shown) Object().SetActive(shown);
}

void BattlePosition::DescribeFields(FieldTable<BattlePosition>& table) {
    BattleUniteTeamPosition::DescribeFields(table);
    table.Field("SquarePrefab", &BattlePosition::SquarePrefab);
}
