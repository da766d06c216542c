#pragma once

#include <string>

class UniteSquad;

// The day change of one squad's bonus effects: every living unit drops its one-day effects and
// recomputes its bonuses without them, with the night's healing, in the same call, so every day
// change heals exactly once whatever comes after it. Healing is written to the debug log and, for
// the human player's squads, to the message log.
class DailyBonusEffects {
public:
    // who: the squad's name in the messages (a hero's or a castle's name, a text key); garrison: the
    // squad is a castle's own garrison.
    static void Renew(UniteSquad& squad, bool nextDay, const std::string& who, bool garrison);
};
