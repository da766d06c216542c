#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"
#include "units/Races.h"
#include "units/UniteProperties.h"

#include <array>
#include <string>
#include <vector>

class Inventory;
class SceneObject;
class SquadCastle;
class SquadHero;

// A group of units that moves and fights together on a grid of 2 lines x 3 positions,
// line 0 in front: a hero's squad, a castle garrison or a neutral squad. The index (Unites,
// Lines, Hero) is only as current as the last Init. A giant stands in line 0 and also fills the
// line 1 cell behind it, which stays empty in Lines.
//
// Template shape (a squad template under Prefabs/Unites/..., and what a battle fights with):
//   <Object name="Squad"><UniteSquad Race="Human" MaxCountUnites="6"/>
//     <Object name="Knight"><UniteProperties Line="0" Position="1" Hp="120" MaxHp="120" .../>
//       <Object name="Sword"><Attack Damage="25" AttackTypesList="Weapon"/></Object>
//     </Object>
//     <Object template="Prefabs/Unites/Human/Archer" name="Archer"> ...overrides... </Object>
//   </Object>
// Each unit is a child object with UniteProperties (its Line and Position place it); each of its
// attacks a child object of the unit with an Attack component, the main attack first.
class UniteSquad : public Component {
public:
    static constexpr const char* TYPE_NAME = "UniteSquad";
    static constexpr int MAX_COUNT_UNITES_IN_LINE = 3;
    static constexpr int COUNT_LINES = 2;
    static constexpr int MAX_COUNT_UNITES = 6;

    Guid Id;
    Ref<UniteProperties> Hero;  // the squad's hero; kept when a re-index finds no hero
    std::array<std::array<Ref<UniteProperties>, MAX_COUNT_UNITES_IN_LINE>, COUNT_LINES> Lines;
    std::vector<Ref<UniteProperties>> Unites;  // active units in scene order, living and dead
    bool InCastle = false;                     // stationed in a castle (castle defence bonus)
    Races Race = Races::Neutrals;
    int MaxCountUnites = 3;  // position limit of a squad without a hero

    // Rebuilds the index from the active units inside the squad. A later unit on a cell replaces an
    // earlier one in Lines; that one, and a unit outside the grid, stay in Unites with a warning
    // (content file and unit; once per squad, however often it re-indexes), stand nowhere and
    // cannot be targeted in a battle.
    void Init();
    // Init after the given seconds (0: next frame), once destroyed units are gone.
    void Init(double delay);
    // InitBonusEffects(false) of every unit still in the battle.
    void InitBonusEffects();

    // The map hero above the squad (cached), or none.
    SquadHero* DrawPath();
    // The castle above the squad, whose garrison it is, or none.
    SquadCastle* Castle() const;
    // The nearest inventory above the squad (its hero's or its castle's; cached), or none.
    ::Inventory* Inventory();
    // The human player's: through its map hero's player, else through the castle it stands in.
    bool IsMine();

    // Some unit is alive in the sense of UniteProperties::IsAlive(really).
    bool IsAlive(bool really) const;
    // Every unit at full hit points (a dead unit makes it false; an empty squad true).
    bool HasFullHp() const;
    // Hit points above 0 and still in the battle, in Unites order.
    std::vector<UniteProperties*> GetAllAliveUnites() const;
    // Hit points 0 or less, or gone from the battle, in Unites order.
    std::vector<UniteProperties*> GetAllDeadUnites() const;
    // The same, appended to a buffer the caller keeps (no allocation once it has grown).
    void GetAllAliveUnites(std::vector<UniteProperties*>& into) const;
    void GetAllDeadUnites(std::vector<UniteProperties*>& into) const;
    // The first unit of the line (positions 0, 1, 2) with hit points above 0 and still in the
    // battle, or none.
    UniteProperties* FirstAliveInLine(int line) const;
    // Whether the line has such a unit; aliveUnites then holds that one unit, else is empty.
    bool LineHasAliveUnites(int line, std::vector<UniteProperties*>& aliveUnites) const;

    // Experience the winners gain for this squad's dead and departed units.
    int GetExpForKilling() const;
    // Shares points among the living units below the highest level (integer division, squad order;
    // the remainder is lost), each through UniteProperties::SetExperiance(share, iconReverse).
    void SetExperiance(int points, bool iconReverse = false);
    // Undoes and drops every effect carried by the units still in the battle; clears their used shields.
    void ClearGettedAttacks();

    // Whether the unit stands on its own cell of Lines (not outside the grid, not replaced).
    bool StandsInGrid(const UniteProperties& unit) const;
    // Takes every unit of Unites that does not stand in the grid out of the squad: its object is
    // deactivated (kept as it is, not destroyed) and the squad re-indexed at once, so that it takes
    // no part in the battle about to start. Returns how many units went.
    int TakeOutUnitesOffTheGrid();

    // Destroys the unit's object and re-indexes on the next frame.
    void RemoveUnite(UniteProperties* unit);
    // Destroys every unit (their figures go with the battle's presenter); re-indexes 0.1 seconds later.
    void Clear();
    // Hires a copy of the unit template (resource path) into the first free position it fits.
    // Returns the gold left; unchanged and newUnit none when the template is missing, no position
    // fits or the gold does not cover MoneyCostToHireUnite. The position limit is the caller's test.
    int HireUniteForMoney(int money, const std::string& unitTemplatePath, UniteProperties*& newUnit);
    // The first free cell: for a giant line 0 with the cell behind it free too; otherwise line 0
    // then 1, skipping line 1 cells behind a giant. False with position -1 (and line -1 for a
    // soldier, 0 for a giant) when none.
    bool TryGetFreePosition(int& line, int& position, bool forGiant) const;
    std::vector<int> GetFreePositionsInLine(int line, bool forGiant) const;
    // The hero's MaxCountUnites for a squad with a hero (0 when that unit is not flagged IsHero),
    // else the squad's own limit.
    int GetMaxCountUnites();
    // Units (dead ones too) plus giants, which fill two positions.
    int GetCountEmployedPositions() const;

    // The first squad on the object or inside it (inactive ones included); none without.
    static UniteSquad* GetCurrentUniteSquad(const SceneObject* object);

    void Awake() override;
    static void DescribeFields(FieldTable<UniteSquad>& table);

private:
    bool IsGiantAt(int position) const;
    Ref<Component> _drawPathComponent;  // the map hero's component: none once it is gone
    SquadHero* _drawPath = nullptr;
    Ref<::Inventory> _inventory;
    std::vector<std::string> _placementWarnings;  // given already, each once
};
