#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "units/AttackTypes.h"

#include <memory>
#include <string>

class UniteProperties;

// One attack of a unit, or a lasting effect that another unit's attack left on it.
// A unit's own attacks are child objects of the unit's object, each with an Attack component;
// the first is the unit's main attack. The effects a unit carries are detached copies
// (CloneAttack) held in its GettedAttacks; they belong to no scene object.
class Attack : public Component {
public:
    static constexpr const char* TYPE_NAME = "Attack";
    // Highest Damage in content: times the levels a unit may gain it stays within 32 bits.
    static constexpr int DAMAGE_LIMIT = 1000000;

    enum class EffectTypes {
        InstantDamage = 0,
        PeriodicDamage = 1,
        Paralysis = 2,
        Healing = 3,
        Resurrection = 4,
        Buf = 5,
        Debuf = 6,
        LifeDraining = 7,
        DoubleAttack = 8,
        Redemption = 9
    };
    // Which bonus a Buf or Debuf changes: Damage the target's AttackBonusEffectValue,
    // Accuracy its AccuracyBonusEffectValue.
    enum class BufDebufTypes { None = 0, Damage = 1, Accuracy = 2 };
    // Fighting style of the attacker (class icon, figure effects).
    enum class UniteTypes { Warrior = 0, Archer = 1, Mage = 2, Hiller = 3 };

    // What one Execute or PeriodicExecute did, for the battle to show.
    struct Outcome {
        bool Evaded = false;       // the target dodged ("Missing")
        int Damage = 0;            // hit points the target lost
        bool Blocked = false;      // the damage was halved by a block
        int Healed = 0;            // hit points the target regained
        int OwnerHealed = 0;       // hit points the owner drained back
        bool Resurrected = false;  // the target came back with 1 hit point
        bool Applied = false;      // a lasting effect now sits on the target (buff, debuff, paralysis...)
    };

    std::string Name;         // text key
    std::string Description;  // text key
    int Damage = 0;           // damage or healing points; for Buf/Debuf the bonus points added or taken
    AttackTypes AttackTypesList = AttackTypes::Weapon;  // the single damage source
    EffectTypes EffectType = EffectTypes::InstantDamage;
    UniteTypes UniteType = UniteTypes::Warrior;
    int MaxActionTimeInSteps = 1;  // duration of a lasting effect, in the target's turns
    BufDebufTypes BufDebufType = BufDebufTypes::None;
    TemplateRef IconPrefab;  // icon shown on units carrying the effect

    // The owning unit: set explicitly, else the nearest unit above this attack's object (remembered).
    UniteProperties* Owner();
    void SetOwner(UniteProperties* owner);
    UniteProperties* Target() const;
    // Sets the target and restarts the duration.
    void SetTarget(UniteProperties* target);
    void RestartAttack() { _actionTimeInSteps = MaxActionTimeInSteps; }
    int ActionTimeInSteps() const { return _actionTimeInSteps; }
    int OldStat() const { return _oldStat; }

    // A detached copy with every data field but the Description (nothing reads it from a copy), the
    // source's owner and target, and the full duration.
    static std::unique_ptr<Attack> CloneAttack(Attack& attack);
    // Makes this attack such a copy of `attack` (reuses this object; nothing is allocated).
    void CopyFrom(Attack& attack);
    // Makes this detached copy a new copy of `attack` (CloneAttack without the allocation):
    // handles to the effect it was read as none.
    void ReuseAsCopyOf(Attack& attack);
    // Same Name, Damage, AttackTypesList, EffectType, UniteType and BufDebufType.
    bool Equals(const Attack& other) const;
    // Whether Execute is all the effect does (the copy is discarded right after it).
    static bool IsInstant(EffectTypes type);
    // Whether a hit of this kind makes the target's figure flinch.
    static bool IsHarmful(EffectTypes type);

    // The immediate effect on the target. Returns what happened.
    Outcome Execute();
    // The effect at the start of the target's turn; false when it is over and is to be removed.
    bool PeriodicExecute(Outcome& outcome);

    // damage + trunc(float(damage x levels the owner gained above its MinLevel) x 0.1); no owner: damage.
    static int GrownDamage(int damage, const UniteProperties* owner);
    // trunc(float(base) / 100 x bonus): what a bonus in percent adds to base (negative for a malus).
    static int BonusPart(int base, int bonus);

    // Damage + 10 % per level the owner gained, then the owner's attack bonus in percent.
    int GetInstantAttackDamage();
    // Damage + 10 % per level the owner gained; no bonus.
    int GetPeriodicAttackDamage();
    // "base + bonus (total)" when the owner has an attack bonus, else the total.
    std::string GetInstantAttackDamageInfo();
    // Takes trunc(damage / 100 x (100 - defence)) hit points from the target (never below 0) and
    // returns the points lost. Defence in percent.
    int SetTargetDamage(int damage, int defence, bool block);
    // Applies or undoes a Buf/Debuf on the target: the changed bonus's old value is kept and restored.
    void SetBufDebuf(UniteProperties& target);
    void DestroyBufDebuf(UniteProperties& target);

    static void DescribeFields(FieldTable<Attack>& table);

private:
    Ref<UniteProperties> _owner;
    Ref<UniteProperties> _target;
    int _actionTimeInSteps = 0;  // turns left
    int _oldStat = 0;            // the buffed bonus before this effect
    bool _detached = false;      // a copy outside the scene: no object to look the owner up from
};
