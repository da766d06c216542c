#pragma once

#include <string>

class DrawPath;
class MapCastle;
class PlayerController;
class UniteProperties;
class UniteSquad;

// The player's actions in a castle, each one checked command: it checks, then acts, and says why
// it refused. The castle screen, the computer player and the tests call these same functions;
// none of them repeats the checks. Gold moves through the paying player's ledger: the money
// operations of the units and the castle take the player's gold and return what is left, and the
// command stores that (PlayerController::ChangeGoldTo). A refusal changes nothing.
class CastleActions {
public:
    // Why an action was refused, or None.
    enum class Refusals {
        None,
        NoSquad,        // no squad to hire into, or the unit stands in none
        NoOwner,        // the castle has no owner to pay
        NothingToHire,  // the owner's hire list offers no unit
        NotAUnit,       // the template is missing or holds no unit
        SquadFull,      // the squad's position limit leaves no room (a giant needs two places)
        NoFreeCell,     // room within the limit, but no free cell fits the unit
        NotEnoughGold,  // the payer's gold does not cover the price
        HeroInCastle,   // a hero's squad already stands in the castle
        NotAHeroSquad,  // the template has no squad, no hero unit or no map hero
        NoPayer,        // nobody pays for a service on the unit
        Fallen,         // healing a dead unit: it needs a resurrection first
        FullHealth,     // healing a unit at full hit points
        NotFallen,      // resurrecting a living unit
        HeroStays,      // a hero cannot be dismissed
    };

    // What an action did or why it refused.
    struct Outcome {
        Refusals Refusal = Refusals::None;
        // The language key of the answer to the player: "{0}" the name, "{1}" the amount.
        std::string TextKey;
        std::string Name;                  // name key of the unit or hero the answer is about
        int Amount = 0;                    // gold paid; for NotEnoughGold the price
        UniteProperties* Unite = nullptr;  // the unit hired
        UniteSquad* Squad = nullptr;       // the hero squad hired
        DrawPath* Hero = nullptr;          // the map hero hired

        // The refusal of a hire as the game writes it to the diagnostic log; empty for every
        // other outcome.
        const char* DiagnosticText = "";

        explicit operator bool() const { return Refusal == Refusals::None; }
        // The answer in the player's language, formatted.
        std::string Text() const;
    };

    // A cell of the squad grid.
    struct Cell {
        int Line = 0;
        int Position = 0;
    };

    static constexpr const char* GARRISON_FULL_TEXT = "Невозможно нанять юнита. В гарнизоне замка кончилось место.";
    static constexpr const char* SQUAD_FULL_TEXT = "Невозможно нанять юнита. В отряде героя кончилось место.";
    static constexpr const char* NO_FREE_CELL_TEXT = "Невозможно нанять юнита. Нет подходящего свободного места.";
    static constexpr const char* UNITE_NO_MONEY_TEXT = "Невозможно нанять юнита. Недостаточно денег.";
    static constexpr const char* HERO_IN_CASTLE_TEXT = "Невозможно нанять героя. В замке уже находится отряд героя.";
    static constexpr const char* HERO_NO_MONEY_TEXT = "Невозможно нанять героя. Недостаточно денег.";

    // Hires a copy of the unit template into the squad standing in the castle (its garrison or
    // the squad of the hero garrisoned there), paid by the castle's owner. Into `cell` when one
    // is given, else into the first free cell that fits (a giant: line 0 with the cell behind it
    // free; no unit behind a giant). Refused, in this order: NotAUnit, SquadFull (employed
    // positions plus the unit's, 2 for a giant, above the squad's limit), NoOwner, NoFreeCell,
    // NotEnoughGold. A unit that costs nothing is hired.
    static Outcome HireUnite(MapCastle& castle, UniteSquad& squad, const std::string& unitePrefab,
                             const Cell* cell = nullptr);
    // The checks of HireUnite alone: what it would answer, with nothing hired or paid.
    static Outcome CheckHireUnite(MapCastle& castle, UniteSquad& squad, const std::string& unitePrefab,
                                  const Cell* cell = nullptr);

    // Hires a hero squad template as a new hero of the castle's owner: the squad appears at the
    // garrison point, its map hero gets the owner, the owner's flag and (for the human player) a
    // place in the fog's lights, keeps its contact sphere off (it belongs to the acting player),
    // stands in the castle and joins the owner's MapHeroes. Refused, in this order: HeroInCastle,
    // NoOwner, NotAHeroSquad, NotEnoughGold; a refusal leaves nothing in the world. A squad that
    // costs nothing is hired. The caller selects the hero or gives it soldiers.
    static Outcome HireHeroSquad(MapCastle& castle, const std::string& uniteSquadPrefab);

    // Heals the unit for the gold of its payer (HealForMoney: as many hit points as the gold
    // covers). Refused: NoPayer, Fallen, FullHealth, NotEnoughGold (not one point affordable).
    static Outcome Heal(UniteProperties& unite);
    // Resurrects the unit for its payer's gold. Refused: NoPayer, NotFallen, NotEnoughGold.
    static Outcome Resurrect(UniteProperties& unite);
    // Dismisses a unit from its squad; its object goes and the squad re-indexes on the next
    // frame. No gold comes back. Refused: HeroStays, NoSquad.
    static Outcome Dismiss(UniteProperties& unite);

    // A refusal with its answer to the player, for callers that refuse before they get to an
    // action (none of whose checks it repeats); name is the unit's name key where one is known.
    static Outcome Refused(Refusals refusal, const std::string& name = "");

    // Who pays for a service on the unit: the player of its squad's map hero, else the owner of
    // the castle the squad stands in; none without either.
    static PlayerController* PayingPlayer(UniteProperties& unite);
};
