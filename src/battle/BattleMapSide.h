#pragma once

#include <optional>
#include <string>

class BattleController;
class UniteSquad;

// The map side of a battle the adventure map starts: the players behind the two squads' map
// heroes, the running game's day and grid setting, and what the battle's end does on the map. The
// map makes one for each battle and hands it to BattleController::StartBattle, which keeps it
// until the next battle starts. A battle fought with no map (from the command line, in most tests)
// has none: then no map hero is the human player's, the battle is cleared as soon as it ends,
// and the grid follows the stored setting.
class BattleMapSide {
public:
    virtual ~BattleMapSide() = default;

    // The running game's grid setting; none without a running game.
    virtual std::optional<bool> NeedsGrid() const = 0;
    // The human player switched the grid in battle; the running game keeps it.
    virtual void SetNeedsGrid(bool needsGrid) = 0;
    // The running game's day; 0 without a running game.
    virtual int Day() const = 0;
    // The name a side goes by: its hero's, else its map object's (neutral squad, castle, catacombs),
    // else the squad object's.
    virtual std::string SideName(const UniteSquad& squad) const = 0;
    // The index of the player a side fights for: its map hero's player, else the owner of the castle
    // it garrisons; -1 for none (a neutral squad, catacombs, a castle without owner).
    virtual int SidePlayerIndex(const UniteSquad& /*squad*/) const { return -1; }

    // The squad's map hero belongs to the running game's human player.
    virtual bool IsHumansHero(const UniteSquad& squad) const = 0;
    // The player whose turn it is is a computer player; true without a running game.
    virtual bool IsComputersTurn() const = 0;
    // The squad's map hero belongs to the player whose turn it is.
    virtual bool IsActingPlayers(const UniteSquad& squad) const = 0;
    // The player of the squad's map hero goes on with its turn after a short wait; nothing for a
    // squad without a map hero with a player.
    virtual void ContinueTurn(const UniteSquad& squad) = 0;

    // The squad's map hero is no longer fighting; nothing for a squad without one.
    virtual void LeaveBattle(const UniteSquad& squad) = 0;
    // The battle has ended, once per battle, before its result is shown: the winner's map hero
    // drops its drawn path when humanWon, a beaten hero or neutral squad leaves the map, a castle
    // whose defence is beaten goes to the winner's player. Either squad may be none.
    virtual void BattleEnded(UniteSquad* winner, UniteSquad* looser, bool humanWon) = 0;
    // A line for the result panel from the battle's consequences on the map (BattleEnded), in the
    // player's language; empty for none.
    virtual std::string ResultNote() const { return {}; }
    // The battle has been cleared, once per battle: the map object that started it is told
    // (DeleteBattle) and the map is shown again.
    virtual void BattleCleared(BattleController& battle) = 0;
};
