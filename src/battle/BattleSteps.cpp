// The battle's step machine: whose turn it is, the five steps of a turn and their transitions,
// the front-line advance and the stalemate limit.
#include "battle/BattleController.h"

#include "battle/BattlePosition.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
using States = UniteProperties::BattleUniteStates;

// The state a paralysed unit returns to; a state that was never saved means Attack.
States AfterWait(const UniteProperties& unit) {
    States saved = unit.WaitBufUniteState;
    // Wait or LiveBattle as the saved state also gives Attack, so the result is never Wait.
    if (saved == States::Defense || saved == States::Attack || saved == States::StepBack) return saved;
    return States::Attack;
}
}  // namespace

// Runs one step and returns. Each handler does its work and then moves the machine on through
// GetNextUniteState, which picks the following step and asks Continue to schedule it. A handler
// that ends the battle returns without doing so, and that is what stops the machine.
void BattleController::ProcessBattleStepOneUnite() {
    switch (_currentUniteStepState) {
        case UniteStepStates::GetUnite: StepGetUnite(); break;
        case UniteStepStates::PreEffectsExecute: StepPreEffects(); break;
        case UniteStepStates::GetAvailableTargets: StepGetAvailableTargets(); break;
        case UniteStepStates::Attack: StepAttack(); break;
        case UniteStepStates::End:
            MouseDowned = false;
            GetNextUniteState();
            break;
    }
}

// A step that needs time leaves it in _nextDelay, and the longer of the two waits counts:
// Continue(0.0) with 1.5 left over waits 1.5. The leftover is then zeroed so that it delays one
// step only. An unshown battle does not wait.
void BattleController::Continue(double delay) {
    ExecuteBattleState(_shown ? std::max(delay, _nextDelay) : 0.0);
    _nextDelay = 0.0;
}

// Not a plain query: it closes the round under way in _progress, so it may be called only once per
// full round.
bool BattleController::CheckStalemate() { return _progress.EndRound(STALEMATE_ROUNDS, MAX_ROUNDS); }

void BattleController::NoteProgress(const UniteProperties& unit) {
    // Hit points only ever fall on the unit an effect acts on, so that unit is all there is to note.
    const auto found = std::find(_units.begin(), _units.end(), &unit);
    // The offset in _units is the index BattleProgress knows the unit by, so the order of _units
    // must not change during a battle. A unit that is not in the list is ignored.
    if (found != _units.end()) _progress.NoteHp(static_cast<std::size_t>(found - _units.begin()), unit.Hp);
}

// Takes every unit of the squad that is still fighting out of the battle alive. The stalemate flag
// is set even without a squad, and ShowBattleEndLog copies it into the result.
void BattleController::Withdraw(UniteSquad* squad) {
    _stalemate = true;
    if (!squad) return;
    for (const auto& ref : squad->Unites) {
        UniteProperties* unit = ref.Get();
        if (!unit || !unit->IsAlive(false)) continue;
        unit->BattleUniteState = States::LiveBattle;
        if (_shown) _presenter->UnitLeftBattle(*unit);
    }
}

// Goes round SequenceOrder from _currentUniteIndex and returns the next unit still in the battle.
// None has two meanings: the battle has just ended, or an after-battle healing pass has no unit to
// act. The caller tells them apart by BattleState.
UniteProperties* BattleController::GetNextUnite() {
    const int count = static_cast<int>(SequenceOrder.size());
    int looked = 0;
    while (!EndBattle) {
        // Each unit is looked at once per call at most, which keeps the loop finite. An empty
        // order also stops here (0 >= 0), before SequenceOrder is indexed.
        if (looked >= count) {
            // Nobody is left in the battle on either side: both sides are out at once.
            EndBattle = true;
            break;
        }
        if (_currentUniteIndex == 0) {
            // A full round has ended once the order comes back to its first unit.
            if (_roundStarted && CheckStalemate()) {
                // The withdrawal has to come first: BattleEnd picks the winner by who is still
                // fighting, and with Team1 out that is Team2.
                Withdraw(Team1.Get());
                BattleEnd();
                return nullptr;
            }
            _roundStarted = true;
        }
        UniteProperties* unit = SequenceOrder[_currentUniteIndex].Get();
        ++looked;
        // The index moves on before the unit is returned, so the next call starts behind it. With
        // three units, index 2 wraps to 0, and the call after that closes the round.
        if (++_currentUniteIndex >= count) _currentUniteIndex = 0;
        if (unit && unit->IsAlive(false)) return unit;
    }

    // The after-battle healing turn: the surviving squad's first healer, when it is wounded.
    bool computedNow = false;
    UniteProperties* healer = nullptr;
    // Only the first call after the fighting counts the healers. With two of them, that call sets
    // 2, lowers it to 1 and returns the first healer; the next lowers it to 0 and returns none;
    // the third ends the battle.
    if (!HealLastTimes) {
        computedNow = true;
        UniteSquad* squad = nullptr;
        // If the surviving squad has full hit points, squad stays none, the count is 0 and the
        // battle ends at once.
        for (UniteSquad* team : {Team1.Get(), Team2.Get()}) {
            if (team && team->IsAlive(false) && !team->HasFullHp()) {
                squad = team;
                break;
            }
        }
        int candidates = 0;
        if (squad) {
            for (const auto& ref : squad->Unites) {
                UniteProperties* unit = ref.Get();
                if (!unit || !unit->IsAlive(false) || !unit->HasAttackOfType(Attack::EffectTypes::Healing)) continue;
                if (!healer) healer = unit;
                ++candidates;
            }
        }
        HealLastTimes = candidates;
    }
    if (*HealLastTimes <= 0) {
        BattleEnd();
        return nullptr;
    }
    --*HealLastTimes;
    return computedNow ? healer : nullptr;
}

void BattleController::StepGetUnite() {
    UniteProperties* unit = GetNextUnite();
    _currentUnite = unit;
    // GetNextUnite may have ended the battle; going on would schedule steps after its end.
    if (BattleState != BattleStates::Battle) return;
    CurrentAvailableTargets.clear();
    _curretTarget.Reset();
    if (unit) {
        ++_unitTurns;
        unit->ClearDoubleAttack();  // a second attack never carries into a new turn
        // StepBack is kept because StepGetAvailableTargets carries out the retreat later in this
        // turn. Any other state except Wait becomes Attack, so a defence lasts until the unit's
        // own next turn.
        if (unit->BattleUniteState != States::StepBack)
            unit->BattleUniteState = unit->BattleUniteState == States::Wait ? AfterWait(*unit) : States::Attack;
        if (_shown) _presenter->UnitTurnStarted(*unit);
    }
    GetNextUniteState();
}

void BattleController::StepPreEffects() {
    UniteProperties* unit = _currentUnite.Get();
    if (unit) {
        // True is handled like a death in ExecuteAttackOnTargets: the front line closes up, and
        // the wait for it goes to the next Continue.
        if (RemoveGettedAttacks(unit)) _nextDelay = AdvanceFrontLine();
        if (_shown) _presenter->EffectsChanged(*unit, 0.1);
    }
    GetNextUniteState();
}

// Entered once per turn, and once more for each second attack, so the targets are always worked
// out from the state after the previous hit.
void BattleController::StepGetAvailableTargets() {
    UniteProperties* unit = _currentUnite.Get();
    CurrentAvailableTargets.clear();
    if (!unit || unit->BattleUniteState == States::LiveBattle) {
        GetNextUniteState();
        return;
    }
    if (unit->BattleUniteState == States::StepBack) {
        // The state changes before the advance, because a cell counts as empty only once its unit
        // is out of the battle.
        unit->BattleUniteState = States::LiveBattle;
        if (_shown) _presenter->UnitLeftBattle(*unit);
        _nextDelay = AdvanceFrontLine();
        ClearTargetEffects();
        GetNextUniteState();
        return;
    }
    // A request to switch off is settled before GetNextUniteState chooses between the player and
    // the automatic choice. It also drops a switch-on that is still pending.
    if (_needsAutoBattleOff) {
        _needsAutoBattleOff = false;
        _autoBattle = false;
        _needsAutoBattle = false;
        if (_shown) _presenter->AutoBattleChanged(false);
    }
    UniteSquad* targetSquad = nullptr;
    GetAvailableTargets2(targetSquad);
    // An empty list alone does not end the battle. While the target squad still fights, the turn
    // goes on, and a unit steered automatically then defends.
    if (!CurrentAvailableTargets.empty()) {
        if (_shown) _presenter->TargetsShown(*unit, CurrentAvailableTargets);
    } else if (!targetSquad || !targetSquad->IsAlive(false)) {
        BattleEnd();
        return;
    }
    GetNextUniteState();
}

void BattleController::StepAttack() {
    _waitingForPlayer = false;
    ClearTargetEffects();
    UniteProperties* unit = _currentUnite.Get();
    UniteProperties* target = _curretTarget.Get();
    if (!unit || !target) {
        // Nothing was attacked, so no second attack is owed either.
        if (unit) unit->ClearDoubleAttack();
        GetNextUniteState();
        return;
    }
    double wait = 0.0;
    // This list is only for the presenter; ExecuteAttackOnTargets builds its own when the hits
    // land.
    if (_shown) {
        _attackTargets.clear();
        if (unit->TargetCount == UniteProperties::TargetCountTypes::All) {
            if (UniteSquad* squad = target->CurrentUniteSquad()) squad->GetAllAliveUnites(_attackTargets);
        } else {
            _attackTargets.push_back(target);
        }
        Attack* main = unit->MainAttack();
        BattlePresenter::AttackAnimations kind = BattlePresenter::AttackAnimations::Melee;
        if (main && main->UniteType == Attack::UniteTypes::Archer) kind = BattlePresenter::AttackAnimations::Arrow;
        if (main && main->UniteType == Attack::UniteTypes::Mage) kind = BattlePresenter::AttackAnimations::Spell;
        if (main && main->UniteType == Attack::UniteTypes::Hiller) kind = BattlePresenter::AttackAnimations::Heal;
        wait = _presenter->AttackPlayed(*unit, *target, _attackTargets, kind);
    }
    if (wait > 0.0) {
        // The machine rests during the wait, as ExecuteAttackOnTargets is what moves it on. The
        // state is checked again because the battle may have ended meanwhile.
        GetWorld().After(*this, wait, [this] {
            if (BattleState == BattleStates::Battle) ExecuteAttackOnTargets();
        });
        return;
    }
    ExecuteAttackOnTargets();
}

void BattleController::ExecuteAttackOnTargets() {
    UniteProperties* unit = _currentUnite.Get();
    UniteProperties* target = _curretTarget.Get();
    bool died = false;
    if (unit && target) {
        if (unit->TargetCount == UniteProperties::TargetCountTypes::All) {
            _attackTargets.clear();
            if (UniteSquad* squad = target->CurrentUniteSquad()) {
                // Against the foreign side only units still fighting are hit. Otherwise the
                // squad's fallen and departed members are passed to ExecuteAttack too.
                bool foreign = unit->TargetType == UniteProperties::TargetTypes::Foreign;
                for (const auto& ref : squad->Unites)
                    if (UniteProperties* each = ref.Get(); each && (!foreign || each->IsAlive(false)))
                        _attackTargets.push_back(each);
            }
            // The |= does not short-circuit, so a death does not spare the targets after it.
            for (UniteProperties* each : _attackTargets) died |= ExecuteAttack(each);
        } else {
            died = ExecuteAttack(target);
        }
    }
    // The line advances once, after all hits, so no unit changes cells in the middle of a mass
    // attack.
    if (died) _nextDelay = AdvanceFrontLine();
    GetNextUniteState();
}

void BattleController::GetNextUniteState() {
    UniteProperties* unit = _currentUnite.Get();
    switch (_currentUniteStepState) {
        case UniteStepStates::GetUnite: _currentUniteStepState = UniteStepStates::PreEffectsExecute; break;
        case UniteStepStates::PreEffectsExecute:
            if (_shown && unit) {
                _presenter->StatusIconChanged(*unit, BattlePresenter::StatusIcons::Pass, false);
                _presenter->StatusIconChanged(*unit, BattlePresenter::StatusIcons::Block, false);
            }
            // StepGetUnite has already replaced an older Wait, so a Wait found here was set since
            // this turn began. It costs the unit the rest of its turn.
            if (unit && unit->IsAlive(false) && unit->BattleUniteState != States::Wait) {
                _currentUniteStepState = UniteStepStates::GetAvailableTargets;
            } else {
                if (_shown && unit && unit->BattleUniteState == States::Wait)
                    _presenter->TargetMarkersCleared(unit, CurrentAvailableTargets);
                _currentUniteStepState = UniteStepStates::End;
            }
            break;
        case UniteStepStates::GetAvailableTargets:
            if (!unit || unit->BattleUniteState == States::LiveBattle) {
                _currentUniteStepState = UniteStepStates::End;
                break;
            }
            // Set before the choice is made, so that whichever way it comes, the next step to run
            // is StepAttack.
            _currentUniteStepState = UniteStepStates::Attack;
            if (IsControlledByPlayer(unit)) {
                // Returning without Continue leaves the machine standing until a command of the
                // player sets it going.
                _waitingForPlayer = true;
                _presenter->WaitingForPlayer(*unit);
                return;
            }
            // Continues the machine itself, hence the return: falling through to the Continue
            // below would schedule the step twice.
            ChooseAutomatically();
            return;
        case UniteStepStates::Attack:
            if (_needsAutoBattle) {
                // The switch takes effect now; the unit that has just acted does not act again.
                _needsAutoBattle = false;
                _autoBattle = true;
                if (_shown) _presenter->AutoBattleChanged(true);
            }
            if (unit && unit->IsDoubleAttack()) {
                // Going back to the targets rather than to the start of the turn keeps the
                // pre-effects from running twice. The cleared tap makes the second attack need a
                // choice of its own.
                _currentUniteStepState = UniteStepStates::GetAvailableTargets;
                MouseDowned = false;
                if (_shown) _presenter->UnitTurnStarted(*unit);
            } else {
                _currentUniteStepState = UniteStepStates::End;
            }
            break;
        case UniteStepStates::End: _currentUniteStepState = UniteStepStates::GetUnite; break;
    }
    Continue(0.0);
}

void BattleController::ChooseAutomatically() {
    UniteProperties* unit = _currentUnite.Get();
    UniteProperties* target = ChooseAutoTarget();
    // Without a target, StepAttack attacks nothing and lets the turn end.
    _curretTarget = target;
    if (!target && unit) {
        unit->BattleUniteState = States::Defense;
        if (_shown) _presenter->StatusIconChanged(*unit, BattlePresenter::StatusIcons::Block, true);
    }
    Continue(0.0);
}

void BattleController::ClearTargetEffects() {
    if (_shown) _presenter->TargetMarkersCleared(_currentUnite.Get(), CurrentAvailableTargets);
}

// Closes the gaps in the front lines and returns the time to wait for it: nothing if no unit
// moved, ADVANCE_WAIT for one pass, twice that if the second pass moved units too. When not shown,
// units may still move, but the wait is 0.
double BattleController::AdvanceFrontLine() {
    if (!_hasPlayer || !VisualMoveToFirstLine()) return 0.0;
    bool again = VisualMoveToFirstLine();
    return _shown ? ADVANCE_WAIT * (again ? 2.0 : 1.0) : 0.0;
}

bool BattleController::VisualMoveToFirstLine() {
    // The empty cells are gathered before anyone moves, so a cell vacated in this pass is filled
    // in the next at the earliest. If a front unit crosses over, its squad-mate behind can step
    // into its old cell in the second pass.
    _emptyCells.clear();
    for (const auto& ref : _battlePositions)
        if (BattlePosition* cell = ref.Get(); cell && cell->IsEmpty()) _emptyCells.push_back(cell);
    bool moved = false;
    auto advanced = [this](UniteProperties* unit) {
        return std::find(_lastPoints.begin(), _lastPoints.end(), unit) != _lastPoints.end();
    };
    for (BattlePosition* cell : _emptyCells) {
        if (cell->Line != 0) continue;
        // OldTeam is used because Team may name the other side after a crossing, while the gap
        // still belongs to the side the cell was built for.
        UniteSquad* own = GetUniteTeam(cell->OldTeam);
        Teams otherTeam = BattleUniteTeamPosition::GetOtherTeam(cell->OldTeam);
        UniteSquad* other = GetUniteTeam(otherTeam);
        if (!own || !other || !own->IsAlive(false) || !other->IsAlive(false)) continue;
        const int p = cell->Position;
        auto fits = [&](UniteProperties* unit) {
            return unit && unit->IsAliveAndNotLiveBattle() && unit->IsCloseFighter() && !advanced(unit);
        };
        UniteProperties* mover = nullptr;
        Teams team = cell->Team;
        bool crossing = false;
        // The cell's own side goes first, with the unit directly behind. If that one is no close
        // fighter, say an archer at position 1, the other side's front unit at position 1 may
        // cross, then its back unit. Crossing also requires someone alive in the own back line.
        if (UniteProperties* back = own->Lines[1][p].Get(); fits(back)) {
            mover = back;
        } else if (own->FirstAliveInLine(1)) {
            if (UniteProperties* front = other->Lines[0][p].Get(); fits(front)) {
                mover = front;
            } else if (UniteProperties* otherBack = other->Lines[1][p].Get(); fits(otherBack)) {
                mover = otherBack;
            }
            team = otherTeam;
            crossing = true;
        }
        if (!mover) continue;
        // Read before SetNewUnit, which takes the unit out of this cell; the presenter needs it as
        // the start of the run.
        BattlePosition* from = mover->LastBattlePosition.Get();
        cell->SetNewUnit(mover, team);
        // Only crossings are recorded: such a unit never advances again in this battle, while one
        // that stepped up on its own side may still cross.
        if (crossing) _lastPoints.push_back(mover);
        if (_shown) {
            _presenter->UnitMoved(*mover, from, *cell);
            if (crossing) _presenter->HitText(*mover, BattlePresenter::HitTexts::StepsForward, 0);
        }
        moved = true;
    }
    return moved;
}
