#pragma once

#include "battle/BattleMapSide.h"
#include "battle/BattlePresenter.h"
#include "battle/BattleProgress.h"
#include "platform/Ref.h"

#include <memory>
#include <optional>
#include <vector>

class UniteProperties;
class UniteSquad;

// What one battle changes, from its StartBattle to the next one. BattleController starts every
// battle from a fresh BattleRun, so nothing of the battle before carries over: a field that lives
// as long as one battle belongs here, with the value a battle starts from.
class BattleRun {
public:
    enum class BattleStates { Start = 0, Battle = 1, End = 2 };
    enum class UniteStepStates { GetUnite = 0, PreEffectsExecute = 1, GetAvailableTargets = 2, Attack = 3, End = 4 };

    BattleStates BattleState = BattleStates::Start;
    Ref<UniteSquad> OldMyTeam;                              // the human player's squad in this battle, or none
    std::vector<Ref<UniteProperties>> SequenceOrder;        // turn order, fixed at the start
    std::vector<Ref<UniteProperties>> FallenBeforeBattle;   // dead when it began: no loss of this battle
    std::vector<UniteProperties*> CurrentAvailableTargets;  // empty when the unit has none
    bool MouseDowned = false;                               // a target was tapped in this step
    bool EndBattle = false;                                 // a squad lost its last unit in the battle
    std::optional<int> HealLastTimes;                       // the after-battle healing turn's countdown

protected:
    // Starts afresh as a new BattleRun would, keeping the lists' buffers (no allocation for the
    // thousands of phantom battles a computer turn may fight).
    void StartRun() {
        BattleRun fresh;
        KeepBuffers(fresh);
        *this = std::move(fresh);
    }

    std::unique_ptr<BattleMapSide> _mapSide;  // none: a battle with no map
    bool _returnedToMap = false;              // the map side was told that the battle is cleared
    int _currentUniteIndex = 0;
    Ref<UniteProperties> _currentUnite;
    UniteStepStates _currentUniteStepState = UniteStepStates::GetUnite;
    Ref<UniteProperties> _curretTarget;
    std::vector<UniteProperties*> _lastPoints;  // units that advanced into the other side's cells
    bool _autoBattle = false;
    bool _needsAutoBattle = false;
    bool _needsAutoBattleOff = false;
    bool _waitingForPlayer = false;
    bool _stepPending = false;            // a step waits to run (not shown: run by the drive loop)
    bool _hasPlayer = false;              // HasPlayer() at the battle's start
    bool _shown = false;                  // IsShown() at the battle's start
    bool _unseenByChoice = false;         // FightUnseen at the battle's start
    bool _playerSteersOldMyTeam = false;  // OldMyTeam has no map hero or the human player's
    double _nextDelay = 0.0;              // wait before the next step (shown battles only)
    bool _stalemate = false;
    bool _roundStarted = false;  // the first round has begun
    int _unitTurns = 0;
    BattleProgress _progress;  // rounds and their progress; units by their index in _units
    // SequenceOrder's units as they stood at the start, resolved once (the progress rule's index).
    std::vector<const UniteProperties*> _units;
    BattlePresenter::BattleResult _result;

private:
    // Hands this run's list buffers, emptied, to the fresh run.
    void KeepBuffers(BattleRun& fresh) {
        auto keep = [](auto& from, auto& to) {
            from.clear();
            to = std::move(from);
        };
        keep(SequenceOrder, fresh.SequenceOrder);
        keep(CurrentAvailableTargets, fresh.CurrentAvailableTargets);
        keep(_lastPoints, fresh._lastPoints);
        keep(_units, fresh._units);
        fresh._progress = std::move(_progress);  // StartBattle starts its count afresh
    }
};
