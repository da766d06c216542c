#pragma once

#include <optional>

class RaceOfUnites;
class UniteProperties;
class UniteSquad;

// The map hero a squad marches with, as the squad and its items see it (not the squad's hero
// unit, UniteSquad::Hero). The hero on the adventure map implements it; a squad with no map hero
// above it (a castle garrison, a neutral squad, a squad fought from the command line) has none.
class SquadHero {
public:
    // The hero's player is the human player; false for a hero without a player.
    virtual bool IsHumanOwned() const = 0;
    // The gold of the hero's player; none for a hero without a player.
    virtual std::optional<int> PlayerGold() const = 0;
    // Sets the gold of the hero's player; nothing for a hero without a player.
    virtual void SetPlayerGold(int gold) = 0;
    // The race record of the hero's player (its career trees); none for a hero without a player
    // or a player without one.
    virtual RaceOfUnites* Race() const { return nullptr; }
    // The squad's hero unit rose a level outside any career: the hero may learn a skill.
    virtual void HeroLevelledUp(UniteSquad& /*squad*/) {}
    // A unit of the squad rose a level (replacement none) or changed its profession, replaced by
    // `replacement`: the human player hears of it.
    virtual void UniteProgressed(UniteProperties& /*unit*/, UniteProperties* /*replacement*/) {}
    // The full movement allowance goes back to the hero's base allowance (before bonus effects).
    virtual void ResetMaxStrokeRange() {}
    // Raises the full movement allowance by `percent` per cent of the base allowance (negative
    // lowers it).
    virtual void AddMaxStrokeRangePercent(float /*percent*/) {}

protected:
    ~SquadHero() = default;
};
