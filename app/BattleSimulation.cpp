/*
 * Fights battles between two squads that are built once from templates, and sums the results into
 * a report. Building sets up a world, loads both squads, attaches a battle component and takes a
 * snapshot of the units; a fight then puts the snapshot back, runs the battle's pending steps and
 * reads winner and hit points. With several jobs, worker 0 of the pool uses this object and the
 * others use helper simulations built on their own threads. The snapshot has to be taken before
 * the first fight, and the helpers have to go before the pool does.
 */
#include "BattleSimulation.h"

#include "ContentSearch.h"

#include "battle/BattleController.h"
#include "battle/SeededBattles.h"
#include "platform/Files.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/WorkerPool.h"
#include "platform/World.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <new>

// A unit as the template made it: its fields as its field table lists them.
struct BattleSimulation::UnitStart {
    // Not owned: points into this simulation's own world, so a snapshot belongs to one simulation
    // and cannot serve another's units.
    UniteProperties* Unit = nullptr;
    FieldTable<UniteProperties>::Values Fields;
};

// Winner starts as Undecided, which stands both for a stalemate and for a battle that did not
// reach its End state.
struct BattleSimulation::Outcome {
    int Turns = 0;
    enum class Sides { A, B, Undecided } Winner = Sides::Undecided;
    int HpLeftA = 0;  // hit points of squad A's units at the end, summed
    int HpLeftB = 0;
};

namespace {
// Each failure names the role and the path, so the player sees which of the two squads is wrong.
// The check for units comes after Init, so it judges the squad as Init leaves it.
Result<UniteSquad*> LoadSquad(World& world, const std::string& path, const char* role) {
    auto created = world.Instantiate(path, nullptr);
    if (!created)
        return Result<UniteSquad*>::Fail("squad " + std::string(role) + " \"" + path + "\": " + created.Error());
    UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(*created);
    if (!squad)
        return Result<UniteSquad*>::Fail("squad " + std::string(role) + " \"" + path + "\" holds no UniteSquad");
    squad->Init();
    if (squad->Unites.empty())
        return Result<UniteSquad*>::Fail("squad " + std::string(role) + " \"" + path + "\" has no units");
    return Result<UniteSquad*>::Ok(squad);
}
}  // namespace

// Left to the members' own destructors, the helpers would be destroyed on the calling thread
// instead of the threads that built them. A helper has no pool itself, so for it this does
// nothing.
BattleSimulation::~BattleSimulation() { ReleaseWorkers(); }

Result<std::unique_ptr<BattleSimulation>> BattleSimulation::Create(const std::string& squadA, const std::string& squadB,
                                                                   const std::vector<std::string>& contentDirs) {
    auto roots = ContentSearch::Roots(contentDirs);
    if (!roots) return Result<std::unique_ptr<BattleSimulation>>::Fail(roots.Error());
    return Build(squadA, squadB, *roots);
}

Result<std::unique_ptr<BattleSimulation>> BattleSimulation::Build(const std::string& squadA, const std::string& squadB,
                                                                  const std::vector<std::string>& roots) {
    using R = Result<std::unique_ptr<BattleSimulation>>;
    WorldOptions options;
    options.ContentRoots = roots;
    // The constructor is private, so std::make_unique cannot be used here. A failed return further
    // down destroys the half-built simulation with its world.
    std::unique_ptr<BattleSimulation> simulation(new BattleSimulation());
    simulation->_squadAPath = squadA;
    simulation->_squadBPath = squadB;
    simulation->_roots = roots;
    simulation->_world = std::make_unique<World>(options);
    World& world = *simulation->_world;
    auto a = LoadSquad(world, squadA, "A");
    if (!a) return R::Fail(a.Error());
    auto b = LoadSquad(world, squadB, "B");
    if (!b) return R::Fail(b.Error());
    simulation->_squadA = *a;
    simulation->_squadB = *b;
    SceneObject* battleObject = world.CreateObject("Battle");
    simulation->_battle = battleObject->AddComponent<BattleController>();
    simulation->_battle->Team1 = *a;
    simulation->_battle->Team2 = *b;
    // Taken before any battle has touched the units, since Restore treats these values as the
    // starting state.
    for (UniteSquad* squad : {*a, *b}) {
        for (const auto& ref : squad->Unites) {
            UniteProperties* unit = ref.Get();
            simulation->_starts.push_back({unit, UniteProperties::Fields().Take(*unit)});
        }
    }
    return R::Ok(std::move(simulation));
}

// Covers just the units recorded by Build; a unit added to a squad afterwards would keep its
// changes from battle to battle.
void BattleSimulation::Restore() {
    for (const UnitStart& start : _starts) {
        UniteProperties::Fields().Put(start.Fields, *start.Unit);
        start.Unit->ClearBattleLeftovers();
    }
}

// Restores before the fight and not after it, so the units' final hit points can still be read
// when this returns.
int BattleSimulation::FightOne() {
    Restore();
    _battle->StartBattle(nullptr);
    _battle->RunPendingSteps();
    return _battle->UnitTurns();
}

BattleSimulation::Outcome BattleSimulation::FightSeeded(std::uint64_t seed) {
    Random::Seed(seed);
    Outcome outcome;
    outcome.Turns = FightOne();
    const auto& result = _battle->LastResult();
    // Tested before the winner, because the last branch gives B every battle that A did not win.
    if (_battle->BattleState != BattleController::BattleStates::End || result.Stalemate)
        outcome.Winner = Outcome::Sides::Undecided;
    else if (result.Winner == _squadA)
        outcome.Winner = Outcome::Sides::A;
    else
        outcome.Winner = Outcome::Sides::B;
    // Hit points below zero count as none: units at 30 and -7 leave 30, not 23.
    for (const auto& unit : _squadA->Unites) outcome.HpLeftA += std::max(0, unit->Hp);
    for (const auto& unit : _squadB->Unites) outcome.HpLeftB += std::max(0, unit->Hp);
    return outcome;
}

bool BattleSimulation::PrepareWorkers(int jobs) {
    // Compares with the number asked for, not the number started: if 8 were asked for and 5
    // started, another run with 8 reuses those 5.
    if (_pool && _pool->Asked() == jobs) return true;
    ReleaseWorkers();
    _pool = std::make_unique<WorkerPool>(jobs);
    if (_pool->Workers() < jobs)
        Log::Warning("battle simulation: only " + std::to_string(_pool->Workers()) + " of the " + std::to_string(jobs) +
                     " threads asked for could be started (" + _pool->StartFailure() +
                     "); the battles are fought on those");
    _helpers.resize(static_cast<std::size_t>(_pool->Workers()));
    // One slot per worker, so the threads write without a lock; an empty text means that the
    // worker had no error.
    std::vector<std::string> errors(_helpers.size());
    _pool->ForEachWorker([&](int worker) {
        if (worker == 0) return;
        // A task must not throw: a helper without the memory for its squads says so instead.
        try {
            auto built = Build(_squadAPath, _squadBPath, _roots);
            if (built)
                _helpers[static_cast<std::size_t>(worker)] = std::move(*built);
            else
                errors[static_cast<std::size_t>(worker)] = built.Error();
        } catch (const std::bad_alloc&) {
            errors[static_cast<std::size_t>(worker)] = "out of memory";
        }
    });
    // One failure gives up all helpers, and Run then fights every battle on the calling thread.
    for (const std::string& error : errors) {
        if (error.empty()) continue;
        Log::Error("battle simulation: a worker could not build its squads (" + error + "); one thread fights");
        ReleaseWorkers();
        return false;
    }
    return true;
}

void BattleSimulation::ReleaseWorkers() {
    // Each worker destroys its own slot, so this must run while the pool still exists.
    if (_pool) _pool->ForEachWorker([this](int worker) { _helpers[static_cast<std::size_t>(worker)].reset(); });
    _pool.reset();
    _helpers.clear();
}

BattleSimulation::Report BattleSimulation::Run(int count, std::uint64_t seed, int jobs) {
    Random::ClearForced();
    Report report;
    report.Count = count;
    std::vector<Outcome> outcomes(static_cast<std::size_t>(std::max(0, count)));
    if (jobs <= 0) jobs = WorkerPool::AllCores();
    // More threads than battles would be idle: 16 cores and 5 battles give 5 jobs. A count of 0
    // gives 0 jobs and takes the plain loop.
    jobs = std::min(jobs, count);
    if (jobs > 1 && PrepareWorkers(jobs)) {
        FightSeededBattles(*_pool, seed, outcomes, [&](int worker, std::uint64_t battleSeed) {
            // Every worker fights in its own world, so no two threads touch the same units.
            BattleSimulation& simulation = worker == 0 ? *this : *_helpers[static_cast<std::size_t>(worker)];
            return simulation.FightSeeded(battleSeed);
        });
    } else {
        for (int i = 0; i < count; ++i)
            outcomes[static_cast<std::size_t>(i)] = FightSeeded(Random::Derive(seed, static_cast<std::uint64_t>(i)));
    }
    // Summed in battle order, so the report does not depend on which thread fought what.
    double turns = 0.0, hpA = 0.0, hpB = 0.0;
    for (const Outcome& outcome : outcomes) {
        turns += outcome.Turns;
        hpA += outcome.HpLeftA;
        hpB += outcome.HpLeftB;
        if (outcome.Winner == Outcome::Sides::A)
            ++report.WinsA;
        else if (outcome.Winner == Outcome::Sides::B)
            ++report.WinsB;
        else
            ++report.Undecided;
    }
    // Without battles the averages stay 0 instead of dividing by zero.
    if (count > 0) {
        report.AverageUnitTurns = turns / count;
        report.AverageHpLeftA = hpA / count;
        report.AverageHpLeftB = hpB / count;
    }
    return report;
}

std::string BattleSimulation::ToJson(const Report& report) {
    JsonWriter json;
    json.BeginObject();
    json.Field("count", report.Count);
    json.Field("winsA", report.WinsA);
    json.Field("winsB", report.WinsB);
    json.Field("undecided", report.Undecided);
    json.Field("averageUnitTurns", report.AverageUnitTurns);
    json.Field("averageHpLeftA", report.AverageHpLeftA);
    json.Field("averageHpLeftB", report.AverageHpLeftB);
    json.EndObject();
    return json.Text() + "\n";
}

Result<void> BattleSimulation::WriteReport(const Report& report, const std::string& path) {
    return Files::WriteAtomically(path, ToJson(report));
}
