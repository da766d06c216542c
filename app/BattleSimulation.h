#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BattleController;
class UniteSquad;
class World;

// Computer-controlled battles between two squad templates, for balance and speed: a headless
// world without a map, the first squad attacking. Every battle starts from the squads as the
// templates made them (hit points, levels, experience and battle bonuses are restored), so the
// results depend only on the templates and the seed.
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
    // Seeds the random source and fights `count` battles.
    Report Run(int count, std::uint64_t seed);
    static std::string ToJson(const Report& report);
    static Result<void> WriteReport(const Report& report, const std::string& path);

    BattleController& Battle() { return *_battle; }
    UniteSquad& SquadA() { return *_squadA; }
    UniteSquad& SquadB() { return *_squadB; }
    // Puts both squads back into their starting state.
    void Restore();

private:
    struct UnitStart;
    BattleSimulation() = default;
    std::unique_ptr<World> _world;
    BattleController* _battle = nullptr;
    UniteSquad* _squadA = nullptr;
    UniteSquad* _squadB = nullptr;
    std::vector<UnitStart> _starts;
};
