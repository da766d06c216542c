#pragma once

#include "battle/BattleMapSide.h"
#include "platform/Ref.h"

class MapItem;

// The map side of one battle started from the adventure map: the heroes' players and the running
// game (MainController) answer for the battle, and the battle's end acts on the map (MapBattle).
class MapBattleSide : public BattleMapSide {
public:
    static constexpr double CONTINUE_TURN_DELAY = 0.01;  // seconds before a computer player goes on

    // `startedBy`: the map object that started the battle, told by DeleteBattle when the battle is
    // cleared; none for a battle fought on the map without one (the map then stays as it is).
    explicit MapBattleSide(MapItem* startedBy);

    std::optional<bool> NeedsGrid() const override;
    void SetNeedsGrid(bool needsGrid) override;
    int Day() const override;
    std::string SideName(const UniteSquad& squad) const override;
    int SidePlayerIndex(const UniteSquad& squad) const override;
    bool IsHumansHero(const UniteSquad& squad) const override;
    bool IsComputersTurn() const override;
    bool IsActingPlayers(const UniteSquad& squad) const override;
    void ContinueTurn(const UniteSquad& squad) override;
    void LeaveBattle(const UniteSquad& squad) override;
    void BattleEnded(UniteSquad* winner, UniteSquad* looser, bool humanWon) override;
    void BattleCleared(BattleController& battle) override;
    std::string ResultNote() const override { return _resultNote; }

private:
    std::string _resultNote;
    Ref<MapItem> _startedBy;
    bool _startedOnMap = false;  // a map object started the battle (it may be gone when the battle is cleared)
};
