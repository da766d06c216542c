#pragma once

#include <vector>

class UniteProperties;
class UniteSquad;

// The targeting rules of a battle, as functions of the two squads' grids and the acting unit; no
// battle needs to be running. BattleController keeps one for its reused buffer.
class BattleTargets {
public:
    BattleTargets();

    // Fills `targets` (emptied first; rule order, no repeats) with what `unit` may act on in a
    // battle between team1 and team2, and returns the squad acted on: none when the unit fights for
    // neither side. Resurrection targets are the dead of the unit's own squad whose cell
    // (LastBattlePosition) holds no unit still in the battle; putting them back into their cells
    // is the caller's.
    UniteSquad* Find(UniteProperties& unit, UniteSquad* team1, UniteSquad* team2,
                     std::vector<UniteProperties*>& targets);
    // The automatic choice of `unit` among `targets`, by its main attack's effect: buffs and
    // debuffs the strongest attacker (a random draw among ties), resurrection the first dead one,
    // healing (and resurrection without a dead one) the lowest share of hit points, anything else
    // the fewest hit points (the first among ties). None without targets.
    UniteProperties* ChooseAuto(const UniteProperties& unit, const std::vector<UniteProperties*>& targets);

private:
    std::vector<UniteProperties*> _scratch;  // reused buffer
};
