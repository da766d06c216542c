/*
 * Remembers a cell's first side before Team changes; later calls do nothing.
 */
#include "battle/BattleUniteTeamPosition.h"

void BattleUniteTeamPosition::ChacheOldTeam() {
    if (!NeedsChacheOldTeam) return;
    OldTeam = Team;
    NeedsChacheOldTeam = false;
}
