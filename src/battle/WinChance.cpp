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
// Everything of a unit a battle reads or changes: its fields as its field table lists them (the
// list saves and the battle simulation share), and its attacks' fields likewise.
struct UnitCopy {
    std::string ObjectName;
    FieldTable<UniteProperties>::Values Fields;
    std::vector<FieldTable<Attack>::Values> Attacks;
};

// Puts the unit back as it was copied, with nothing of an earlier battle left on it.
void ApplyState(const UnitCopy& from, UniteProperties& unit) {
    UniteProperties::Fields().Put(from.Fields, unit);
    unit.ClearBattleLeftovers();
}
}  // namespace

struct WinChance::SquadCopy {
    std::string Name;
    Races Race = Races::Neutrals;
    int MaxCountUnites = 3;
    bool InCastle = false;
    std::vector<UnitCopy> Unites;
};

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
        // A unit that left an earlier battle is back in the next one (StartBattle sets Attack).
        to.Fields = UniteProperties::Fields().Take(*unit);
        for (const auto& attackRef : unit->Attacks)
            if (const Attack* attack = attackRef.Get()) to.Attacks.push_back(FieldTableOf<Attack>().Take(*attack));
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
            for (const auto& attackCopy : unitCopy.Attacks) {
                auto* attack = unitObject->CreateChild("Attack")->AddComponent<Attack>();
                FieldTableOf<Attack>().Put(attackCopy, *attack);
                attack->Object().Name = attack->Name;
            }
            auto* unit = unitObject->AddComponent<UniteProperties>();
            ApplyState(unitCopy, *unit);
            unit->InitAttacks();
            _units.emplace_back(&unitCopy, unit);
        }
        // The index, then the bonuses again: the copy carries no items or effects to sum them from.
        squad->Init();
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
