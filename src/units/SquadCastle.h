#pragma once

// The castle a squad stands in as its garrison, as the squad and its battles see it. The castle on
// the adventure map implements it; a squad outside every castle has none.
class SquadCastle {
public:
    // The castle is one of the human player's.
    virtual bool IsMine() const = 0;

protected:
    ~SquadCastle() = default;
};
