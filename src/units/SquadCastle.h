#pragma once

class RaceOfUnites;
class UniteProperties;

// The castle a squad stands in as its garrison, as the squad and its battles see it. The castle on
// the adventure map implements it; a squad outside every castle has none.
class SquadCastle {
public:
    // The castle is one of the human player's.
    virtual bool IsMine() const = 0;
    // The race record of the castle's owner (its career trees); none for an ownerless castle or
    // an owner without one.
    virtual RaceOfUnites* Race() const { return nullptr; }
    // A unit of the garrison rose a level (replacement none) or changed its profession, replaced
    // by `replacement`: the human player hears of it.
    virtual void UniteProgressed(UniteProperties& /*unit*/, UniteProperties* /*replacement*/) {}

protected:
    ~SquadCastle() = default;
};
