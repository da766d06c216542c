/*
 * Estimates how often an attacking squad beats a defending one by fighting the battle many times
 * on worker threads and counting the wins. The constructor copies both live squads on the calling
 * thread and then starts a job thread, which works from the copies alone. Each worker rebuilds the
 * squads in a private world and reuses them, resetting the units before every battle. Since a
 * battle's seed and result slot depend on its index, the total does not depend on the number of
 * threads. Wins and Percent return nothing until the finished total is published through _ready.
 */
#include "battle/WinChance.h"

#include "battle/BattleController.h"
#include "battle/SeededBattles.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/WorkerPool.h"
#include "platform/World.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {
// Copy fills this with a positional brace list, so the order of the fields here must match the
// order of the values there.
struct AttackCopy {
    std::string Name;
    std::string Description;
    int Damage = 0;
    AttackTypes AttackTypesList = AttackTypes::Weapon;
    Attack::EffectTypes EffectType = Attack::EffectTypes::InstantDamage;
    Attack::UniteTypes UniteType = Attack::UniteTypes::Warrior;
    int MaxActionTimeInSteps = 1;
    Attack::BufDebufTypes BufDebufType = Attack::BufDebufTypes::None;
};

// Everything of a unit a battle reads or changes.
struct UnitCopy {
    std::string ObjectName;
    std::string Name;
    std::string MainUnitePrefabPath;
    bool IsHero = false;
    int Level = 1;
    int MinLevel = 1;
    int Experience = 0;
    int NextExperience = 100;
    int ExperienceForKilling = 30;
    int Hp = 100;
    int MaxHp = 100;
    int Defense = 0;
    int Evasiveness = 0;
    int Block = 0;
    std::vector<AttackTypes> Immunity;
    std::vector<AttackTypes> Shield;
    int Accuracy = 80;
    int Initiative = 60;
    UniteProperties::DamageAreaTypes DamageAreaType = UniteProperties::DamageAreaTypes::NearTarget;
    UniteProperties::TargetCountTypes TargetCount = UniteProperties::TargetCountTypes::One;
    UniteProperties::TargetTypes TargetType = UniteProperties::TargetTypes::Foreign;
    bool IsGiant = false;
    int Line = 0;
    int Position = 0;
    UniteProperties::BattleUniteStates BattleUniteState = UniteProperties::BattleUniteStates::Attack;
    int AttackBonusEffectValue = 0;
    int DefenceBonusEffectValue = 0;
    int AccuracyBonusEffectValue = 0;
    int EvasivenessBonusEffectValue = 0;
    int InitiativeBonusEffectValue = 0;
    int ExperienceBonusEffectValue = 0;
    int HealByDayBonusEffectValue = 0;
    int MaxCountUnites = 1;
    std::vector<AttackCopy> Attacks;
};

// Puts back what a battle changes (hit points, level, experience, state, grid place, the bonuses
// buffs and debuffs move); the fixed values are set once when the copy is made.
void ApplyState(const UnitCopy& from, UniteProperties& unit) {
    // A Fighter reuses its units, so anything a battle changes must be restored here; otherwise
    // wounds or levels from one battle would carry into the next, and results would depend on
    // which worker fought which battles.
    unit.Level = from.Level;
    unit.Experience = from.Experience;
    unit.Hp = from.Hp;
    unit.MaxHp = from.MaxHp;
    unit.Line = from.Line;
    unit.Position = from.Position;
    unit.BattleUniteState = from.BattleUniteState;
    // Has no field in the copy: every battle starts with the zero state, whatever the live unit
    // held.
    unit.WaitBufUniteState = UniteProperties::BattleUniteStates{0};
    unit.AttackBonusEffectValue = from.AttackBonusEffectValue;
    unit.DefenceBonusEffectValue = from.DefenceBonusEffectValue;
    unit.AccuracyBonusEffectValue = from.AccuracyBonusEffectValue;
    unit.EvasivenessBonusEffectValue = from.EvasivenessBonusEffectValue;
    unit.InitiativeBonusEffectValue = from.InitiativeBonusEffectValue;
    unit.ExperienceBonusEffectValue = from.ExperienceBonusEffectValue;
    unit.HealByDayBonusEffectValue = from.HealByDayBonusEffectValue;
    unit.MaxCountUnites = from.MaxCountUnites;
    // Received attacks, used shields and the double attack are not copied either; clearing them
    // keeps the previous battle's leftovers out.
    unit.GettedAttacks.clear();
    unit.ClearUsedShields();
    unit.ClearDoubleAttack();
}

// Sets the values that are written once, when Build makes the unit. If a battle ever starts
// changing one of them, it has to move to ApplyState, or the change would last for all later
// battles of that worker.
void ApplyFixed(const UnitCopy& from, UniteProperties& unit) {
    unit.Name = from.Name;
    unit.MainUnitePrefabPath = from.MainUnitePrefabPath;
    unit.IsHero = from.IsHero;
    unit.MinLevel = from.MinLevel;
    unit.NextExperience = from.NextExperience;
    unit.ExperienceForKilling = from.ExperienceForKilling;
    unit.Defense = from.Defense;
    unit.Evasiveness = from.Evasiveness;
    unit.Block = from.Block;
    unit.Immunity = from.Immunity;
    unit.Shield = from.Shield;
    unit.Accuracy = from.Accuracy;
    unit.Initiative = from.Initiative;
    unit.DamageAreaType = from.DamageAreaType;
    unit.TargetCount = from.TargetCount;
    unit.TargetType = from.TargetType;
    unit.IsGiant = from.IsGiant;
}
}  // namespace

struct WinChance::SquadCopy {
    std::string Name;
    Races Race = Races::Neutrals;
    int MaxCountUnites = 3;
    bool InCastle = false;
    std::vector<UnitCopy> Unites;
};

// Runs on the constructing thread before the job starts, so the live squads may change afterwards
// without affecting the estimate. The result is const because all workers read the same copy at
// once. A new unit field that matters in battle has to be added to UnitCopy, here, and to
// ApplyFixed or ApplyState.
std::shared_ptr<const WinChance::SquadCopy> WinChance::Copy(UniteSquad& squad) {
    auto copy = std::make_shared<SquadCopy>();
    copy->Name = squad.Object().Name;
    copy->Race = squad.Race;
    copy->MaxCountUnites = squad.MaxCountUnites;
    copy->InCastle = squad.InCastle;
    for (const auto& ref : squad.Unites) {
        UniteProperties* unit = ref.Get();
        // A unit off the grid stays out of the real battle too.
        if (!unit || !squad.StandsInGrid(*unit) || unit->Object().IsDestroying()) continue;
        UnitCopy& to = copy->Unites.emplace_back();
        to.ObjectName = unit->Object().Name;
        to.Name = unit->Name;
        to.MainUnitePrefabPath = unit->MainUnitePrefabPath;
        to.IsHero = unit->IsHero;
        to.Level = unit->Level;
        to.MinLevel = unit->MinLevel;
        to.Experience = unit->Experience;
        to.NextExperience = unit->NextExperience;
        to.ExperienceForKilling = unit->ExperienceForKilling;
        to.Hp = unit->Hp;
        to.MaxHp = unit->MaxHp;
        to.Defense = unit->Defense;
        to.Evasiveness = unit->Evasiveness;
        to.Block = unit->Block;
        to.Immunity = unit->Immunity;
        to.Shield = unit->Shield;
        to.Accuracy = unit->Accuracy;
        to.Initiative = unit->Initiative;
        to.DamageAreaType = unit->DamageAreaType;
        to.TargetCount = unit->TargetCount;
        to.TargetType = unit->TargetType;
        to.IsGiant = unit->IsGiant;
        to.Line = unit->Line;
        to.Position = unit->Position;
        // A unit that left an earlier battle is back in the next one (StartBattle sets Attack).
        to.BattleUniteState = unit->BattleUniteState;
        to.AttackBonusEffectValue = unit->AttackBonusEffectValue;
        to.DefenceBonusEffectValue = unit->DefenceBonusEffectValue;
        to.AccuracyBonusEffectValue = unit->AccuracyBonusEffectValue;
        to.EvasivenessBonusEffectValue = unit->EvasivenessBonusEffectValue;
        to.InitiativeBonusEffectValue = unit->InitiativeBonusEffectValue;
        to.ExperienceBonusEffectValue = unit->ExperienceBonusEffectValue;
        to.HealByDayBonusEffectValue = unit->HealByDayBonusEffectValue;
        to.MaxCountUnites = unit->MaxCountUnites;
        for (const auto& attackRef : unit->Attacks) {
            Attack* attack = attackRef.Get();
            if (!attack) continue;
            to.Attacks.push_back({attack->Name, attack->Description, attack->Damage, attack->AttackTypesList,
                                  attack->EffectType, attack->UniteType, attack->MaxActionTimeInSteps,
                                  attack->BufDebufType});
        }
    }
    return copy;
}

// One worker's battlefield: a World of its own with both squads built from their copies and a
// battle controller. Made, used and destroyed on the worker's thread.
class WinChance::Fighter {
public:
    // Both copies must outlive the Fighter, because _units keeps pointers to the unit copies
    // inside them.
    Fighter(const SquadCopy& attacker, const SquadCopy& defender) : _world(WorldOptions{}) {
        _attacker = Build(attacker, "Attacker");
        _defender = Build(defender, "Defender");
        SceneObject* battleObject = _world.CreateObject("Battle");
        _battle = battleObject->AddComponent<BattleController>();
        _battle->Team1 = _attacker;
        _battle->Team2 = _defender;
    }

    // Fights one battle from the copies' state; true when the attacker won.
    bool Fight(std::uint64_t seed) {
        // The reset and the seeding both come before StartBattle, so the battle starts from the
        // copied state and its random draws follow from its own seed.
        for (auto& [copy, unit] : _units) ApplyState(*copy, *unit);
        Random::Seed(seed);
        _battle->StartBattle(nullptr);
        _battle->RunPendingSteps();
        const auto& result = _battle->LastResult();
        // A stalemate, a defender's win and a battle that did not reach End all count as not won.
        return _battle->BattleState == BattleController::BattleStates::End && !result.Stalemate &&
               result.Winner == _attacker;
    }

private:
    UniteSquad* Build(const SquadCopy& copy, const char* name) {
        SceneObject* object = _world.CreateObject(copy.Name.empty() ? name : copy.Name);
        auto* squad = object->AddComponent<UniteSquad>();
        squad->Race = copy.Race;
        squad->MaxCountUnites = copy.MaxCountUnites;
        squad->InCastle = copy.InCastle;
        for (const UnitCopy& unitCopy : copy.Unites) {
            SceneObject* unitObject = object->CreateChild(unitCopy.ObjectName);
            for (const AttackCopy& attackCopy : unitCopy.Attacks) {
                auto* attack = unitObject->CreateChild(attackCopy.Name)->AddComponent<Attack>();
                attack->Name = attackCopy.Name;
                attack->Description = attackCopy.Description;
                attack->Damage = attackCopy.Damage;
                attack->AttackTypesList = attackCopy.AttackTypesList;
                attack->EffectType = attackCopy.EffectType;
                attack->UniteType = attackCopy.UniteType;
                attack->MaxActionTimeInSteps = attackCopy.MaxActionTimeInSteps;
                attack->BufDebufType = attackCopy.BufDebufType;
            }
            auto* unit = unitObject->AddComponent<UniteProperties>();
            ApplyFixed(unitCopy, *unit);
            ApplyState(unitCopy, *unit);
            unit->InitAttacks();
            // The address stays valid because the copy's unit list is const and no longer grows.
            _units.emplace_back(&unitCopy, unit);
        }
        // The index, then the bonuses again: the copy carries no items or effects to sum them from.
        squad->Init();
        // _units holds the units of both squads once the defender is built, so the squad check
        // limits this second pass to the one just initialised.
        for (auto& [unitCopy, unit] : _units)
            if (unit->CurrentUniteSquad() == squad) ApplyState(*unitCopy, *unit);
        return squad;
    }

    World _world;
    UniteSquad* _attacker = nullptr;
    UniteSquad* _defender = nullptr;
    BattleController* _battle = nullptr;
    std::vector<std::pair<const UnitCopy*, UniteProperties*>> _units;
};

// At least one battle is fought, which also keeps Percent from dividing by zero. The thread starts
// in the body, after the copies, seed and counts it reads have been set.
WinChance::WinChance(UniteSquad& attacker, UniteSquad& defender, std::uint64_t seed, int battles, int jobs)
    : _attacker(Copy(attacker)), _defender(Copy(defender)), _seed(seed), _battles(std::max(1, battles)), _jobs(jobs) {
    _job = std::thread([this] { Fight(); });
}

// The job uses this object's members, so it must end before they are destroyed. Battles already
// being fought run to their end; those not yet taken are skipped.
WinChance::~WinChance() {
    Cancel();
    if (_job.joinable()) _job.join();
}

std::optional<int> WinChance::Wins() const {
    if (!IsReady()) return std::nullopt;
    return _wins;
}

std::optional<int> WinChance::Percent() const {
    if (!IsReady()) return std::nullopt;
    // 100.0 forces floating-point division, and halves round away from zero: 1 win in 8 is 12.5
    // and gives 13. A result of 100 can therefore include a loss, as 199 wins in 200 give 99.5.
    return static_cast<int>(std::lround(100.0 * _wins / _battles));
}

void WinChance::Fight() {
    // Zero or a negative job count means all cores. There are never more workers than battles: 8
    // cores with 3 battles make 3 workers.
    int jobs = _jobs > 0 ? _jobs : WorkerPool::AllCores();
    jobs = std::min(jobs, _battles);
    WorkerPool pool(jobs);
    std::vector<std::unique_ptr<Fighter>> fighters(static_cast<std::size_t>(pool.Workers()));
    pool.ForEachWorker([&](int worker) {
        // Built on the worker that will use it; each worker writes only its own slot, so the
        // vector needs no lock.
        fighters[static_cast<std::size_t>(worker)] = std::make_unique<Fighter>(*_attacker, *_defender);
    });
    // One byte per battle, summed in battle order afterwards.
    std::vector<char> won(static_cast<std::size_t>(_battles), 0);
    // Workers write neighbouring results at the same time, which separate chars allow; the packed
    // bits of a vector<bool> would not.
    FightSeededBattles(
        pool, _seed, won,
        [&](int worker, std::uint64_t battleSeed) -> char {
            const bool win = fighters[static_cast<std::size_t>(worker)]->Fight(battleSeed);
            _fought.fetch_add(1, std::memory_order_relaxed);
            return win ? 1 : 0;
        },
        &_cancelled);
    // Destroys each world on the thread that made it, while the pool still runs.
    pool.ForEachWorker([&](int worker) { fighters[static_cast<std::size_t>(worker)].reset(); });
    // Skipped battles still hold 0 and would be counted as losses, so a cancelled run publishes no
    // total.
    if (_cancelled.load(std::memory_order_relaxed)) return;
    int wins = 0;
    for (char battle : won) wins += battle;
    _wins = wins;
    // Stored after _wins with release order, so a thread that sees the flag through an acquire
    // load also sees the finished total.
    _ready.store(true, std::memory_order_release);
}

// Blocks until all battles are fought. The join makes it correct to read _wins directly, and
// leaves the destructor nothing to join.
int WinChance::CountWins(UniteSquad& attacker, UniteSquad& defender, std::uint64_t seed, int battles, int jobs) {
    WinChance estimate(attacker, defender, seed, battles, jobs);
    estimate._job.join();
    return estimate._wins;
}

// The same pair in the same roles gives the same seed within one run of the program, so a repeated
// estimate does not flicker. Swapping attacker and defender changes the text that is hashed.
std::uint64_t WinChance::SeedFor(const UniteSquad& attacker, const UniteSquad& defender) {
    const std::string text = attacker.Id.ToString() + "|" + defender.Id.ToString();
    return std::hash<std::string>{}(text);
}
