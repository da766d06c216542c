#pragma once

#include "battle/Teams.h"
#include "platform/FieldTable.h"

// A coordinate of the battle grid, shared by the battle cells and the unit indications of the
// battle screen: line 0 front, line 1 back; position 0..2; the side. OldTeam keeps the side the
// cell was built for once a unit of the other side has advanced into it.
class BattleUniteTeamPosition {
public:
    int Line = 0;
    int Position = 0;
    Teams Team = Teams::Team1;
    Teams OldTeam = Teams::Team1;
    bool NeedsChacheOldTeam = true;

    // Copies Team into OldTeam the first time only.
    void ChacheOldTeam();
    static Teams GetOtherTeam(Teams team) { return team == Teams::Team1 ? Teams::Team2 : Teams::Team1; }

    // Content fields of a derived component: Line, Position, Team.
    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("Line", &T::Line, {0, 1})
            .Field("Position", &T::Position, {0, 2})
            .Enum("Team", &T::Team, {{"Team1", Teams::Team1}, {"Team2", Teams::Team2}});
    }
};
