#pragma once

#include "map/CastleActions.h"
#include "map/MapItem.h"
#include "platform/ContentTypes.h"
#include "units/SquadCastle.h"

#include <string>
#include <vector>

class BattleController;
class Inventory;
class PlayerController;
class UniteSquad;

// A castle site: an owner (a player or none), its own garrison, at most one garrisoned hero,
// and a flag in the owner's colour. Ownership lists on the player side are kept by
// PlayerController::AddNewMapCastle and RemoveCastle. Castles are where the owner hires units
// and hero squads from its race's hire lists.
class MapCastle : public MapItem, public SquadCastle {
public:
    static constexpr const char* TYPE_NAME = "MapCastle";
    static constexpr float REACH_DISTANCE = 2.0f;            // world units from the garrison point
    static constexpr double OWN_CASTLE_EXECUTE_DELAY = 1.0;  // seconds before a computer owner goes on
    static constexpr int MIN_FREE_PLACES_TO_FILL = 3;        // HireRandomSquad hires into no fewer free places
    static constexpr int MIN_HIRE_LIST_TO_FILL = 2;          // nor from a shorter hire list

    Ref<SceneObject> GarrisonPoint;  // arrival point of heroes; where hired squads appear
    TemplateRef GarrisonPrefab;      // scene-set; no rule reads it
    std::string SpritePath;          // resource path of the castle's picture
    Ref<UniteSquad> HeroUniteSquad;  // squad of the hero garrisoned here, or none
    // The castle's own garrison; when the scene leaves it empty, the first squad on the castle or below.
    Ref<UniteSquad> CastleGarrisonUniteSquad;
    Ref<::Inventory> Inventory;  // the castle's store; when the scene leaves it empty, the inventory on the castle
    Ref<PlayerController> Owner;
    glm::vec3 FlagPosition{0.0f};         // where a race flag stands, relative to the castle
    TemplateRef GatesBattleScenePrefab;   // battle scene when a garrisoned hero defends
    TemplateRef CastleBattleScenePrefab;  // battle scene when the garrison defends
    bool IsCapitalCity = false;           // never foreign for a computer player

    // In the human player's castle list.
    bool IsMine() const override;
    RaceOfUnites* Race() const override;
    // Logged for the human player's castle only.
    void UniteProgressed(UniteProperties& unit, UniteProperties* replacement) override;
    // Where a garrisoned hero stands and hired squads appear: the garrison point, or the castle's
    // own object when the scene sets none.
    SceneObject& GarrisonPlace() const;
    // The owner's race hire lists (resource paths), in list order; empty without an owner or race.
    std::vector<std::string> AvailableUnitesPrefabsToHire() const;
    std::vector<std::string> AvailableHeroesSquadsPrefabsToHire() const;

    // Gives the castle to a player (none: ownerless) and shows that player's flag, replacing any
    // flag shown before. The caller adds the castle to the player's list.
    void SetNewOwner(PlayerController* player);
    // The current owner drops the castle from its list and the flag goes; Owner stays until the
    // next SetNewOwner.
    void RemoveOldOwner();
    // Capture of an undefended castle: false, with no change, without a player or while a
    // garrisoned hero's squad or the garrison has a living unit. Otherwise the player owns the
    // castle and both squads are emptied.
    bool TrySetCastleToWinner(PlayerController* player);

    // Reached within REACH_DISTANCE of the garrison point: a hero of the owner moves in (when no
    // other hero is garrisoned), an undefended castle is taken and the hero moves in, a defended
    // one is attacked.
    bool ReachTo(DrawPath* drawPath, SceneObject* target) override;
    static constexpr const char* HERO_IN_GARRISON_KEY = "{0}: your hero stands in the garrison";
    static constexpr const char* GARRISON_TAKEN_KEY = "{0}: another hero already stands in the garrison";
    // {0} the castle, {1} the hero standing in it.
    static constexpr const char* GARRISON_OCCUPIED_KEY =
        "{0}: {1} stands in the garrison. Trade units and items here; to stand in the castle, lead {1} out first";
    // A hero of the human player arrived at this, its own castle: the message line says whether
    // it now stands in the garrison, and the castle screen opens (or shows the castle again). With
    // another of the player's heroes in the garrison the two meet: the two-heroes screen opens and
    // the message line says how to make room.
    void ShowToHuman(DrawPath& drawPath);
    // The text with its "{0}" replaced by the name.
    static std::string FormatName(const std::string& text, const std::string& name);
    // The hero's squad attacks the defended castle. Returns whether a battle started.
    bool StartAttack(DrawPath* attacker);
    // Starts a battle in which uniteSquad attacks the castle's defender: the garrisoned hero's
    // squad while it has a living unit, else the castle's own garrison; withCamera switches the
    // view to the battle scene. False when no battle started.
    bool CreateBattle(UniteSquad* uniteSquad, bool withCamera);
    void DeleteBattle() override;

    // Hires the hero squad of a template at the garrison point for the price of its hero unit.
    // Returns the money left: unchanged, with newUniteSquad none, when the template has no squad
    // or no hero unit, or the money does not cover the price. The caller stores the money and
    // makes the new squad's hero one of the owner's heroes.
    int HireUniteForMoney(int money, const std::string& uniteSquadPrefab, UniteSquad*& newUniteSquad);
    // Adds one unit of the hire list to a squad standing in the castle, paid by the owner: the
    // first unit into a free front position, else the second non-giant unit into a free back
    // position, each at a drawn free position through CastleActions::HireUnite. The outcome says
    // why nothing was hired (no owner, nothing on the list, no room, no cell, too little gold).
    CastleActions::Outcome HireRandomUnit(UniteSquad* uniteSquad);
    // Fills a squad with at least 3 free places, paid by the owner: a giant or two of the first
    // unit of the list in front, one other non-giant unit behind. Hires the owner cannot pay, or
    // that the squad has no room or cell for, are skipped.
    void HireRandomSquad(UniteSquad* uniteSquad);

    void Awake() override;
    static void DescribeFields(FieldTable<MapCastle>& table);

private:
    // Hires the unit template into the squad at a position drawn from `free` (which loses it),
    // in the given line, through CastleActions::HireUnite; the owner pays. Nothing is drawn for
    // a hire that is refused.
    CastleActions::Outcome HireInto(UniteSquad& squad, const std::string& unitPrefab, int line, std::vector<int>& free);
    // The owner's hire list sorted by kind, each kind in list order; templates that are not
    // units are left out.
    struct HireKinds {
        std::vector<std::string> All;  // the whole hire list
        std::vector<std::string> Giants;
        std::vector<std::string> NonGiants;
        bool FirstIsGiant = false;
    };
    HireKinds SortHireList();

    Ref<BattleController> _battleController;
};
