#pragma once

#include "battle/BattleMapSide.h"
#include "battle/BattlePresenter.h"
#include "battle/BattleRun.h"
#include "battle/BattleTargets.h"
#include "battle/Teams.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Attack;
class Camera;
class BattlePosition;
class SceneObject;
class UniteProperties;
class UniteSquad;

// The battle engine of a loaded game: two squads fight on their 2 x 3 grids, units act in
// initiative order, each turn passing through the steps GetUnite, PreEffectsExecute,
// GetAvailableTargets, Attack and End.
//
// Every step runs as a delayed step. While the battle is shown (HasPlayer() and a presenter is
// attached) the steps wait for animations and a unit of the human player's squad stops the
// machine at the Attack step until a command arrives. A battle that is not shown runs the same
// steps back to back, without waits, inside one delayed step, and every unit chooses by itself.
//
// No battle lasts for ever: after STALEMATE_ROUNDS full rounds in a row without progress (no
// unit died, none was resurrected, and no unit's hit points fell below the lowest they had been
// in this battle: BattleProgress), or after MAX_ROUNDS rounds in all, the attacker withdraws as
// by retreat: every Team1 unit still in the battle leaves it, Team2 wins, nobody is destroyed.
//
// When both sides are out at once (the last unit of one side left by retreat and the last of the
// other then died of a lasting effect), the side whose units still have hit points wins; when
// neither has any, the defender (Team2) does.
//
// Automatic combat asked for while another unit acts is switched on when that unit's attack step
// ends; the unit then finishes its turn as usual (a second attack only for a double attack) and
// the next unit of the human player's squad chooses by itself.
//
// Usage by the map (or a test): set Team1 and Team2, then StartBattle(mapSide). Without cells in
// the battle scene (BattlePosition components found in the world), the controller makes twelve
// cells of its own under its object. Everything one battle changes is its BattleRun, started
// afresh by each StartBattle.
class BattleController : public Component, private BattleRun {
public:
    static constexpr const char* TYPE_NAME = "BattleController";
    static constexpr const char* DefaultBattleScenePrefabPath = "Prefabs/BattleScenes/RoadBattleScene1";
    // Full rounds in a row without progress after which the attacker withdraws. Ten rounds leave
    // every lasting effect and shield of the game time to run out.
    static constexpr int STALEMATE_ROUNDS = 10;
    // Rounds after which any battle ends the same way, progress or not (a slow grind, or deaths
    // and resurrections in a loop).
    static constexpr int MAX_ROUNDS = 100;
    static constexpr double ADVANCE_WAIT = 1.0;  // seconds per front-line advance pass, when shown

    enum class BattleSpeedTypes { Instantly = 0, Quickly = 1, Normally = 2 };
    using BattleStates = BattleRun::BattleStates;
    using UniteStepStates = BattleRun::UniteStepStates;

    BattleSpeedTypes BattleSpeedType = BattleSpeedTypes::Normally;  // not read: delays are fixed
    using BattleRun::BattleState;
    Ref<UniteSquad> Team1;  // the attacker
    Ref<UniteSquad> Team2;  // the defender
    using BattleRun::OldMyTeam;
    // A squad the human player steers without a map hero (a battle fought from the command line);
    // none in map battles.
    Ref<UniteSquad> PlayerSquad;
    using BattleRun::SequenceOrder;
    // Cells, [line][position] per side.
    std::array<std::array<Ref<BattlePosition>, 3>, 2> BattlePositionTeam1;
    std::array<std::array<Ref<BattlePosition>, 3>, 2> BattlePositionTeam2;
    using BattleRun::CurrentAvailableTargets;
    using BattleRun::EndBattle;
    using BattleRun::HealLastTimes;
    using BattleRun::MouseDowned;
    Ref<SceneObject> LastBattleScene;  // set by the map side; destroyed with the battle objects
    Ref<Camera> LastBattleCamera;      // the camera inside the battle scene, while the view shows it
    Ref<Camera> LastMainCamera;        // the map camera switched off for the battle
    // One line per ended battle: the day and the names of both sides and of the winner.
    struct BattleRecord {
        int Day = 0;
        std::string Attacker;
        std::string Defender;
        std::string Winner;
        // The players the sides fought for (BattleMapSide::SidePlayerIndex), -1 for none or no winner.
        int AttackerPlayer = -1;
        int DefenderPlayer = -1;
        int WinnerPlayer = -1;
    };
    std::vector<BattleRecord> BattleRecords;
    std::vector<Ref<SceneObject>> BattleVisualObjects;  // everything made for this battle
    // Grid squares shown: the map game's setting, else the stored "NeedsGrid" setting.
    bool NeedsGrid = false;
    // The next StartBattle fights unseen though the human player takes part (the player chose an
    // instant battle): every unit chooses by itself, nothing is shown but the result panel with
    // its loot, whose OK (CloseResult) clears the battle as after a watched one. StartBattle
    // takes it and sets it back to false.
    bool FightUnseen = false;

    // Begins a battle between Team1 and Team2 with the map side of a battle the map started (kept
    // until the next battle), none for a battle with no map; refused while a battle runs.
    void StartBattle(std::unique_ptr<BattleMapSide> mapSide);
    // This battle's map side, or none.
    BattleMapSide* MapSide() const { return _mapSide.get(); }
    // The human player takes part: a squad's map hero belongs to the human player, or Team1 (else
    // Team2) is the garrison of the human player's castle, or PlayerSquad fights.
    bool HasPlayer();
    // Shown: HasPlayer() and a presenter attached.
    bool IsShown() { return _presenter && HasPlayer(); }
    // The running or ended battle is fought unseen at the player's choice (FightUnseen).
    bool IsFoughtUnseen() const { return _unseenByChoice; }
    // Attaches or detaches (none) the presenter, also in the middle of a battle: a battle that loses
    // its presenter goes on unshown, and a unit waiting for the human player then chooses by itself.
    void SetPresenter(BattlePresenter* presenter);
    BattlePresenter* Presenter() const { return _presenter; }

    // Runs the current step after `delay` seconds (0: the next frame) while the battle runs.
    void ExecuteBattleState(double delay);
    // Runs every step that is due now instead of at the next frame (headless simulations and
    // benchmarks); returns when the battle has ended or waits for the human player.
    void RunPendingSteps();

    UniteProperties* CurrentUnite() const;
    // Makes a unit the acting one outside the step machine (tests and benchmarks of targeting and
    // attacks on a started battle).
    void SetCurrentUnite(UniteProperties* unit);
    UniteProperties* CurrentTarget() const;
    UniteStepStates CurrentUniteStepState() const { return _currentUniteStepState; }
    int UnitTurns() const { return _unitTurns; }       // turns taken in this battle
    int Rounds() const { return _progress.Rounds(); }  // full rounds ended in this battle
    bool WasStalemate() const { return _stalemate; }
    // The squad whose side the unit's cell is on; the squad of a team.
    UniteSquad* GetUniteTeam(UniteProperties* unit) const;
    UniteSquad* GetUniteTeam(Teams team) const;
    BattlePosition* GetBattlePosition(Teams team, int line, int position) const;
    // A unit of the human player's squad whose choice the battle waits for.
    bool IsControlledByPlayer(UniteProperties* unit);
    // The machine waits for the human player's choice.
    bool IsWaitingForPlayer() const { return _waitingForPlayer; }
    // The ended battle has handed the map back (its result was confirmed or nobody watched).
    bool IsReturnedToMap() const { return _returnedToMap; }

    // Targets of the current unit (empty when none; BattleTargets::Find); targetUniteSquad is the
    // squad acted on. The dead it may resurrect are put back into their cells.
    const std::vector<UniteProperties*>& GetAvailableTargets2(UniteSquad*& targetUniteSquad);
    bool CanBeTarget(UniteProperties* unit) const;
    // The automatic choice of the current unit among CurrentAvailableTargets
    // (BattleTargets::ChooseAuto); none without targets.
    UniteProperties* ChooseAutoTarget();
    // Applies all attacks of the current unit to one target; true when the target died.
    bool ExecuteAttack(UniteProperties* target);
    // Applies the lasting effects a unit carries at the start of its turn; true when it died.
    bool RemoveGettedAttacks(UniteProperties* unite);
    // A unit has just died.
    void SetUniteDeath(UniteProperties* unit);
    // Steps figures into front cells left empty; true when anything moved.
    bool VisualMoveToFirstLine();

    // Commands of the human player, accepted only while IsWaitingForPlayer() (AutoBattle and
    // ActivateGrid at any time of a battle).
    void SetBattlePositionForAction(UniteProperties* unit);
    void Pass();
    void Defence();
    void Retreat();
    void AutoBattle();
    void SetAutoBattle();
    bool GetAutoBattleState() const { return _autoBattle; }
    // Toggles the grid squares and stores the setting.
    void ActivateGrid();

    // End of the battle: winner, experience, effects cleared, result.
    void BattleEnd();
    // The result panel's OK: clears the battle and lets a computer player go on.
    void CloseResult();
    // Closes the battle and returns to the map.
    void ClearBattle();
    // Hides and destroys everything made for the previous battle.
    void ClearOldBattleObjects();
    // The last battle's result; meaningful once BattleState is End.
    const BattlePresenter::BattleResult& LastResult() const { return _result; }

    BattleController();
    ~BattleController() override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<BattleController>& table);

private:
    // in BattleSteps.cpp
    void ProcessBattleStepOneUnite();
    void GetNextUniteState();
    UniteProperties* GetNextUnite();
    void StepGetUnite();
    void StepPreEffects();
    void StepGetAvailableTargets();
    void StepAttack();
    void ExecuteAttackOnTargets();
    void ChooseAutomatically();
    void EndTurnByCommand();
    void ClearTargetEffects();
    double AdvanceFrontLine();
    bool CheckStalemate();
    // Notes the hit points of the unit an effect has just acted on (BattleProgress).
    void NoteProgress(const UniteProperties& unit);
    void Withdraw(UniteSquad* squad);
    void CollectCells();
    void SortSequenceOrder();
    void Continue(double delay);
    // in BattleEnd.cpp
    void ShowBattleEndLog(UniteSquad* winner, UniteSquad* looser);
    bool IsHumansHero(UniteSquad* squad) const;
    // A computer player acts, or no game runs: a battle without the human player is cleared at once.
    bool IsComputersTurn() const;
    void LeaveBattle(UniteSquad* squad);
    void RecordBattle(UniteSquad* winner);

    // Lasts across battles: the presenter, the cells, the drive loop and reused buffers.
    BattlePresenter* _presenter = nullptr;
    std::vector<Ref<BattlePosition>> _battlePositions;  // every cell, in scene order
    BattleTargets _targets;                             // the targeting rules and their buffer
    std::vector<UniteProperties*> _attackTargets;       // reused buffer of a mass attack
    bool _driving = false;                              // the drive loop runs
    bool _driveScheduled = false;                       // the drive loop starts next frame
    std::vector<BattlePosition*> _emptyCells;           // reused buffer of the front-line advance
    std::vector<Attack*> _expired;                      // reused buffer of the turn-start effects
};
