/*
 * Tells rounds that get somewhere from quiet ones by each unit's lowest hit points.
 */
#include "battle/BattleProgress.h"

void BattleProgress::Start(const std::vector<int>& startHp) {
    _lowestHp = startHp;
    _progress = false;
    _rounds = 0;
    _quietRounds = 0;
}

void BattleProgress::NoteHp(std::size_t index, int hp) {
    if (index >= _lowestHp.size() || hp >= _lowestHp[index]) return;
    // After 10 falls to 6, healing to 9 and dropping to 6 again changes nothing.
    _lowestHp[index] = hp;
    _progress = true;
}

bool BattleProgress::EndRound(int quietLimit, int roundLimit) {
    ++_rounds;
    _quietRounds = _progress ? 0 : _quietRounds + 1;
    _progress = false;
    return _quietRounds >= quietLimit || _rounds >= roundLimit;
}
