/*
 * Works out a unit's battle figures and prices from its base fields, level and bonus values, and
 * carries its experience, levels and change of profession. The bonus values are shared state:
 * InitBonusEffects sets them back and adds up the effects of worn items, squad and unit, and the
 * getters read what it last left. Experience goes through SetExperiance, which asks the career
 * stage whether the unit may rise and raises it. When a next profession is learned, ModifyUnite
 * puts a new unit in this one's place and passes on the points left over.
 */
#include "units/UniteProperties.h"

#include "battle/BattlePosition.h"
#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"
#include "units/SquadCastle.h"
#include "units/SquadHero.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The fraction is cut off: 57 gives 5, and 9 gives 0.
int TruncTenth(int value) { return saturating::Trunc(static_cast<float>(value) * 0.1f); }
// PlusInfo(30, 10, 40) gives "30 + 10 (40)". The total is passed in, not added up here, because a
// capped figure can be smaller than the sum.
std::string PlusInfo(int base, int bonus, int total) {
    return std::to_string(base) + " + " + std::to_string(bonus) + " (" + std::to_string(total) + ")";
}
}  // namespace

const std::map<Races, std::vector<std::string>> UniteProperties::RandomNamesForHeroes = {
    {Races::Human,
     {"Richard", "Roland", "Galahad", "Thomas", "Arthur", "Harold", "Leonard", "Kendrick", "Percival", "Bernard"}},
    {Races::Horde, {"Urul", "Ushnar", "Rogdul", "Agronak", "Targot", "Graklak", "Mugdul", "Gorgo", "Dugrot", "Gard"}},
    {Races::Unholy,
     {"Blake", "Amari", "Aspen", "Hayden", "Kai", "Lake", "Selgerren", "Mattelgar", "Fairjarus", "Anogs", "Carderon",
      "Kerriott", "Vitanes"}},
};

std::string UniteProperties::GetNewRandomNameForUnite(Races race) {
    auto found = RandomNamesForHeroes.find(race);
    // Races without a list of their own use the Human names. The result of this second search is
    // not tested, so the Human entry must stay in the map, and no list may be empty.
    if (found == RandomNamesForHeroes.end()) found = RandomNamesForHeroes.find(Races::Human);
    const auto& names = found->second;
    return names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))];
}

// The bonus is reckoned on the damage already grown with the unit, not on the attack's written
// damage. GetAttackInfo shows the same two parts.
int UniteProperties::GetAttack() {
    int grown = MainAttackGrownDamage();
    return saturating::Add(grown, ::Attack::BonusPart(grown, AttackBonusEffectValue));
}

int UniteProperties::MainAttackGrownDamage() const {
    ::Attack* main = MainAttack();
    // A unit without an attack counts as having damage 0.
    return ::Attack::GrownDamage(main ? main->Damage : 0, this);
}

// A squad in a castle adds CASTLE_DEFENCE_BONUS. The cap works at the top only, so a defence below
// zero passes through.
int UniteProperties::GetDefence() {
    UniteSquad* squad = CurrentUniteSquad();
    int castle = squad && squad->InCastle ? CASTLE_DEFENCE_BONUS : 0;
    return std::min(Defense + DefenceBonusEffectValue + castle, MAX_PERCENT_VALUE);
}

int UniteProperties::GetEvasiveness() const {
    return std::min(Evasiveness + EvasivenessBonusEffectValue, MAX_PERCENT_VALUE);
}

// Adds three points for each level above MinLevel: Accuracy 70 with a bonus of 5, at Level 4 with
// MinLevel 2, gives 70 + 5 + 6 = 81, if the cap allows it.
int UniteProperties::GetAccuracy() const {
    // The accuracy bonus grows with every buff the unit carries.
    return std::min(saturating::Add(saturating::Add(Accuracy, AccuracyBonusEffectValue), 3 * (Level - MinLevel)),
                    MAX_PERCENT_VALUE);
}

int UniteProperties::GetInitiative() const {
    return std::min(Initiative + InitiativeBonusEffectValue, MAX_PERCENT_VALUE);
}

// Each level after the first adds a tenth of the base value: 50 at level 3 gives 50 + 100 / 10 =
// 60, and at level 1 it stays 50.
int UniteProperties::GetExpForKilling() const {
    return saturating::Add(ExperienceForKilling, TruncTenth(saturating::Mul(ExperienceForKilling, Level - 1)));
}

// The step grows evenly with each level above MinLevel: with NextExperience 100 and MinLevel 1,
// level 1 needs 100, level 2 needs 200 and level 3 needs 300.
int UniteProperties::GetExperianceForNextLevel() const {
    return saturating::Add(NextExperience, saturating::Mul(NextExperience, Level - MinLevel));
}

// The bonus is a percentage of MaxHp: 150 with a bonus of 10 heals 15, but only 8 when 8 points
// are missing. A share below one point, a bonus of zero included, still gives 1, so the caller has
// to rule out a unit at full health, as HealByDay does.
int UniteProperties::GetHpByDay() const {
    double heal = static_cast<double>(MaxHp) / 100.0 * HealByDayBonusEffectValue;
    int missing = MaxHp - Hp;
    if (heal > missing) return missing;
    if (heal < 1) return 1;
    return static_cast<int>(heal);
}

int UniteProperties::GetMaxCountUnites() {
    if (!IsHero) return 0;
    // Reckons all bonus values anew, so that Commander effects gained or lost since the last time
    // count. Passing false keeps this question from healing the unit. A caller should expect the
    // other bonus values and the map hero's movement allowance to be set again too.
    InitBonusEffects(false);
    return MaxCountUnites;
}

std::string UniteProperties::GetAttackInfo() {
    if (AttackBonusEffectValue == 0) return std::to_string(GetAttack());
    int grown = MainAttackGrownDamage();
    std::string text = PlusInfo(grown, ::Attack::BonusPart(grown, AttackBonusEffectValue), GetAttack());
    ::Attack* main = MainAttack();
    if (main && main->EffectType == ::Attack::EffectTypes::DoubleAttack) text = text + " / " + text;
    return text;
}

// The castle's share is shown as part of the bonus, so a garrison unit gets the long form even
// without any effect on it.
std::string UniteProperties::GetDefenceInfo() {
    UniteSquad* squad = CurrentUniteSquad();
    bool inCastle = squad && squad->InCastle;
    if (DefenceBonusEffectValue == 0 && !inCastle) return std::to_string(GetDefence());
    return PlusInfo(Defense, DefenceBonusEffectValue + (inCastle ? CASTLE_DEFENCE_BONUS : 0), GetDefence());
}

std::string UniteProperties::GetEvasivenessInfo() const {
    if (EvasivenessBonusEffectValue == 0) return std::to_string(std::min(Evasiveness, MAX_PERCENT_VALUE));
    return PlusInfo(Evasiveness, EvasivenessBonusEffectValue, GetEvasiveness());
}

std::string UniteProperties::GetAccuracyInfo() const {
    if (AccuracyBonusEffectValue == 0)
        return std::to_string(std::min(Accuracy + 3 * (Level - MinLevel), MAX_PERCENT_VALUE));
    // The level's share appears in the total alone: Accuracy 70, a bonus of 5 and two levels above
    // MinLevel read "70 + 5 (81)". The sign is written separately from the amount, and the amount
    // is widened first because the lowest int has no positive counterpart in 32 bits.
    return std::to_string(Accuracy) + (AccuracyBonusEffectValue < 0 ? " - " : " + ") +
           std::to_string(std::abs(static_cast<long long>(AccuracyBonusEffectValue))) + " (" +
           std::to_string(GetAccuracy()) + ")";
}

std::string UniteProperties::GetInitiativeInfo() const {
    if (InitiativeBonusEffectValue == 0) return std::to_string(std::min(Initiative, MAX_PERCENT_VALUE));
    return PlusInfo(Initiative, InitiativeBonusEffectValue, GetInitiative());
}

// Comes to Level times MaxHp: level 3 with 120 gives 360. The leading 2LL makes the whole product
// 64-bit before it is clamped to int.
int UniteProperties::GetMoneyCostForResurrection() const { return saturating::Clamp(2LL * Level * MaxHp / 2); }

// Returns the money left over. At a price of 10 with 5 points missing, 25 gold heals 2 points and
// leaves 5, while 80 gold heals all 5 and leaves 30. A dead unit costs nothing and stays dead;
// ResurrectForMoney has to come first.
int UniteProperties::HealForMoney(int money) {
    if (Hp <= 0) return money;
    int price = GetMoneyCostForHealingOnePoint();
    // A price of zero buys no points, which also avoids dividing by zero.
    int affordable = price == 0 ? 0 : money / price;
    int missing = MaxHp - Hp;
    if (affordable < missing) {
        Hp += affordable;
        return money - price * affordable;
    }
    Hp = MaxHp;
    return money - missing * price;
}

// Gives a single hit point; the rest is a matter for HealForMoney. The money comes back unchanged
// when the unit lives or the price cannot be met.
int UniteProperties::ResurrectForMoney(int money) {
    int price = GetMoneyCostForResurrection();
    if (Hp > 0 || money < price) return money;
    Hp = 1;
    return money - price;
}

// With really set, hit points alone decide. Otherwise a unit in the LiveBattle state does not
// count as alive, even with hit points left.
bool UniteProperties::IsAlive(bool really) const {
    if (really) return Hp > 0;
    return Hp > 0 && BattleUniteState != BattleUniteStates::LiveBattle;
}

// Stricter than IsAlive(false): a unit in StepBack is left out as well.
bool UniteProperties::IsAliveAndNotLiveBattle() const {
    return Hp > 0 && BattleUniteState != BattleUniteStates::StepBack &&
           BattleUniteState != BattleUniteStates::LiveBattle;
}

// Used shields are a list apart from Shield, so HasShield alone does not tell whether the shield
// has been used already.
bool UniteProperties::IsUsedShield(AttackTypes type) const {
    return std::find(_usedShields.begin(), _usedShields.end(), type) != _usedShields.end();
}

bool UniteProperties::HasShield(AttackTypes type) const {
    return std::find(Shield.begin(), Shield.end(), type) != Shield.end();
}

bool UniteProperties::HasImmunity(AttackTypes type) const {
    return std::find(Immunity.begin(), Immunity.end(), type) != Immunity.end();
}

::Attack& UniteProperties::GetAttack(std::unique_ptr<::Attack> newAttack) {
    // Takes ownership of newAttack, which must not be null. An equal attack already carried is
    // taken out and its effect on the unit undone before the new one goes in, so the same effect
    // does not pile up. The returned reference holds only while the attack stays in GettedAttacks.
    for (auto it = GettedAttacks.begin(); it != GettedAttacks.end(); ++it) {
        if (*it && (*it)->Equals(*newAttack)) {
            std::unique_ptr<::Attack> old = std::move(*it);
            GettedAttacks.erase(it);
            old->DestroyBufDebuf(*this);
            break;
        }
    }
    GettedAttacks.push_back(std::move(newAttack));
    return *GettedAttacks.back();
}

::Attack& UniteProperties::ReceiveEffect(::Attack& attack) {
    // Does the same for an attack the caller keeps: the unit carries a copy. An equal attack found
    // here is used again for that copy in place of a new clone, and moves to the end of the list
    // as a newly received one would.
    for (auto it = GettedAttacks.begin(); it != GettedAttacks.end(); ++it) {
        if (*it && (*it)->Equals(attack)) {
            std::unique_ptr<::Attack> old = std::move(*it);
            GettedAttacks.erase(it);
            // Has to run before ReuseAsCopyOf, while the old attack still holds its own values to
            // undo.
            old->DestroyBufDebuf(*this);
            old->ReuseAsCopyOf(attack);
            GettedAttacks.push_back(std::move(old));
            return *GettedAttacks.back();
        }
    }
    GettedAttacks.push_back(::Attack::CloneAttack(attack));
    return *GettedAttacks.back();
}

::Attack* UniteProperties::HasThisAttackType(const ::Attack& attack) const {
    for (const auto& carried : GettedAttacks)
        if (carried && carried->Equals(attack)) return carried.get();
    return nullptr;
}

::Attack* UniteProperties::MainAttack() const {
    // The first attack that still exists is the main one, so the order in which InitAttacks fills
    // the list decides which damage GetAttack shows.
    for (const auto& attack : Attacks)
        if (attack) return attack.Get();
    return nullptr;
}

bool UniteProperties::HasAttackOfType(::Attack::EffectTypes type) const {
    for (const auto& attack : Attacks)
        if (attack && attack->EffectType == type) return true;
    return false;
}

namespace {
// Per thread: the running game lives in the main thread's World, and its handles mean nothing on a
// worker thread (whose battles between copies see no game and use DEFAULT_MAX_LEVEL).
thread_local UniteProperties::MaxLevelSource maxLevelSource = nullptr;
}  // namespace

int UniteProperties::MaxLevel() {
    // Two cases lead to the default: no source set on this thread, or a source that has no answer
    // at the moment.
    std::optional<int> level = maxLevelSource ? maxLevelSource() : std::nullopt;
    return level.value_or(DEFAULT_MAX_LEVEL);
}

// Counts for the calling thread only; null brings back DEFAULT_MAX_LEVEL.
void UniteProperties::SetMaxLevelSource(MaxLevelSource source) { maxLevelSource = source; }

// Adds points and raises the unit as often as they allow. With NextExperience 100, MinLevel 1, no
// bonus and no career, a level 1 unit given 350 pays 100 and then 200, and ends at level 3 with 50
// left towards 300. A unit already at MaxLevel takes no points.
void UniteProperties::SetExperiance(int points, bool iconReverse) {
    if (Level >= MaxLevel()) return;
    // The percentage works on whole hundreds of points: 250 with a bonus of 20 becomes 250 + 20 *
    // 2 = 290, and fewer than 100 points gain nothing extra.
    points = saturating::Add(points, saturating::Mul(ExperienceBonusEffectValue, points / 100));
    Experience = saturating::Add(Experience, points);
    int need = GetExperianceForNextLevel();
    bool plainLevelUp = false;
    // A unit type without an experience step (0 or less) never levels: the loop would not end.
    // LEVEL_LIMIT keeps the level formulas within 32 bits.
    while (need > 0 && need <= Experience && Level < LEVEL_LIMIT) {
        CareerUniteStage* stage = FindCareerStage();
        CareerUniteStage* next = nullptr;
        // A false answer means that a follow-up is still open and none is learned. A unit with no
        // stage skips the question and rises freely.
        if (stage && !stage->TryGetNextLevel(next)) {
            // Waits one point short until its player learns the next profession.
            Experience = need - 1;
            return;
        }
        // The level goes up first, but the price taken off is the need reckoned before it; the
        // need for the following level is worked out only afterwards.
        GetNextLevel(iconReverse);
        Experience -= need;
        need = GetExperianceForNextLevel();
        if (next) {
            // Nothing may go on after this call: on success this unit is switched off and about to
            // be destroyed, and the new unit has already taken the points left over.
            ModifyUnite(*next, need, iconReverse);
            return;
        }
        // Remembers whether a level was gained outside any career, since only such a level may
        // bring the map hero a skill.
        plainLevelUp = plainLevelUp || !stage;
        ReportProgress(nullptr);
    }
    if (!plainLevelUp || !IsHero) return;
    UniteSquad* squad = CurrentUniteSquad();
    SquadHero* hero = squad ? squad->DrawPath() : nullptr;
    // Told once per call, however many levels were gained, and only for a squad of the human
    // player.
    if (hero && squad->IsMine()) hero->HeroLevelledUp(*squad);
}

// MaxHp grows by a tenth with the fraction cut off: 105 becomes 115, and a value below 10 does not
// grow. The unit is also healed in full.
void UniteProperties::GetNextLevel(bool /*iconReverse*/) {
    Level += 1;
    if (MaxHp < HP_LIMIT)
        MaxHp = std::min(saturating::Add(MaxHp, saturating::Trunc(static_cast<float>(MaxHp) / 10.0f)), HP_LIMIT);
    Hp = MaxHp;
}

// Looks the unit up by MainUnitePrefabPath, the key of AllCareerUniteStages. Null, for a unit
// without a squad, a path or a matching stage, means that it levels outside any career.
CareerUniteStage* UniteProperties::FindCareerStage() {
    UniteSquad* squad = CurrentUniteSquad();
    if (!squad || MainUnitePrefabPath.empty()) return nullptr;
    auto lookUp = [this](RaceOfUnites* race) -> CareerUniteStage* {
        if (!race) return nullptr;
        const auto& stages = race->AllCareerUniteStages();
        auto found = stages.find(MainUnitePrefabPath);
        return found == stages.end() ? nullptr : found->second.Get();
    };
    SquadHero* hero = squad->DrawPath();
    // The map hero's race is asked first; the castle's race serves when there is no hero or the
    // hero's race does not know this unit.
    if (CareerUniteStage* stage = lookUp(hero ? hero->Race() : nullptr)) return stage;
    SquadCastle* castle = squad->Castle();
    return lookUp(castle ? castle->Race() : nullptr);
}

// Replaces this unit by a new one made from the next stage's template. On failure it returns null
// and this unit stays in the squad, with the level SetExperiance has already given it.
UniteProperties* UniteProperties::ModifyUnite(CareerUniteStage& next, int experianceForNextLevel,
                                              bool /*iconReverse*/) {
    UniteSquad* squad = CurrentUniteSquad();
    if (!squad) return nullptr;
    const std::string where = "unit \"" + Object().Name + "\" (" + MainUnitePrefabPath + "): ";
    auto created = GetWorld().Instantiate(next.UnitePrefabPath, &squad->Object());
    if (!created) {
        Log::Error(where + "cannot change profession to \"" + next.UnitePrefabPath + "\": " + created.Error());
        return nullptr;
    }
    SceneObject* object = *created;
    UniteProperties* unit = object->GetComponent<UniteProperties>();
    if (!unit) {
        Log::Error(where + "cannot change profession: \"" + next.UnitePrefabPath + "\" is not a unit");
        // The template did produce an object, so it has to be removed again, or it would stay
        // behind inside the squad.
        object->SetActive(false);
        GetWorld().Destroy(object);
        return nullptr;
    }
    // The new unit stands where this one stood and takes over its cell on the battle screen; the
    // battle's presenter gives it its figure and portrait.
    unit->UiUniteIndication = UiUniteIndication;
    unit->Line = Line;
    unit->Position = Position;
    unit->LastBattlePosition = LastBattlePosition;
    unit->LastBattleTeam = LastBattleTeam;
    // The cell is handed over only if it still points to this unit; another unit may stand there
    // by now.
    if (BattlePosition* cell = LastBattlePosition.Get(); cell && cell->CurrentUnite.Get() == this)
        cell->CurrentUnite = unit;
    // Experience has already paid for the level just gained, and the need of the following level
    // is taken off as well. With 250 left and a need of 200, the new unit gets 50; with 150 left
    // it gets none.
    int carry = std::max(0, Experience - experianceForNextLevel);
    Experience = carry;
    _replacedBy = unit;
    ReportProgress(unit);
    // Destruction waits for the frame's end, so the object is switched off first and is no longer
    // active when squad->Init() runs. It also means that this method can still use its own unit
    // until it returns.
    Object().SetActive(false);
    GetWorld().Destroy(&Object());
    squad->Init();
    // Comes after squad->Init() because the new unit may rise, or change its profession, at once
    // and then needs its squad in order.
    unit->SetExperiance(carry, false);
    return unit;
}

// One listener at most hears of it: the map hero if there is one, otherwise the castle. A unit
// without a squad reports to nobody.
void UniteProperties::ReportProgress(UniteProperties* replacement) {
    UniteSquad* squad = CurrentUniteSquad();
    if (!squad) return;
    if (SquadHero* hero = squad->DrawPath())
        hero->UniteProgressed(*this, replacement);
    else if (SquadCastle* castle = squad->Castle())
        castle->UniteProgressed(*this, replacement);
}

namespace {
using EffectTargets = BonusEffect::BonusEffectTargetTypes;

// An effect that still takes part: its object is neither gone nor about to go at the frame's end.
bool IsPresent(const BonusEffect* effect) { return effect && !effect->Object().IsDestroying(); }
}  // namespace

// Starts from zero, so it can be called at any time without counting an effect twice. The
// exception is nextDay, which lets Heal effects restore hit points, so it should be true once per
// day.
void UniteProperties::InitBonusEffects(bool nextDay) {
    AttackBonusEffectValue = 0;
    DefenceBonusEffectValue = 0;
    AccuracyBonusEffectValue = 0;
    EvasivenessBonusEffectValue = 0;
    InitiativeBonusEffectValue = 0;
    ExperienceBonusEffectValue = 0;
    HealByDayBonusEffectValue = 0;
    MaxCountUnites = 1;
    UniteSquad* squad = CurrentUniteSquad();
    SquadHero* mapHero = IsHero && squad ? squad->DrawPath() : nullptr;
    // Speed effects add to the allowance, so it has to go back to its base first. Only the hero
    // unit does this; the other units of the squad would otherwise wipe out its bonus.
    if (mapHero) mapHero->ResetMaxStrokeRange();

    std::vector<BonusEffect*> effects;
    std::string problem;
    bool complete = GatherBonusEffects(squad, effects, problem);
    // Gathering is finished before anything is applied. What was found before a gap in the lists
    // still counts, and the warning below names the gap.
    for (const BonusEffect* effect : effects) ApplyBonusEffect(*effect, mapHero, nextDay);
    if (!complete)
        Log::Warning("bonus effects of unit \"" + Object().Name + "\" stopped at " + problem +
                     "; the bonuses before it stand");
}

// Collects worn items first, then the squad's effects, then the unit's own. It returns false at
// the first missing item or item effect, with problem naming it; the later sources are then not
// read.
bool UniteProperties::GatherBonusEffects(UniteSquad* squad, std::vector<BonusEffect*>& effects, std::string& problem) {
    ::Inventory* inventory = squad ? squad->Inventory() : nullptr;
    // A hero is reached by whatever target type the effect has, any other unit only by
    // ForAllUnites.
    auto reaches = [this](const BonusEffect& effect) {
        return IsHero || effect.BonusEffectTargetType == EffectTargets::ForAllUnites;
    };
    if (inventory) {
        for (const Ref<ItemInventory>& item : inventory->EquipedItems) {
            if (!item) {
                problem = "a worn item that is gone";
                return false;
            }
            for (const Ref<BonusEffect>& effect : item->BonusEffects) {
                if (!effect) {
                    problem = "an effect of item \"" + item->Name + "\" that is gone";
                    return false;
                }
                if (IsPresent(effect.Get()) && reaches(*effect)) effects.push_back(effect.Get());
            }
        }
        for (BonusEffect* effect : inventory->GetSquadBonusEffects()) {
            if (IsPresent(effect) && effect->BonusEffectTargetType != EffectTargets::ForOneUnite && reaches(*effect))
                effects.push_back(effect);
        }
    }
    // Here only ForOneUnite effects count, the very type the squad's list above leaves out.
    for (BonusEffect* effect : Object().GetComponentsInChildren<BonusEffect>(false)) {
        if (!IsPresent(effect) || effect->BonusEffectTargetType != EffectTargets::ForOneUnite) continue;
        effects.push_back(effect);
        // InitBonusEffects runs many times between two days, so an effect already noted for
        // removal must not be noted again.
        bool listed = std::any_of(BonusEffectsToDestroyNextDay.begin(), BonusEffectsToDestroyNextDay.end(),
                                  [effect](const Ref<BonusEffect>& entry) { return entry == effect; });
        if (!listed) BonusEffectsToDestroyNextDay.emplace_back(effect);
    }
    return true;
}

void UniteProperties::ApplyBonusEffect(const BonusEffect& effect, SquadHero* mapHero, bool nextDay) {
    using Types = BonusEffect::BonusEffectTypes;
    int value = effect.EffectValue;
    switch (effect.BonusEffectType) {
        case Types::Attack: AttackBonusEffectValue = saturating::Add(AttackBonusEffectValue, value); break;
        case Types::Defence: DefenceBonusEffectValue = saturating::Add(DefenceBonusEffectValue, value); break;
        // Speed changes the map hero's movement and not the unit, so it does nothing for a unit
        // without a map hero.
        case Types::Speed:
            if (mapHero) mapHero->AddMaxStrokeRangePercent(static_cast<float>(value));
            break;
        case Types::Evasiveness:
            EvasivenessBonusEffectValue = saturating::Add(EvasivenessBonusEffectValue, value);
            break;
        case Types::Accuracy: AccuracyBonusEffectValue = saturating::Add(AccuracyBonusEffectValue, value); break;
        case Types::Initiative: InitiativeBonusEffectValue = saturating::Add(InitiativeBonusEffectValue, value); break;
        case Types::Heal:
            HealByDayBonusEffectValue = saturating::Add(HealByDayBonusEffectValue, value);
            // The value is always added up, but hit points change only on the daily call.
            if (nextDay) HealByDay();
            break;
        case Types::Experience: ExperienceBonusEffectValue = saturating::Add(ExperienceBonusEffectValue, value); break;
        // Each effect gives one more place whatever its value: two of them raise the starting 1 to
        // 3, as far as MAX_COUNT_UNITES permits.
        case Types::Commander:
            if (IsHero) MaxCountUnites = std::min(MaxCountUnites + 1, MAX_COUNT_UNITES);
            break;
        case Types::Resurrection: break;  // acts only when a potion is used
    }
}

void UniteProperties::HealByDay() {
    // A dead unit is not raised, and a unit at (or above) its maximum gains nothing: the at-least-1
    // rule of GetHpByDay holds only while points are missing.
    if (Hp <= 0 || Hp >= MaxHp) return;
    Hp = saturating::Add(Hp, GetHpByDay());
}

void UniteProperties::WaitAndInitBonusEffects(bool nextDay) {
    // The delayed call holds a handle and not a bare pointer, because the unit may be gone when
    // the delay ends; the call then does nothing.
    Ref<UniteProperties> self = this;
    GetWorld().After(*this, INIT_BONUS_EFFECTS_DELAY, [self, nextDay] {
        if (UniteProperties* unit = self.Get()) unit->InitBonusEffects(nextDay);
    });
}

// Removes the effects GatherBonusEffects noted. The bonus values themselves stay as they are until
// InitBonusEffects is run again.
void UniteProperties::DestroyOneDayBonusEffects() {
    for (const Ref<BonusEffect>& entry : BonusEffectsToDestroyNextDay) {
        BonusEffect* effect = entry.Get();
        if (!effect) continue;
        // An effect written on the unit's own object goes alone: the unit stays.
        if (&effect->Object() == &Object())
            GetWorld().DestroyComponent(effect);
        else
            GetWorld().Destroy(&effect->Object());
    }
    BonusEffectsToDestroyNextDay.clear();
}

// Lists the lasting squad effects meant for the hero alone, leaving out Commander. Any unit other
// than a hero, or one without an inventory, gets an empty list.
std::vector<BonusEffect*> UniteProperties::GetHeroBonusEffects() {
    std::vector<BonusEffect*> personal;
    UniteSquad* squad = IsHero ? CurrentUniteSquad() : nullptr;
    ::Inventory* inventory = squad ? squad->Inventory() : nullptr;
    if (!inventory) return personal;
    for (BonusEffect* effect : inventory->GetSquadBonusEffects()) {
        if (IsPresent(effect) && effect->BonusEffectType != BonusEffect::BonusEffectTypes::Commander &&
            effect->BonusEffectTimeType == BonusEffect::BonusEffectTimeTypes::AllTime &&
            effect->BonusEffectTargetType == EffectTargets::OnlyForHero)
            personal.push_back(effect);
    }
    return personal;
}

// Searches the parents on first use and remembers the squad. If that squad is gone, or null was
// set, the next call searches again.
UniteSquad* UniteProperties::CurrentUniteSquad() {
    if (!_currentUniteSquad) _currentUniteSquad = GetComponentInParent<UniteSquad>();
    return _currentUniteSquad.Get();
}

// Needed whenever a unit is put under another squad, because the remembered one is not checked
// against the parent.
void UniteProperties::SetCurrentUniteSquad(UniteSquad* squad) { _currentUniteSquad = squad; }

// Builds the list anew, so it can be run again after attacks were added or removed. Attacks whose
// object is about to go are left out, and the others learn who their owner is.
void UniteProperties::InitAttacks() {
    Attacks.clear();
    for (::Attack* attack : Object().GetComponentsInChildren<::Attack>(true)) {
        if (attack->Object().IsDestroying()) continue;
        attack->SetOwner(this);
        Attacks.emplace_back(attack);
    }
}

void UniteProperties::Awake() {
    Id = Guid::NewGuid();
    InitAttacks();
    if (Name.empty() && IsHero) {
        UniteSquad* squad = CurrentUniteSquad();
        // A hero without a squad is taken as Neutrals, which has no name list and so gets a Human
        // name.
        Name = GetNewRandomNameForUnite(squad ? squad->Race : Races::Neutrals);
    }
    InitBonusEffects(false);
}

// BattleUniteState is not touched here, so a caller that needs it changed must do so itself.
void UniteProperties::ClearBattleLeftovers() {
    GettedAttacks.clear();
    ClearUsedShields();
    ClearDoubleAttack();
    WaitBufUniteState = BattleUniteStates{0};
}

void UniteProperties::CheckLoadedFields(const ContentNode& element, LoadContext& /*context*/) {
    // The field table checks each value by itself, so the relation between the two is checked
    // here: Hp 120 with MaxHp 100 becomes 100. Zero and below are kept, as they mark a dead unit.
    if (Hp > MaxHp) {
        Log::Warning(element.Where() + ": Hp: " + std::to_string(Hp) + " is above MaxHp " + std::to_string(MaxHp) +
                     "; taken as " + std::to_string(MaxHp));
        Hp = MaxHp;
    }
}

// Immunity and Shield take their words from attack_types::Labels, so a type added there can be
// used in content with no change here. Hp may be read as zero or less, which means dead, while
// MaxHp starts at 1.
void UniteProperties::DescribeFields(FieldTable<UniteProperties>& table) {
    // Every value of these has a meaning, below zero too: an accuracy of a hits on (a+1) of 100
    // draws and an evasiveness of e evades on (e+1), so -1 means never; a defence below zero adds
    // to the damage taken; initiative is a sort key. Bonuses and buffs move them further.
    constexpr FieldRange ROLL_PERCENT{-100, 100};
    table.Field("IdStr", &UniteProperties::IdStr)
        .Field("IsHero", &UniteProperties::IsHero)
        .Field("Level", &UniteProperties::Level, {1, LEVEL_LIMIT})
        .Field("MinLevel", &UniteProperties::MinLevel, {1, LEVEL_LIMIT})
        .Field("Name", &UniteProperties::Name)
        .Field("Description", &UniteProperties::Description)
        .Field("Experience", &UniteProperties::Experience, field_ranges::NON_NEGATIVE_INT)
        .Field("NextExperience", &UniteProperties::NextExperience, {0, EXPERIENCE_STEP_LIMIT})
        .Field("ExperienceForKilling", &UniteProperties::ExperienceForKilling, {0, EXPERIENCE_STEP_LIMIT})
        .Field("Hp", &UniteProperties::Hp, {-HP_LIMIT, HP_LIMIT})
        .Field("MaxHp", &UniteProperties::MaxHp, {1, HP_LIMIT})  // a unit of no hit points is no unit
        .Field("Defense", &UniteProperties::Defense, ROLL_PERCENT)
        .Field("Evasiveness", &UniteProperties::Evasiveness, ROLL_PERCENT)
        .Field("Block", &UniteProperties::Block, {0, 100})  // 0 or less never blocks
        .EnumList("Immunity", &UniteProperties::Immunity, attack_types::Labels(), "attack type")
        .EnumList("Shield", &UniteProperties::Shield, attack_types::Labels(), "attack type")
        .Field("Accuracy", &UniteProperties::Accuracy, ROLL_PERCENT)
        .Field("Initiative", &UniteProperties::Initiative, ROLL_PERCENT)
        .Enum("DamageAreaType", &UniteProperties::DamageAreaType,
              {{"NearTarget", DamageAreaTypes::NearTarget}, {"All", DamageAreaTypes::All}})
        .Enum("TargetCount", &UniteProperties::TargetCount,
              {{"One", TargetCountTypes::One}, {"All", TargetCountTypes::All}})
        .Enum("TargetType", &UniteProperties::TargetType,
              {{"Foreign", TargetTypes::Foreign}, {"MyOwn", TargetTypes::MyOwn}})
        .Field("IsGiant", &UniteProperties::IsGiant)
        // The squad places its units on its grid and warns about a cell outside it.
        .Field("Line", &UniteProperties::Line, field_ranges::ANY_INT)
        .Field("Position", &UniteProperties::Position, field_ranges::ANY_INT)
        .Enum("BattleUniteState", &UniteProperties::BattleUniteState,
              {{"Defense", BattleUniteStates::Defense},
               {"Attack", BattleUniteStates::Attack},
               {"Wait", BattleUniteStates::Wait},
               {"StepBack", BattleUniteStates::StepBack},
               {"LiveBattle", BattleUniteStates::LiveBattle}})
        .Field("UnitePrefabPath", &UniteProperties::UnitePrefabPath)
        .Field("UniteSpritePath", &UniteProperties::UniteSpritePath)
        .Field("MoneyCostToHireUnite", &UniteProperties::MoneyCostToHireUnite, field_ranges::NON_NEGATIVE_INT)
        .Field("MainUnitePrefabPath", &UniteProperties::MainUnitePrefabPath)
        .Field("AttackBonusEffectValue", &UniteProperties::AttackBonusEffectValue, {-100, BONUS_PERCENT_LIMIT})
        .Field("DefenceBonusEffectValue", &UniteProperties::DefenceBonusEffectValue, {-100, 100})
        .Field("AccuracyBonusEffectValue", &UniteProperties::AccuracyBonusEffectValue, {-100, 100})
        .Field("EvasivenessBonusEffectValue", &UniteProperties::EvasivenessBonusEffectValue, {-100, 100})
        .Field("InitiativeBonusEffectValue", &UniteProperties::InitiativeBonusEffectValue, {-100, 100})
        .Field("ExperienceBonusEffectValue", &UniteProperties::ExperienceBonusEffectValue, {-100, BONUS_PERCENT_LIMIT})
        .Field("HealByDayBonusEffectValue", &UniteProperties::HealByDayBonusEffectValue, {0, 100})
        .Field("MaxCountUnites", &UniteProperties::MaxCountUnites, {0, MAX_COUNT_UNITES});
}
