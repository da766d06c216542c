/*
 * Sets up a battle between Team1 and Team2, schedules its steps and takes the human player's
 * commands. StartBattle resets the run, builds the turn order, fills the cells and then hands over
 * to ExecuteBattleState, which queues one step at a time. The cached flag _shown picks the path:
 * timed steps in the world when someone watches, otherwise the loop in RunPendingSteps. Commands
 * work by changing the step or the acting unit's state and then calling ExecuteBattleState again,
 * so a command that skips that call would leave the machine standing still.
 */
#include "battle/BattleController.h"

#include "battle/BattlePosition.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "units/Attack.h"
#include "units/SquadCastle.h"
#include "units/SquadHero.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr const char* GRID_SETTING = "NeedsGrid";  // settings store key; "True" or "False"

// ActivateGrid writes "True" or "False" while the default here is "false", so the text is lowered
// before it is compared. Any other text counts as false.
bool StoredGridSetting() {
    std::string value = Settings::GetString(GRID_SETTING, "false");
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value == "true";
}

// The squad's map hero belongs to the human player.
bool IsHumanHero(UniteSquad* squad) {
    SquadHero* hero = squad ? squad->DrawPath() : nullptr;
    return hero && hero->IsHumanOwned();
}
}  // namespace

BattleController::BattleController() {
    _attackTargets.reserve(UniteSquad::MAX_COUNT_UNITES);
    CurrentAvailableTargets.reserve(UniteSquad::MAX_COUNT_UNITES * 2);
}

BattleController::~BattleController() = default;

void BattleController::OnDestroy() { _presenter = nullptr; }

// PlayerSquad counts only when it is one of the two fighting squads, so one left over from another
// battle has no effect. Only one castle is examined: if Team1 has a castle that is not the
// player's, Team2's castle is not looked at.
bool BattleController::HasPlayer() {
    UniteSquad* team1 = Team1.Get();
    UniteSquad* team2 = Team2.Get();
    if (UniteSquad* player = PlayerSquad.Get(); player && (player == team1 || player == team2)) return true;
    if (IsHumanHero(team1) || IsHumanHero(team2)) return true;
    // A castle garrison: Team1's castle, else Team2's (a computer hero attacking the human
    // player's castle is watched).
    SquadCastle* castle = team1 ? team1->Castle() : nullptr;
    if (!castle && team2) castle = team2->Castle();
    return castle && castle->IsMine();
}

// Outside a running battle this only stores the pointer, and StartBattle works out _shown later.
// During a battle _shown is recomputed from the _hasPlayer noted at the start. A timed step
// already queued still fires and carries on in the new mode.
void BattleController::SetPresenter(BattlePresenter* presenter) {
    _presenter = presenter;
    if (BattleState != BattleStates::Battle) return;
    _shown = _presenter && _hasPlayer && !_unseenByChoice;
    // A unit waiting for a command would wait for ever once nobody watches. Going back to
    // GetAvailableTargets gathers its targets again, this time with IsControlledByPlayer false.
    if (!_shown && _waitingForPlayer) {
        _waitingForPlayer = false;
        _currentUniteStepState = UniteStepStates::GetAvailableTargets;
        ExecuteBattleState(0.0);
    }
}

UniteProperties* BattleController::CurrentUnite() const { return _currentUnite.Get(); }
void BattleController::SetCurrentUnite(UniteProperties* unit) { _currentUnite = unit; }
UniteProperties* BattleController::CurrentTarget() const { return _curretTarget.Get(); }

UniteSquad* BattleController::GetUniteTeam(Teams team) const {
    return team == Teams::Team1 ? Team1.Get() : Team2.Get();
}

// The cell's side takes precedence over the unit's own squad, which is used only when the unit has
// no cell.
UniteSquad* BattleController::GetUniteTeam(UniteProperties* unit) const {
    if (!unit) return nullptr;
    if (BattlePosition* cell = unit->LastBattlePosition.Get()) return GetUniteTeam(cell->Team);
    return unit->CurrentUniteSquad();
}

BattlePosition* BattleController::GetBattlePosition(Teams team, int line, int position) const {
    if (line < 0 || line > 1 || position < 0 || position > 2) return nullptr;
    const auto& grid = team == Teams::Team1 ? BattlePositionTeam1 : BattlePositionTeam2;
    return grid[line][position].Get();
}

// Depends on the cached _shown, so the answer changes as soon as SetPresenter or SetAutoBattle
// changes the mode.
bool BattleController::IsControlledByPlayer(UniteProperties* unit) {
    if (!unit || !_shown || _autoBattle || !_playerSteersOldMyTeam) return false;
    UniteSquad* mine = OldMyTeam.Get();
    return mine && unit->CurrentUniteSquad() == mine;
}

void BattleController::CollectCells() {
    SceneObject* root = LastBattleScene.Get();
    if (!root) root = &Object();
    std::vector<BattlePosition*> found = root->GetComponentsInChildren<BattlePosition>(true);
    // Cells made by an earlier battle are children of this object, so this second search finds
    // them and they are not created twice.
    if (found.empty() && root != &Object()) found = Object().GetComponentsInChildren<BattlePosition>(true);
    if (found.empty()) {
        // A battle without a battle scene (simulations, tests): twelve plain cells of our own.
        for (Teams team : {Teams::Team1, Teams::Team2}) {
            for (int line = 0; line < 2; ++line) {
                for (int position = 0; position < 3; ++position) {
                    SceneObject* object = Object().CreateChild("Cell");
                    float side = team == Teams::Team1 ? -1.0f : 1.0f;
                    object->GetTransform().LocalPosition = {side * (2.0f + 2.0f * static_cast<float>(line)), 0.0f,
                                                            2.0f * static_cast<float>(position - 1)};
                    auto* cell = object->AddComponent<BattlePosition>();
                    cell->Team = team;
                    cell->Line = line;
                    cell->Position = position;
                    found.push_back(cell);
                }
            }
        }
    }
    // Both grids are emptied first, since a place without a cell in the new scene would otherwise
    // keep its reference from the last battle.
    _battlePositions.clear();
    for (auto& line : BattlePositionTeam1)
        for (auto& cell : line) cell.Reset();
    for (auto& line : BattlePositionTeam2)
        for (auto& cell : line) cell.Reset();
    for (BattlePosition* cell : found) {
        // A cell remembers the side it was built for; a new battle gives it back.
        if (!cell->NeedsChacheOldTeam) cell->Team = cell->OldTeam;
        // A cell outside the grid still enters this list and is initialised by StartBattle, but
        // GetBattlePosition cannot reach it. The side must be restored before this point because
        // it selects the grid below.
        _battlePositions.emplace_back(cell);
        if (cell->Line < 0 || cell->Line > 1 || cell->Position < 0 || cell->Position > 2) {
            Log::Warning("battle cell \"" + cell->Object().Name + "\" stands at line " + std::to_string(cell->Line) +
                         ", position " + std::to_string(cell->Position) + ", outside the 2 x 3 grid");
            continue;
        }
        auto& grid = cell->Team == Teams::Team1 ? BattlePositionTeam1 : BattlePositionTeam2;
        // If two cells claim the same place, the later one in the search order wins the grid
        // entry.
        grid[cell->Line][cell->Position] = cell;
    }
}

void BattleController::SortSequenceOrder() {
    // Highest initiative first, equals in squad order: an insertion sort of twelve at most, which
    // needs no buffer (a phantom battle allocates as little as it can).
    for (std::size_t i = 1; i < SequenceOrder.size(); ++i) {
        // A copy, not a reference: the shifting below overwrites this slot. Entries must not be
        // null, which StartBattle ensures when it fills the list.
        Ref<UniteProperties> unit = SequenceOrder[i];
        const int initiative = unit->GetInitiative();
        std::size_t j = i;
        // The strict comparison keeps equals in order. Initiatives 50a, 70a, 50b, 70b become 70a,
        // 50a, 50b, 70b and finally 70a, 70b, 50a, 50b; with <= the equal ones would swap.
        for (; j > 0 && SequenceOrder[j - 1]->GetInitiative() < initiative; --j)
            SequenceOrder[j] = SequenceOrder[j - 1];
        SequenceOrder[j] = unit;
    }
}

// A refused start returns before anything changes: the running battle is untouched and FightUnseen
// stays set for the next attempt, but the map side passed in is destroyed with the parameter.
void BattleController::StartBattle(std::unique_ptr<BattleMapSide> mapSide) {
    if (BattleState == BattleStates::Battle) {
        Log::Warning("a battle is already running; the new one is not started");
        return;
    }
    UniteSquad* team1 = Team1.Get();
    UniteSquad* team2 = Team2.Get();
    if (!team1 || !team2 || team1 == team2) {
        Log::Warning("a battle needs two different squads (Team1 and Team2); it is not started");
        return;
    }
    // The run is reset before the choice and the map side are stored, as both belong to the state
    // being started afresh.
    StartRun();
    _unseenByChoice = FightUnseen;
    FightUnseen = false;
    _mapSide = std::move(mapSide);
    // Registering the scene here lets ClearOldBattleObjects destroy it along with the other battle
    // objects.
    if (SceneObject* scene = LastBattleScene.Get()) BattleVisualObjects.emplace_back(scene);

    // A unit that stands on no cell of its squad's grid could act but never be hit: it leaves the
    // squad before the battle (the content check refuses such squads).
    for (UniteSquad* squad : {team1, team2}) {
        squad->TakeOutUnitesOffTheGrid();
        for (const auto& unit : squad->Unites) {
            if (!unit) continue;
            // The dead are listed too, so SequenceOrder is not a list of living units.
            SequenceOrder.push_back(unit);
            if (!unit->IsAlive(true)) FallenBeforeBattle.push_back(unit);
        }
    }

    UniteSquad* player = PlayerSquad.Get();
    if (player && (player == team1 || player == team2))
        OldMyTeam = player;
    else if (team1->IsMine())
        OldMyTeam = team1;
    else if (team2->IsMine())
        OldMyTeam = team2;
    // A squad can be the player's own and still act by itself: that happens when it is not
    // PlayerSquad and its map hero is not human-owned.
    if (UniteSquad* mine = OldMyTeam.Get())
        _playerSteersOldMyTeam = mine == player || !mine->DrawPath() || IsHumanHero(mine);
    _hasPlayer = HasPlayer();
    _shown = _presenter && _hasPlayer && !_unseenByChoice;
    // An empty optional means the map side has no flag of its own, and only then is the stored
    // setting read.
    std::optional<bool> gameGrid = _mapSide ? _mapSide->NeedsGrid() : std::nullopt;
    NeedsGrid = gameGrid ? *gameGrid : StoredGridSetting();

    // Old cell references are dropped before the cells are initialised, so the check below finds
    // only cells of this battle and skips units that got none.
    for (const auto& unit : SequenceOrder) unit->LastBattlePosition.Reset();
    CollectCells();
    for (const auto& cell : _battlePositions) cell->Init(team1, team2);
    for (const auto& unit : SequenceOrder) {
        if (!unit->LastBattlePosition) continue;
        unit->BattleUniteState = UniteProperties::BattleUniteStates::Attack;
        unit->ClearDoubleAttack();
    }
    if (_shown) _presenter->BattleStarted(*this, NeedsGrid);

    // Sorting comes before the two lists below, because _units and the starting hit points follow
    // the turn order index by index.
    SortSequenceOrder();
    std::vector<int> startHp;
    startHp.reserve(SequenceOrder.size());
    _units.reserve(SequenceOrder.size());
    for (const auto& unit : SequenceOrder) {
        _units.push_back(unit.Get());
        startHp.push_back(unit->Hp);
    }
    _progress.Start(startHp);
    // The state must be Battle before the first step is queued, since ExecuteBattleState ignores
    // any other state except End. AdvanceFrontLine supplies the delay of that first step.
    BattleState = BattleStates::Battle;
    ExecuteBattleState(AdvanceFrontLine());
}

void BattleController::ExecuteBattleState(double delay) {
    if (BattleState == BattleStates::End) {
        ClearTargetEffects();
        return;
    }
    if (BattleState != BattleStates::Battle) return;
    if (_shown) {
        // The state is checked again when the timer fires, because the battle may have ended
        // during the delay.
        GetWorld().After(*this, delay, [this] {
            if (BattleState == BattleStates::Battle) ProcessBattleStepOneUnite();
        });
        return;
    }
    // Unshown battles ignore the delay and only mark a step as due. A running loop picks the mark
    // up itself, and _driveScheduled keeps several requests in one frame from queuing several
    // loops.
    _stepPending = true;
    if (_driving || _driveScheduled) return;
    _driveScheduled = true;
    GetWorld().After(*this, 0.0, [this] {
        _driveScheduled = false;
        RunPendingSteps();
    });
}

// A step that asks for the next one only sets _stepPending, so a long battle runs as a loop and
// not as ever deeper recursion. When called directly, the callback already queued later finds
// nothing pending and does no work. Steps of a shown battle sit on timers and are not run here.
void BattleController::RunPendingSteps() {
    if (_driving) return;
    _driving = true;
    while (_stepPending && BattleState == BattleStates::Battle) {
        // Cleared before the step runs, because the step may set it again; clearing it afterwards
        // would lose that request and stop the battle.
        _stepPending = false;
        ProcessBattleStepOneUnite();
    }
    _stepPending = false;
    _driving = false;
}

// The returned reference is the shared CurrentAvailableTargets, which the next call clears.
// CanBeTarget and ChooseAutoTarget read the same list, so they answer for the unit it was last
// filled for.
const std::vector<UniteProperties*>& BattleController::GetAvailableTargets2(UniteSquad*& targetUniteSquad) {
    CurrentAvailableTargets.clear();
    targetUniteSquad = nullptr;
    UniteProperties* unit = _currentUnite.Get();
    if (!unit) return CurrentAvailableTargets;
    targetUniteSquad = _targets.Find(*unit, Team1.Get(), Team2.Get(), CurrentAvailableTargets);
    // Enemy targets need no cell changes, so only a unit acting on its own squad goes on to the
    // loop.
    if (!targetUniteSquad || targetUniteSquad != unit->CurrentUniteSquad()) return CurrentAvailableTargets;
    // The dead of its own squad it may resurrect stand in their cells again.
    for (UniteProperties* target : CurrentAvailableTargets) {
        // Living targets yield null here and are skipped, as are dead ones without a cell.
        BattlePosition* cell = target->IsAlive(false) ? nullptr : target->LastBattlePosition.Get();
        if (!cell) continue;
        cell->CurrentUnite = target;
        cell->SetShown(true);
        if (_shown) _presenter->CellShown(*cell, true);
    }
    return CurrentAvailableTargets;
}

UniteProperties* BattleController::ChooseAutoTarget() {
    UniteProperties* unit = _currentUnite.Get();
    return unit ? _targets.ChooseAuto(*unit, CurrentAvailableTargets) : nullptr;
}

bool BattleController::CanBeTarget(UniteProperties* unit) const {
    return unit && std::find(CurrentAvailableTargets.begin(), CurrentAvailableTargets.end(), unit) !=
                       CurrentAvailableTargets.end();
}

// MouseDowned stops a second choice from replacing the first. The step is left as it is, so the
// machine resumes where it stopped, now with a target.
void BattleController::SetBattlePositionForAction(UniteProperties* unit) {
    if (!_waitingForPlayer || MouseDowned || !CanBeTarget(unit)) return;
    _curretTarget = unit;
    MouseDowned = true;
    _waitingForPlayer = false;
    if (_shown) _presenter->CommandsHidden();
    ExecuteBattleState(0.0);
}

// Shared ending of Pass, Defence and Retreat: it jumps straight to GetUnite, so the waiting unit
// makes no attack. Callers set the unit's state first, while it is still the current one.
void BattleController::EndTurnByCommand() {
    _waitingForPlayer = false;
    if (_shown) _presenter->CommandsHidden();
    ClearTargetEffects();
    _currentUniteStepState = UniteStepStates::GetUnite;
    ExecuteBattleState(0.0);
}

void BattleController::Pass() {
    UniteProperties* unit = _currentUnite.Get();
    if (!_waitingForPlayer || !unit) return;
    if (_shown) _presenter->StatusIconChanged(*unit, BattlePresenter::StatusIcons::Pass, true);
    EndTurnByCommand();
}

void BattleController::Defence() {
    UniteProperties* unit = _currentUnite.Get();
    if (!_waitingForPlayer || !unit) return;
    unit->BattleUniteState = UniteProperties::BattleUniteStates::Defense;
    if (_shown) _presenter->StatusIconChanged(*unit, BattlePresenter::StatusIcons::Block, true);
    EndTurnByCommand();
}

// A refused retreat returns before EndTurnByCommand, so the machine keeps waiting and the player
// can give another command. An accepted one only marks the unit as StepBack and does not take it
// out of the squad here.
void BattleController::Retreat() {
    UniteProperties* unit = _currentUnite.Get();
    if (!_waitingForPlayer || !unit) return;
    UniteSquad* squad = unit->CurrentUniteSquad();
    if ((squad && squad->InCastle) || unit->BattleUniteState == UniteProperties::BattleUniteStates::StepBack ||
        unit->BattleUniteState == UniteProperties::BattleUniteStates::LiveBattle)
        return;
    unit->BattleUniteState = UniteProperties::BattleUniteStates::StepBack;
    if (_shown) {
        _presenter->StatusIconChanged(*unit, BattlePresenter::StatusIcons::Flag, true);
        _presenter->UnitTurnedBack(*unit);
    }
    EndTurnByCommand();
}

// Only a waiting machine switches at once. In the other cases a request flag is left for the step
// code, so the mode does not change in the middle of a unit's action.
void BattleController::AutoBattle() {
    if (BattleState != BattleStates::Battle) return;
    if (_autoBattle) {
        _needsAutoBattleOff = true;
    } else if (_waitingForPlayer) {
        SetAutoBattle();
        ExecuteBattleState(0.0);
    } else {
        _needsAutoBattle = true;
    }
}

// Rewinds the step but does not queue it, so a caller outside the step machine must follow with
// ExecuteBattleState, as AutoBattle does.
void BattleController::SetAutoBattle() {
    _autoBattle = true;
    _waitingForPlayer = false;
    if (_shown) {
        _presenter->AutoBattleChanged(true);
        _presenter->TargetMarkersCleared(_currentUnite.Get(), CurrentAvailableTargets);
    }
    _currentUniteStepState = UniteStepStates::GetAvailableTargets;
}

void BattleController::ActivateGrid() {
    NeedsGrid = !NeedsGrid;
    // A game on the map stores its flag itself; a battle without one keeps the choice here.
    if (_mapSide && _mapSide->NeedsGrid())
        _mapSide->SetNeedsGrid(NeedsGrid);
    else
        Settings::SetString(GRID_SETTING, NeedsGrid ? "True" : "False");
    if (_shown) _presenter->GridChanged(NeedsGrid);
}

void BattleController::ClearOldBattleObjects() {
    for (const auto& ref : BattleVisualObjects) {
        // Objects already destroyed elsewhere resolve to null and are skipped.
        if (SceneObject* object = ref.Get()) {
            object->SetActive(false);
            GetWorld().Destroy(object);
        }
    }
    BattleVisualObjects.clear();
}

// The strings are the names under which fields and actions are registered, separate from the C++
// identifiers, so renaming a member does not require changing its string.
void BattleController::DescribeFields(FieldTable<BattleController>& table) {
    table
        .Enum("BattleSpeedType", &BattleController::BattleSpeedType,
              {{"Instantly", BattleSpeedTypes::Instantly},
               {"Quickly", BattleSpeedTypes::Quickly},
               {"Normally", BattleSpeedTypes::Normally}})
        .Field("Team1", &BattleController::Team1)
        .Field("Team2", &BattleController::Team2)
        .Field("PlayerSquad", &BattleController::PlayerSquad)
        .Field("LastBattleScene", &BattleController::LastBattleScene)
        .Action("Pass", &BattleController::Pass)
        .Action("Defence", &BattleController::Defence)
        .Action("Retreat", &BattleController::Retreat)
        .Action("AutoBattle", &BattleController::AutoBattle)
        .Action("ActivateGrid", &BattleController::ActivateGrid)
        .Action("CloseResult", &BattleController::CloseResult);
}
