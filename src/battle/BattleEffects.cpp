// Attack resolution: the hit roll, shields and immunities, the copies every attack leaves on
// its target, the lasting effects at the start of a unit's turn, and deaths.
#include "battle/BattleController.h"

#include "battle/BattlePosition.h"
#include "platform/Random.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
using HitTexts = BattlePresenter::HitTexts;

void ShowOutcome(BattlePresenter& presenter, UniteProperties& target, Attack& attack, const Attack::Outcome& outcome) {
    if (outcome.Evaded) presenter.HitText(target, HitTexts::Missing, 0);
    if (outcome.Damage > 0) {
        presenter.HitText(target, outcome.Blocked ? HitTexts::BlockedDamage : HitTexts::Damage, outcome.Damage);
        presenter.HpChanged(target);
    }
    if (outcome.Healed > 0) {
        presenter.HitText(target, HitTexts::Healing, outcome.Healed);
        presenter.HpChanged(target);
    }
    if (outcome.OwnerHealed > 0) {
        if (UniteProperties* owner = attack.Owner()) {
            presenter.HitText(*owner, HitTexts::Healing, outcome.OwnerHealed);
            presenter.HpChanged(*owner);
        }
    }
    if (outcome.Resurrected) {
        presenter.HitText(target, HitTexts::Resurrection, 1);
        presenter.UnitResurrected(target);
        presenter.HpChanged(target);
    }
    if (outcome.Applied) presenter.HitText(target, HitTexts::EffectApplied, 0);
}
}  // namespace

bool BattleController::ExecuteAttack(UniteProperties* target) {
    UniteProperties* unit = _currentUnite.Get();
    if (!target || !unit) return false;
    if (unit->HasAttackOfType(Attack::EffectTypes::DoubleAttack)) unit->SetDoubleAttack();
    // An accuracy of a hits on draws 0..a: a chance of (a + 1) percent.
    if (Random::Range(0, 100) > unit->GetAccuracy()) {
        if (_shown) _presenter->HitText(*unit, HitTexts::Fail, 0);
        return false;
    }
    bool died = false;
    for (const auto& ref : unit->Attacks) {
        Attack* attack = ref.Get();
        if (!attack) continue;
        AttackTypes type = attack->AttackTypesList;
        if (target->HasShield(type) && !target->IsUsedShield(type)) {
            target->AddUsedShield(type);
            if (_shown) _presenter->HitText(*target, HitTexts::Shield, 0);
            continue;
        }
        if (target->HasImmunity(type)) {
            if (_shown) _presenter->HitText(*target, HitTexts::Immunity, 0);
            continue;
        }
        attack->SetTarget(target);
        const bool wasAlive = target->IsAlive(false);  // a mass blessing also touches the dead
        // An effect that acts once acts straight from the attack (a copy would read the same
        // fields and be dropped at once); a lasting one stays on the target as a copy.
        Attack& effect = Attack::IsInstant(attack->EffectType) ? *attack : target->ReceiveEffect(*attack);
        Attack::Outcome outcome = effect.Execute();
        NoteProgress(*target);
        if (outcome.Resurrected) {
            _progress.NoteResurrection();
            if (BattlePosition* cell = target->LastBattlePosition.Get())
                cell->SetNewUnit(target, target->LastBattleTeam);
        }
        if (_shown) ShowOutcome(*_presenter, *target, *attack, outcome);
        if (!target->IsAlive(false)) {
            if (!wasAlive) continue;
            SetUniteDeath(target);
            died = true;
            break;
        }
        if (_shown && Attack::IsHarmful(attack->EffectType)) _presenter->HitReaction(*target);
    }
    if (_shown) _presenter->EffectsChanged(*target, 0.0);
    return died;
}

bool BattleController::RemoveGettedAttacks(UniteProperties* unite) {
    if (!unite) return false;
    _expired.clear();
    bool died = false;
    // Effects act in the order they were received; a death ends the loop (and drops them all).
    for (std::size_t i = 0; i < unite->GettedAttacks.size(); ++i) {
        Attack* effect = unite->GettedAttacks[i].get();
        if (!effect) continue;
        Attack::Outcome outcome;
        const bool acted = effect->PeriodicExecute(outcome);
        NoteProgress(*unite);
        if (!acted) {
            _expired.push_back(effect);
            continue;
        }
        if (_shown && outcome.Damage > 0) {
            _presenter->HitText(*unite, HitTexts::Damage, outcome.Damage);
            _presenter->HpChanged(*unite);
        }
        if (!unite->IsAlive(false)) {
            SetUniteDeath(unite);
            died = true;
            break;
        }
    }
    if (!died && !_expired.empty()) {
        auto& list = unite->GettedAttacks;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const std::unique_ptr<Attack>& effect) {
                                      return !effect || std::find(_expired.begin(), _expired.end(), effect.get()) !=
                                                            _expired.end();
                                  }),
                   list.end());
    }
    _expired.clear();
    return died;
}

void BattleController::SetUniteDeath(UniteProperties* unit) {
    if (!unit) return;
    if (_shown) {
        _presenter->UnitDied(*unit);
        _presenter->StatusIconChanged(*unit, BattlePresenter::StatusIcons::Pass, false);
    }
    if (BattlePosition* cell = unit->LastBattlePosition.Get()) {
        cell->SetShown(false);
        if (_shown) _presenter->CellShown(*cell, false);
    }
    _progress.NoteDeath();
    UniteSquad* side = GetUniteTeam(unit);
    if (!side || !side->IsAlive(false)) EndBattle = true;
    // Effects of the dead go without undoing their stat changes.
    unit->GettedAttacks.clear();
}
