#pragma once

#include <cstddef>
#include <vector>

// Whether a battle still gets anywhere, counted in full rounds. A round makes progress when a unit
// dies, a unit is resurrected, or a unit's hit points fall below the lowest they have been in this
// battle (at first: its hit points when the battle started). Hit points healed back and lost
// again are no progress, so a side that heals every round against one that cannot be harmed ends
// by the limit instead of fighting on for hours.
class BattleProgress {
public:
    // Starts the count of a battle; startHp holds the hit points of every unit taking part (by
    // an index the caller keeps for the whole battle).
    void Start(const std::vector<int>& startHp);
    // The hit points of unit `index` now: progress when they are below its lowest so far. An
    // index outside the started units is ignored.
    void NoteHp(std::size_t index, int hp);
    void NoteDeath() { _progress = true; }
    void NoteResurrection() { _progress = true; }
    // Ends a full round. True when the battle has had quietLimit rounds in a row without
    // progress, or roundLimit rounds in all.
    bool EndRound(int quietLimit, int roundLimit);

    int Rounds() const { return _rounds; }            // full rounds ended
    int QuietRounds() const { return _quietRounds; }  // rounds in a row without progress
    bool RoundHasProgress() const { return _progress; }

private:
    std::vector<int> _lowestHp;
    bool _progress = false;  // the round under way has made progress
    int _rounds = 0;
    int _quietRounds = 0;
};
