#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BattleController;
class UniteSquad;
class World;
class WorkerPool;

// Computer-controlled battles between two squad templates, for balance and speed: a headless
// world without a map, the first squad attacking. Every battle starts from the squads as the
// templates made them (hit points, levels, experience and battle bonuses are restored), so the
// results depend only on the templates and the seed.
//
// Battle i of a run fights with the random source seeded by Random::Derive(seed, i), so every
// battle is independent of the others: a run spread over several worker threads (each with a
// simulation of its own, made and destroyed on its thread) gives the same report as on one.
class BattleSimulation {
public:
    struct Report {
        int Count = 0;
        int WinsA = 0;
        int WinsB = 0;
        int Undecided = 0;  // ended by the stalemate limit: nobody could harm the other
        double AverageUnitTurns = 0.0;
        double AverageHpLeftA = 0.0;  // hit points of squad A's units at the end, summed, per battle
        double AverageHpLeftB = 0.0;
    };

    // Builds the world from the contentDirs and the shipped content, and both squads. Fails with
    // a message when no content is found, or a template is missing or holds no squad with units.
    static Result<std::unique_ptr<BattleSimulation>> Create(const std::string& squadA, const std::string& squadB,
                                                            const std::vector<std::string>& contentDirs);
    ~BattleSimulation();

    // Fights one battle from the squads' starting state; returns the unit turns it took.
    int FightOne();
    // Fights `count` battles, battle i seeded by Random::Derive(seed, i), on `jobs` threads
    // (the calling one included; 0 or less: one per core). The report is the same for any jobs.
    Report Run(int count, std::uint64_t seed, int jobs = 1);
    static std::string ToJson(const Report& report);
    static Result<void> WriteReport(const Report& report, const std::string& path);

    BattleController& Battle() { return *_battle; }
    UniteSquad& SquadA() { return *_squadA; }
    UniteSquad& SquadB() { return *_squadB; }
    // Puts both squads back into their starting state.
    void Restore();

private:
    struct UnitStart;
    struct Outcome;
    BattleSimulation() = default;
    static Result<std::unique_ptr<BattleSimulation>> Build(const std::string& squadA, const std::string& squadB,
                                                           const std::vector<std::string>& roots);
    // Seeds this thread's random source, fights one battle and reads its outcome.
    Outcome FightSeeded(std::uint64_t seed);
    // A pool of `jobs` threads, each helper with its own simulation; false (logged) when a helper
    // could not build one.
    bool PrepareWorkers(int jobs);
    // Destroys the helpers' simulations on their own threads, then the pool.
    void ReleaseWorkers();

    std::string _squadAPath;
    std::string _squadBPath;
    std::vector<std::string> _roots;  // the content roots found by Create
    std::unique_ptr<WorkerPool> _pool;
    std::vector<std::unique_ptr<BattleSimulation>> _helpers;  // one per pool worker; none for worker 0 (this)
    std::unique_ptr<World> _world;
    BattleController* _battle = nullptr;
    UniteSquad* _squadA = nullptr;
    UniteSquad* _squadB = nullptr;
    std::vector<UnitStart> _starts;
};
