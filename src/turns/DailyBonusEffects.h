#pragma once

#include <string>

class Component;
class UniteSquad;

// The day change of one squad's bonus effects: every living unit drops its one-day effects at
// once, and UniteProperties::INIT_BONUS_EFFECTS_DELAY seconds later (when the dropped effects are
// gone) recomputes its bonuses with the day's healing. Healing is written to the debug log and, for the human
// player's squads, to the message log.
class DailyBonusEffects {
public:
    // owner: the component the delayed recomputation belongs to (the player, the game); who: the
    // squad's name in the messages (a hero's or a castle's name, a text key); garrison: the squad is
    // a castle's own garrison.
    static void Renew(UniteSquad& squad, bool nextDay, const Component& owner, const std::string& who, bool garrison);
};
