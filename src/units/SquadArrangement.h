#pragma once

#include <string>

class UniteProperties;
class UniteSquad;

// The rules for rearranging units on the 2 x 3 squad grids of the management screens: a unit
// moves to a cell of its own squad or of another one, and into an occupied cell the two units
// exchange places. Heroes stay in their squad, squads stay within their position limits, and
// giants stand only in the first line with nobody behind them.
//
// Names: M the moved unit, S its squad; the target cell (line, position) of squad D, O the unit
// standing there. F is D's unit in front of a line 1 target, B the unit behind a line 0 target,
// R S's unit behind M, looked at for a line 0 target only.
class SquadArrangement {
public:
    // Why a move is refused, in the order the rules are tried.
    enum class Refusals {
        None,
        HeroToOtherSquad,       // M is a hero leaving its squad
        HeroInOtherSquad,       // no target squad, or O is a hero of another squad
        TargetSquadFull,        // an empty cell of another squad that has no room for M
        ExchangeOverLimit,      // an exchange that takes either squad over its limit
        GiantToSecondLine,      // a giant onto a line 1 cell
        GiantPushesHero,        // a giant would push another squad's hero behind it
        GiantGoesToSecondLine,  // O is a giant and would end in line 1 or before a unit
        GiantWithUniteBehind,   // O is a giant and R would stand behind it
        BehindGiant,            // the target cell is behind a giant
    };

    // The lookup key of the rule's line in the diagnostic log, the developers' own Russian words
    // (the language files give its text); empty for None.
    static const char* RussianText(Refusals refusal);
    // The language key of the text shown to the player; empty for None.
    static const char* TextKey(Refusals refusal);

    // The first rule that refuses moving unite (standing in its squad) to the cell of target, or
    // None. The target cell of the same squad that the unit stands on is no move and is allowed.
    static Refusals Check(UniteProperties& unite, UniteSquad* target, int line, int position);

    // Checks the move and, when allowed, makes it: a giant pushes B behind the cell it leaves, O
    // takes M's cell and squad, M takes the target cell and squad; both squads re-index and the
    // units' last battle positions follow. A refusal writes its line to the diagnostic log, in the
    // player's language (TextLookup), and changes nothing.
    static Refusals Move(UniteProperties& unite, UniteSquad* target, int line, int position);

private:
    static bool IsOnGrid(int line, int position);
    static void PlaceUnite(UniteProperties& unite, UniteSquad& squad, int line, int position);
};
