/*
 * Applies one battle effect to its target unit and reports what changed in an Outcome. SetTarget
 * comes first, since without a target Execute returns an empty outcome. Execute does the immediate
 * part: a strike, healing, or setting a bonus. Lasting effects then run through PeriodicExecute,
 * which counts down the turns and finally undoes a bonus. Strength comes from Damage, grown by the
 * owner's levels and, except for periodic damage, by its attack bonus. Detached copies carry the
 * owner with them, so both paths work outside the scene.
 */
#include "units/Attack.h"

#include "platform/Random.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "units/UniteProperties.h"

#include <algorithm>
#include <cstdlib>

UniteProperties* Attack::Owner() {
    // A detached copy has no object above it to search, so an unset owner stays none there. On a
    // scene attack the lookup runs again on each call until it finds one.
    if (!_owner && !_detached) _owner = GetComponentInParent<UniteProperties>();
    return _owner.Get();
}

void Attack::SetOwner(UniteProperties* owner) { _owner = owner; }

UniteProperties* Attack::Target() const { return _target.Get(); }

void Attack::SetTarget(UniteProperties* target) {
    _target = target;
    _actionTimeInSteps = MaxActionTimeInSteps;
}

std::unique_ptr<Attack> Attack::CloneAttack(Attack& attack) {
    auto copy = std::make_unique<Attack>();
    copy->CopyFrom(attack);
    return copy;
}

void Attack::CopyFrom(Attack& attack) {
    Name = attack.Name;   // what tells equal effects apart (Equals)
    Description.clear();  // nothing reads it from a copy
    Damage = attack.Damage;
    AttackTypesList = attack.AttackTypesList;
    EffectType = attack.EffectType;
    UniteType = attack.UniteType;
    MaxActionTimeInSteps = attack.MaxActionTimeInSteps;
    BufDebufType = attack.BufDebufType;
    IconPrefab = attack.IconPrefab;
    // Asked through Owner() and not read from _owner, because the source may not have looked its
    // owner up yet and the copy cannot do so later.
    _owner = attack.Owner();
    _target = attack._target;
    _actionTimeInSteps = MaxActionTimeInSteps;
    _oldStat = 0;
    _detached = true;
}

void Attack::ReuseAsCopyOf(Attack& attack) {
    CopyFrom(attack);
    // Without new handles, whoever still refers to the previous effect would see the data of the
    // new one.
    RenewHandle();
}

bool Attack::Equals(const Attack& other) const {
    // Owner, target, duration and turns left are not compared, so the same effect from two
    // different units counts as equal.
    return Name == other.Name && Damage == other.Damage && AttackTypesList == other.AttackTypesList &&
           EffectType == other.EffectType && UniteType == other.UniteType && BufDebufType == other.BufDebufType;
}

bool Attack::IsInstant(EffectTypes type) {
    switch (type) {
        case EffectTypes::InstantDamage:
        case EffectTypes::LifeDraining:
        case EffectTypes::DoubleAttack:
        case EffectTypes::Healing:
        case EffectTypes::Redemption: return true;
        default: return false;
    }
}

// Debuf is not listed: lowering a bonus causes no flinch.
bool Attack::IsHarmful(EffectTypes type) {
    switch (type) {
        case EffectTypes::InstantDamage:
        case EffectTypes::PeriodicDamage:
        case EffectTypes::Paralysis:
        case EffectTypes::LifeDraining:
        case EffectTypes::DoubleAttack: return true;
        default: return false;
    }
}

Attack::Outcome Attack::Execute() {
    Outcome outcome;
    UniteProperties* target = _target.Get();
    if (!target) return outcome;
    // DoubleAttack makes the same single strike here as InstantDamage; PeriodicDamage and
    // Paralysis only report Applied, their work being done in PeriodicExecute.
    switch (EffectType) {
        case EffectTypes::InstantDamage:
        case EffectTypes::LifeDraining:
        case EffectTypes::DoubleAttack: {
            if (Random::Range(0, 100) <= target->GetEvasiveness()) {
                outcome.Evaded = true;
                break;
            }
            int damage = GetInstantAttackDamage();
            bool block = false;
            // A defending target halves the damage without a block roll, so the two never combine
            // and Blocked stays false. The halving comes before the defence percentage and drops
            // fractions: 25 becomes 12.
            if (target->BattleUniteState == UniteProperties::BattleUniteStates::Defense) {
                damage /= 2;
            } else if (target->Block > 0 && Random::Range(0, 100) <= target->Block) {
                damage /= 2;
                block = true;
            }
            outcome.Blocked = block;
            outcome.Damage =
                SetTargetDamage(damage, std::min(target->GetDefence(), UniteProperties::MAX_PERCENT_VALUE), block);
            if (EffectType == EffectTypes::LifeDraining) {
                if (UniteProperties* owner = Owner()) {
                    // A fifth of the points actually lost, not of the strike's strength: 26 lost
                    // give 5, and less when the owner lacks fewer than 5 points.
                    int healed = std::min(owner->MaxHp - owner->Hp, outcome.Damage / 5);
                    owner->Hp += healed;
                    outcome.OwnerHealed = healed;
                }
            }
            break;
        }
        case EffectTypes::Healing:
            if (target->IsAlive(true)) {
                // Healing grows with level and attack bonus like a strike, but stops at MaxHp:
                // with 90 of 100 points, a strength of 25 heals 10.
                int healed = std::min(target->MaxHp - target->Hp, GetInstantAttackDamage());
                target->Hp += healed;
                outcome.Healed = healed;
            }
            break;
        case EffectTypes::Resurrection:
            if (!target->IsAlive(true)) {
                target->Hp = 1;
                outcome.Resurrected = true;
            }
            break;
        case EffectTypes::Buf:
        case EffectTypes::Debuf:
            SetBufDebuf(*target);
            outcome.Applied = true;
            break;
        case EffectTypes::Redemption:
            if (target->IsAlive(true)) {
                target->GettedAttacks.clear();
                // Wait is the state paralysis imposes. With the effects cleared, the unit gets
                // back the state PeriodicExecute saved in WaitBufUniteState.
                if (target->BattleUniteState == UniteProperties::BattleUniteStates::Wait)
                    target->BattleUniteState = target->WaitBufUniteState;
            }
            break;
        case EffectTypes::PeriodicDamage:
        case EffectTypes::Paralysis: outcome.Applied = true; break;
    }
    return outcome;
}

bool Attack::PeriodicExecute(Outcome& outcome) {
    UniteProperties* target = _target.Get();
    // Checked before the countdown, so a duration of 2 acts on two calls and the third one undoes
    // the bonus and reports the end.
    if (_actionTimeInSteps == 0) {
        if (target) DestroyBufDebuf(*target);
        return false;
    }
    --_actionTimeInSteps;
    switch (EffectType) {
        case EffectTypes::InstantDamage:
        case EffectTypes::LifeDraining:
        case EffectTypes::DoubleAttack: return false;
        case EffectTypes::PeriodicDamage:
            // Defence 0 means periodic damage ignores the target's defence; there is no evasion or
            // block roll either.
            if (target) outcome.Damage = SetTargetDamage(GetPeriodicAttackDamage(), 0, false);
            return true;
        case EffectTypes::Paralysis:
            if (target) {
                // A second paralysis in the same turn keeps the state the first one saved;
                // otherwise the unit would return to Wait and never act again.
                if (target->BattleUniteState != UniteProperties::BattleUniteStates::Wait)
                    target->WaitBufUniteState = target->BattleUniteState;
                target->BattleUniteState = UniteProperties::BattleUniteStates::Wait;
            }
            return true;
        // A Buf or Debuf was applied once by Execute; here it only uses up a turn.
        default: return true;
    }
}

int Attack::GrownDamage(int damage, const UniteProperties* owner) {
    int levels = owner ? owner->Level - owner->MinLevel : 0;
    // Damage 25 with 3 levels gained: 75 x 0.1 is 7.5, cut to 7, giving 32.
    return saturating::Add(damage, saturating::Trunc(static_cast<float>(saturating::Mul(damage, levels)) * 0.1f));
}

int Attack::BonusPart(int base, int bonus) {
    return saturating::Trunc(static_cast<float>(base) / 100.0f * static_cast<float>(bonus));
}

int Attack::GetInstantAttackDamage() {
    UniteProperties* owner = Owner();
    int base = GrownDamage(Damage, owner);
    // The bonus is a percentage of the grown damage: 32 with a bonus of 20 adds 6.4, cut to 6,
    // giving 38.
    return saturating::Add(base, BonusPart(base, owner ? owner->AttackBonusEffectValue : 0));
}

int Attack::GetPeriodicAttackDamage() { return GrownDamage(Damage, Owner()); }

std::string Attack::GetInstantAttackDamageInfo() {
    UniteProperties* owner = Owner();
    int bonus = owner ? owner->AttackBonusEffectValue : 0;
    if (bonus == 0) return std::to_string(GetInstantAttackDamage());
    int base = GrownDamage(Damage, owner);
    int part = BonusPart(base, bonus);
    // Yields "32 + 6 (38)", or "32 - 6 (26)" for a bonus of -20. Widened before abs because the
    // lowest int has no positive counterpart.
    return std::to_string(base) + (part < 0 ? " - " : " + ") + std::to_string(std::abs(static_cast<long long>(part))) +
           " (" + std::to_string(GetInstantAttackDamage()) + ")";
}

int Attack::SetTargetDamage(int damage, int defence, bool /*block*/) {
    UniteProperties* target = _target.Get();
    if (!target) return 0;
    // Damage 38 against defence 30 takes 26. The defence is not limited here: above 100 the loss
    // would turn negative and add hit points, so callers must cap it.
    int lost = saturating::Trunc(static_cast<float>(damage) / 100.0f * static_cast<float>(100 - defence));
    int before = target->Hp;
    target->Hp = saturating::Sub(target->Hp, lost);
    if (target->Hp < 0) target->Hp = 0;
    // The real loss, not the computed one: a target with 20 points hit for 26 ends at 0 and 20 is
    // returned.
    return saturating::Sub(before, target->Hp);
}

void Attack::SetBufDebuf(UniteProperties& target) {
    int* stat = nullptr;
    if (BufDebufType == BufDebufTypes::Damage) stat = &target.AttackBonusEffectValue;
    if (BufDebufType == BufDebufTypes::Accuracy) stat = &target.AccuracyBonusEffectValue;
    if (!stat) return;
    // Saved before the change and kept in this object, so the same copy must later undo it; a
    // fresh copy holds 0 and would reset the bonus to that.
    _oldStat = *stat;
    // Buffs of different attacks add up; the sum stops at the ends of the int range.
    *stat = EffectType == EffectTypes::Debuf ? saturating::Sub(*stat, Damage) : saturating::Add(*stat, Damage);
}

void Attack::DestroyBufDebuf(UniteProperties& target) {
    // PeriodicExecute calls this for every kind of effect that runs out. Without the check, one
    // with a BufDebufType set would overwrite the bonus with an _oldStat it never saved.
    if (EffectType != EffectTypes::Buf && EffectType != EffectTypes::Debuf) return;
    if (BufDebufType == BufDebufTypes::Damage) target.AttackBonusEffectValue = _oldStat;
    if (BufDebufType == BufDebufTypes::Accuracy) target.AccuracyBonusEffectValue = _oldStat;
}

// Damage starts at 0 because the direction comes from EffectType: a Debuf of 15 is written as 15
// and subtracted. Owner, target, turns left and the saved bonus are battle state and not
// described.
void Attack::DescribeFields(FieldTable<Attack>& table) {
    table.Field("Name", &Attack::Name)
        .Field("Description", &Attack::Description)
        .Field("Damage", &Attack::Damage, {0, DAMAGE_LIMIT})
        .Enum("AttackTypesList", &Attack::AttackTypesList, attack_types::Labels())
        .Enum("EffectType", &Attack::EffectType,
              {{"InstantDamage", EffectTypes::InstantDamage},
               {"PeriodicDamage", EffectTypes::PeriodicDamage},
               {"Paralysis", EffectTypes::Paralysis},
               {"Healing", EffectTypes::Healing},
               {"Resurrection", EffectTypes::Resurrection},
               {"Buf", EffectTypes::Buf},
               {"Debuf", EffectTypes::Debuf},
               {"LifeDraining", EffectTypes::LifeDraining},
               {"DoubleAttack", EffectTypes::DoubleAttack},
               {"Redemption", EffectTypes::Redemption}})
        .Enum("UniteType", &Attack::UniteType,
              {{"Warrior", UniteTypes::Warrior},
               {"Archer", UniteTypes::Archer},
               {"Mage", UniteTypes::Mage},
               {"Hiller", UniteTypes::Hiller}})
        .Field("MaxActionTimeInSteps", &Attack::MaxActionTimeInSteps, {0, 1000})  // turns
        .Enum("BufDebufType", &Attack::BufDebufType,
              {{"None", BufDebufTypes::None}, {"Damage", BufDebufTypes::Damage}, {"Accuracy", BufDebufTypes::Accuracy}})
        .Field("IconPrefab", &Attack::IconPrefab);
}
