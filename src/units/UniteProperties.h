#pragma once

#include "battle/Teams.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"
#include "units/Attack.h"
#include "units/AttackTypes.h"
#include "units/Races.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BattlePosition;
class CareerUniteStage;
class BonusEffect;
class SquadHero;
class UniteSquad;
class UiUniteIndication;
class VisualUniteController;

// One unit of a squad: a hero or an ordinary soldier. The unit lives inside its squad's scene
// object; its squad is the nearest UniteSquad above it. Its own attacks are Attack components on
// child objects of the unit's object, in scene order (the first is its main attack).
//
// Derived values use 32-bit ints; growth formulas take single-precision products truncated toward
// zero; accuracy, evasion, defence and initiative are capped at MAX_PERCENT_VALUE.
class UniteProperties : public Component {
public:
    static constexpr const char* TYPE_NAME = "UniteProperties";
    static constexpr const char* TargetEffectPrefabPath1 = "Prefabs/Effects/TargetEffect1/TargetEffect2";
    static constexpr const char* TargetEffectPrefabPath2 = "Prefabs/Effects/TargetEffect1/TargetEffect1";
    static constexpr const char* NewLevelEffectPath = "Prefabs/Effects/NewLevel/NewLvlEffect2";
    static constexpr int MAX_PERCENT_VALUE = 95;
    static constexpr int CASTLE_DEFENCE_BONUS = 30;
    static constexpr int DEFAULT_MAX_LEVEL = 5;  // highest level while no game runs
    static constexpr int MAX_COUNT_UNITES = 6;
    // Bounds of the content's numbers, chosen so that the growth, experience and price formulas stay
    // within 32 bits: NextExperience x LEVEL_LIMIT, ExperienceForKilling x LEVEL_LIMIT and
    // Attack::DAMAGE_LIMIT x LEVEL_LIMIT are below 2^31. Units stop levelling at LEVEL_LIMIT and
    // MaxHp stops growing at HP_LIMIT.
    static constexpr int LEVEL_LIMIT = 1000;
    static constexpr int HP_LIMIT = 1000000;
    static constexpr int EXPERIENCE_STEP_LIMIT = 1000000;  // NextExperience and ExperienceForKilling
    static constexpr int BONUS_PERCENT_LIMIT = 1000;       // attack and experience bonuses, percent
    // Seconds before WaitAndInitBonusEffects recomputes.
    static constexpr double INIT_BONUS_EFFECTS_DELAY = 0.1;

    // Stored integers; LiveBattle marks a unit that has left the battle, StepBack one stepping out.
    enum class BattleUniteStates { Defense = 1, Attack = 2, Wait = 3, StepBack = 4, LiveBattle = 5 };
    enum class TargetTypes { Foreign = 0, MyOwn = 1 };
    // NearTarget: close-range fighter; All: reaches any target of its kind.
    enum class DamageAreaTypes { NearTarget = 0, All = 1 };
    enum class TargetCountTypes { One = 1, All = 6 };

    Guid Id;
    std::string IdStr;
    bool IsHero = false;  // the leader of its squad
    int Level = 1;
    int MinLevel = 1;  // level at which the unit type starts; growth counts levels above it
    std::string Name;
    std::string Description;
    int Experience = 0;        // collected toward the next level
    int NextExperience = 100;  // base experience step of the unit type
    int ExperienceForKilling = 30;
    int Hp = 100;  // 0 or less: dead
    int MaxHp = 100;
    int Defense = 0;                     // percent of damage absorbed
    int Evasiveness = 0;                 // percent
    int Block = 0;                       // percent chance to halve a hit
    std::vector<AttackTypes> Immunity;   // content: "Fire;Death"
    std::vector<AttackTypes> Shield;     // one absorbed attack per type and battle
    std::vector<Ref<::Attack>> Attacks;  // own attacks, main attack first; collected when the unit wakes
    std::vector<std::unique_ptr<::Attack>> GettedAttacks;  // effects applied by other units, oldest first
    int Accuracy = 80;                                     // percent
    int Initiative = 60;
    DamageAreaTypes DamageAreaType = DamageAreaTypes::NearTarget;
    TargetCountTypes TargetCount = TargetCountTypes::One;
    TargetTypes TargetType = TargetTypes::Foreign;
    bool IsGiant = false;                    // fills a first-line position and the second-line position behind it
    int Line = 0;                            // 0 first line, 1 second line
    int Position = 0;                        // 0..2 within the line
    Ref<BattlePosition> LastBattlePosition;  // battle cell the unit last stood on
    BattleUniteStates BattleUniteState = BattleUniteStates::Attack;
    BattleUniteStates WaitBufUniteState = BattleUniteStates{0};  // state to return to after paralysis
    std::string UnitePrefabPath;                                 // template of the unit's figure in the battle scene
    std::string UniteSpritePath;                                 // resource path of the portrait
    // Presentation links, set and used by the battle's presenter only; none in headless battles.
    Ref<::VisualUniteController> VisualUniteController;
    Ref<::UiUniteIndication> UiUniteIndication;
    Ref<SceneObject> TargetEffect1;   // turn marker
    Ref<SceneObject> TargetEffect2;   // aim marker
    int MoneyCostToHireUnite = 100;   // for a hero: the price of the whole squad
    std::string MainUnitePrefabPath;  // the unit's own template; its type for careers and saves
    Teams LastBattleTeam = Teams::Team1;
    // One-unit effects (potions) inside the unit, discarded at the next day change.
    std::vector<Ref<BonusEffect>> BonusEffectsToDestroyNextDay;
    int AttackBonusEffectValue = 0;       // percent
    int DefenceBonusEffectValue = 0;      // percentage points
    int AccuracyBonusEffectValue = 0;     // percentage points
    int EvasivenessBonusEffectValue = 0;  // percentage points
    int InitiativeBonusEffectValue = 0;   // points
    int ExperienceBonusEffectValue = 0;   // percent per full 100 points
    int HealByDayBonusEffectValue = 0;    // percent of MaxHp
    int MaxCountUnites = 1;               // squad positions a hero may fill, itself included

    // Random hero names per race; races without a list use the Human list.
    static const std::map<Races, std::vector<std::string>> RandomNamesForHeroes;
    static std::string GetNewRandomNameForUnite(Races race);

    // Derived statistics.
    int GetAttack();
    int GetDefence();
    int GetEvasiveness() const;
    int GetAccuracy() const;
    int GetInitiative() const;
    int GetExpForKilling() const;
    int GetExperianceForNextLevel() const;
    int GetHpByDay() const;
    int GetMaxCountUnites();
    std::string GetAttackInfo();
    std::string GetDefenceInfo();
    std::string GetEvasivenessInfo() const;
    std::string GetAccuracyInfo() const;
    std::string GetInitiativeInfo() const;

    // Paid services: take the player's gold, return what is left (unchanged when refused).
    int GetMoneyCostForHealingOnePoint() const { return 2 * Level; }
    int GetMoneyCostForResurrection() const;
    int HealForMoney(int money);
    int ResurrectForMoney(int money);

    // A close-range fighter (DamageAreaType NearTarget).
    bool IsCloseFighter() const { return DamageAreaType == DamageAreaTypes::NearTarget; }
    // really: hit points above 0; otherwise also still in the battle (not LiveBattle).
    bool IsAlive(bool really) const;
    // Hit points above 0 and neither stepping out of the battle nor gone from it.
    bool IsAliveAndNotLiveBattle() const;

    bool IsUsedShield(AttackTypes type) const;
    void AddUsedShield(AttackTypes type) { _usedShields.push_back(type); }
    void ClearUsedShields() { _usedShields.clear(); }
    bool HasShield(AttackTypes type) const;
    bool HasImmunity(AttackTypes type) const;
    // Toggles the second attack a double attacker is owed in this turn.
    void SetDoubleAttack() { _hasDoubleAttack = !_hasDoubleAttack; }
    // No second attack is owed.
    void ClearDoubleAttack() { _hasDoubleAttack = false; }
    bool IsDoubleAttack() const { return _hasDoubleAttack; }

    // Records an effect applied to this unit: an equal effect it already carries is undone and
    // dropped first, so it carries at most one of each, the newest. Returns the recorded copy.
    ::Attack& GetAttack(std::unique_ptr<::Attack> newAttack);
    // The same for a copy of `attack` (Attack::CloneAttack): a dropped equal effect's object
    // becomes the copy, under a new handle, so a repeated effect allocates nothing.
    ::Attack& ReceiveEffect(::Attack& attack);
    // The first carried effect equal to the given one, or none.
    ::Attack* HasThisAttackType(const ::Attack& attack) const;
    // The main attack (first of Attacks), or none.
    ::Attack* MainAttack() const;
    // Whether one of its own attacks has this effect type.
    bool HasAttackOfType(::Attack::EffectTypes type) const;

    // Adds experience (plus ExperienceBonusEffectValue percent per full 100 points) and performs
    // the level-ups it pays for. Nothing changes for a unit at the game's highest level
    // (MaxLevel()) or above; one large award may carry a unit past it. A unit outside any career
    // tree levels plainly. A unit of a career stage whose next profession can still be chosen but
    // has not been learned waits one point short of its level-up; once one is learned, its
    // level-up changes its profession (ModifyUnite) and the award ends there. After a plain
    // level-up of the human player's hero, its map hero offers the hero a skill. iconReverse: the
    // unit is shown mirrored (the battle's second side).
    void SetExperiance(int points, bool iconReverse = false);
    // The level at which units stop collecting experience: the running game's (through the source
    // it installed), else DEFAULT_MAX_LEVEL.
    static int MaxLevel();
    // The running game's highest level, none while no game runs.
    using MaxLevelSource = std::optional<int> (*)();
    // The adventure layer installs where the running game's highest level is read; none: no game.
    // The source belongs to the installing thread (the game's); other threads see none.
    static void SetMaxLevelSource(MaxLevelSource source);
    // One level-up: Level + 1, MaxHp + 10 % (rounded down, at most HP_LIMIT), fully healed. The
    // rules draw nothing: a shown battle's end has its presenter show the level-up column at
    // LastBattlePosition and rebuild the unit's indication, mirrored as iconReverse says.
    void GetNextLevel(bool iconReverse = false);
    // The unit's career stage: its MainUnitePrefabPath in the race record of its squad's map
    // hero's player, else in that of the owner of the castle the squad stands in; none for a unit
    // without a squad or template, a neutral squad's, or a type outside the trees.
    CareerUniteStage* FindCareerStage();
    // Profession change: a unit from next's template takes this unit's place in the squad (its
    // Line, Position, LastBattlePosition and cell display), receives the experience beyond
    // experianceForNextLevel, and this unit is switched off and destroyed; the squad re-indexes
    // at once. Its figure and portrait come from a shown battle's presenter
    // (BattlePresenter::UnitReplaced, mirrored as iconReverse says). Returns the new unit; none,
    // with this unit kept as it is, when the template is missing or holds no unit (reported as a
    // content error).
    UniteProperties* ModifyUnite(CareerUniteStage& next, int experianceForNextLevel, bool iconReverse = false);
    // The unit that took this one's place in a profession change, while this one is being
    // destroyed; none otherwise.
    UniteProperties* ReplacedBy() const { return _replacedBy.Get(); }

    // Recomputes the seven bonus accumulators from scratch from the effects that reach the unit:
    // the worn items' (all for a hero, ForAllUnites ones for a soldier), those carried by the
    // squad's owner outside items (likewise), and the unit's own one-unit effects, which are also
    // listed in BonusEffectsToDestroyNextDay. For a hero also MaxCountUnites (1 + one per
    // Commander effect, at most MAX_COUNT_UNITES) and its map hero's full movement allowance
    // (Speed, per cent of the base allowance). nextDay: every Heal effect heals the unit at once
    // by the running daily healing total (at most the missing points, at least 1 while any are
    // missing). A missing effect or item is written to the diagnostic log and ends the
    // recomputation; the values summed so far stay. The battle's buffs and debuffs are not
    // effects: a recomputation during a battle drops them.
    void InitBonusEffects(bool nextDay);
    // InitBonusEffects(nextDay) INIT_BONUS_EFFECTS_DELAY seconds later, while the unit exists.
    void WaitAndInitBonusEffects(bool nextDay);
    // Destroys the effects listed in BonusEffectsToDestroyNextDay and empties the list.
    void DestroyOneDayBonusEffects();
    // A hero's permanent personal effects carried by its squad's owner outside items (learned
    // skills but Commander ones: AllTime, OnlyForHero); none for a soldier.
    std::vector<BonusEffect*> GetHeroBonusEffects();

    // The nearest squad above the unit, looked up on first use; none when the unit stands alone.
    UniteSquad* CurrentUniteSquad();
    void SetCurrentUniteSquad(UniteSquad* squad);
    // Collects Attacks again from the attack objects inside the unit.
    void InitAttacks();

    void Awake() override;
    static void DescribeFields(FieldTable<UniteProperties>& table);
    // The one list of the unit's own values: content loads through it, and every copy of a unit's
    // state (the win chance's battles, the battle simulation's restart, saves) takes and puts back
    // its entries (Take, Put), so a field added to the table is never forgotten by one of them.
    static const FieldTable<UniteProperties>& Fields() { return FieldTableOf<UniteProperties>(); }
    // What a battle leaves on a unit outside its fields: the effects it received, the shields it
    // spent, a second attack still owed, the state to return to after a paralysis. Cleared when a
    // battle is fought again from a unit's copied fields.
    void ClearBattleLeftovers();
    // Remembers where the content set the unit's fields.
    void FieldsLoaded(const ContentNode& element) { _source = element.Where(); }
    // What the content set that cannot stand together is clamped with a warning naming the file,
    // line and field: hit points above the maximum are taken as the maximum.
    void CheckLoadedFields(const ContentNode& element, LoadContext& context);
    // "file:line" of the element that last set the unit's fields; empty for a unit made in code.
    const std::string& Source() const { return _source; }

private:
    // The main attack's Damage grown by the levels gained; 0 without a main attack.
    int MainAttackGrownDamage() const;
    // The effects that reach the unit, in summing order; false (with `problem`) when one is
    // missing, the effects gathered before it kept.
    bool GatherBonusEffects(UniteSquad* squad, std::vector<BonusEffect*>& effects, std::string& problem);
    // Adds one effect to the accumulators; mapHero: the hero's map hero, none for a soldier.
    void ApplyBonusEffect(const BonusEffect& effect, SquadHero* mapHero, bool nextDay);
    // Heals by the running daily healing total: at most the missing points, at least 1 while any
    // are missing; nothing for a dead or full unit.
    void HealByDay();

    // Tells the squad's map hero, else its castle, of a level-up or profession change.
    void ReportProgress(UniteProperties* replacement);

    Ref<UniteSquad> _currentUniteSquad;
    Ref<UniteProperties> _replacedBy;
    std::vector<AttackTypes> _usedShields;
    bool _hasDoubleAttack = false;
    std::string _source;
};
