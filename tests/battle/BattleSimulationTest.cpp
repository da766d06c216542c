/*
 * Checks that simulated battles between two squad templates are repeatable: the same seed gives
 * the same report whatever was fought before and however many threads share the work. Create loads
 * the squads, Run fights a number of battles from a seed and sums them up in a Report, and ToJson
 * turns that into text, which lets the tests compare whole reports at once. Restore puts the
 * squads back to their template state, which the tests rely on before they look at units or copy
 * them. Other tests cover the command line, the refusal of bad templates and the agreement with
 * WinChance.
 */
#include "BattleSimulation.h"
#include "CommandLine.h"
#include "HeadlessRunner.h"

#include "support/TestWorld.h"
#include "units/UniteFieldValues.h"

#include "battle/BattleController.h"
#include "battle/WinChance.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

namespace {
const char* SQUAD_A = "Prefabs/Battle/SquadOfThree";
const char* SQUAD_B = "Prefabs/Battle/SquadOfTwo";

// Returns null after recording a failure when the squads can't be loaded. It uses EXPECT because
// gtest's ASSERT macros can't be used in a function that returns a value, so a caller should
// assert the pointer before using it.
std::unique_ptr<BattleSimulation> Simulation() {
    Log::SetMuted(true);
    auto created = BattleSimulation::Create(SQUAD_A, SQUAD_B, {BANNERET_FIXTURES_DIR});
    EXPECT_TRUE(created) << created.Error();
    return created ? std::move(*created) : nullptr;
}
}  // namespace

TEST(BattleSimulation, TheSameSeedGivesTheSameReportAndEveryBattleStartsAfresh) {
    auto simulation = Simulation();
    ASSERT_TRUE(simulation);
    BattleSimulation::Report first = simulation->Run(50, 11);
    // Runs on the same object, whose squads have just fought 50 battles; anything left on them
    // would show up in the text.
    BattleSimulation::Report again = simulation->Run(50, 11);
    EXPECT_EQ(BattleSimulation::ToJson(first), BattleSimulation::ToJson(again));
    EXPECT_EQ(first.Count, 50);
    // Every battle falls into exactly one of the three outcomes.
    EXPECT_EQ(first.WinsA + first.WinsB + first.Undecided, 50);
    EXPECT_GT(first.AverageUnitTurns, 0.0);

    auto fresh = Simulation();
    EXPECT_EQ(BattleSimulation::ToJson(fresh->Run(50, 11)), BattleSimulation::ToJson(first))
        << "nothing of earlier battles (experience, levels, wounds) carries over";
    // Only the count is checked: another seed may give other results, but nothing requires it to.
    BattleSimulation::Report other = fresh->Run(50, 12);
    EXPECT_EQ(other.Count, 50);

    // The squads are examined only after Restore, since a run may leave them as its last battle
    // did.
    simulation->Restore();
    for (UniteSquad* squad : {&simulation->SquadA(), &simulation->SquadB()})
        for (const auto& unit : squad->Unites) {
            EXPECT_EQ(unit->Level, 1);
            EXPECT_EQ(unit->Hp, unit->MaxHp);
        }
}

TEST(BattleSimulation, TheReportHasItsKeysAndBadTemplatesAreRefusedWithAMessage) {
    // Filled in the order of the Report's fields. The three averages differ from each other, so a
    // value written under the wrong average's key is noticed.
    std::string json = BattleSimulation::ToJson({4, 1, 2, 1, 12.5, 30.0, 0.25});
    for (const char* key : {"\"count\": 4", "\"winsA\": 1", "\"winsB\": 2", "\"undecided\": 1",
                            "\"averageUnitTurns\": 12.5", "\"averageHpLeftA\": 30", "\"averageHpLeftB\": 0.25"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;

    // The message has to name both the side and the path, so that the user can tell which of the
    // two templates failed.
    auto missing = BattleSimulation::Create("Prefabs/Battle/NoSuchSquad", SQUAD_B, {BANNERET_FIXTURES_DIR});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("squad A \"Prefabs/Battle/NoSuchSquad\""), std::string::npos) << missing.Error();
    auto notASquad = BattleSimulation::Create(SQUAD_A, "Prefabs/Battle/Soldier", {BANNERET_FIXTURES_DIR});
    ASSERT_FALSE(notASquad);
    EXPECT_NE(notASquad.Error().find("holds no UniteSquad"), std::string::npos) << notASquad.Error();
}

TEST(BattleSimulation, TheCommandLineRunsItAndWritesTheReport) {
    TestWorld folder;  // a data folder of its own for the report
    std::string report = folder.DataFolder() + "/battles.json";
    // The folder is made first, so that the runner has somewhere to write the report.
    ASSERT_TRUE(Files::CreateFolder(folder.DataFolder()));
    auto parsed = CommandLine::Parse({"--headless", "--simulate-battle", SQUAD_A, SQUAD_B, "--count", "20", "--seed",
                                      "3", "--report", report, "--content-dir", BANNERET_FIXTURES_DIR});
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed->Count, 20);
    EXPECT_EQ(HeadlessRunner::Run(*parsed), 0);
    auto text = Files::ReadText(report);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_NE(text->find("\"count\": 20"), std::string::npos) << *text;

    // Each entry pairs arguments with a part of the message they must produce: a battle without
    // --headless, a single template, --count without a battle, and a count of 0, which is refused
    // just like text that is no number.
    for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--simulate-battle", "A", "B"}, "--simulate-battle works with --headless"},
             {{"--headless", "--simulate-battle", "A"}, "--simulate-battle needs two squad templates"},
             {{"--headless", "--count", "5"}, "--count works with --simulate-battle"},
             {{"--headless", "--simulate-battle", "A", "B", "--count", "0"}, "--count: \"0\" is not a number"}}) {
        auto refused = CommandLine::Parse(arguments);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.Error().find(message), std::string::npos) << refused.Error();
    }
}

// Battle i of a run is seeded from (seed, i) alone, so spreading a run over threads changes
// nothing: the same report for 1, 2 and 8 threads, run after run, and the report these seeds
// have given since battles got seeds of their own.
TEST(BattleSimulation, TheSameSeedGivesTheSameReportOnAnyNumberOfThreads) {
    auto simulation = Simulation();
    ASSERT_TRUE(simulation);
    struct Case {
        int Count;
        std::uint64_t Seed;
        // Null when no recorded report exists; the case then only compares thread counts with each
        // other.
        const char* Report;
    };
    // The first case is tied to recorded results, in which 25 + 175 + 0 makes up the 200 battles.
    // The second has 5 battles for up to 8 threads, so some threads can find nothing to do.
    for (const Case& c : {Case{200, 11,
                               R"({"count":200,"winsA":25,"winsB":175,"undecided":0,"averageUnitTurns":37.42,)"
                               R"("averageHpLeftA":15.79,"averageHpLeftB":178.6})"},
                          Case{5, 3, nullptr}}) {
        std::string single = BattleSimulation::ToJson(simulation->Run(c.Count, c.Seed, 1));
        if (c.Report) {
            std::string compact = single;
            // Drops the layout of the JSON, so the recorded text can stay compact; no key or value
            // in it contains a blank.
            std::erase_if(compact, [](char ch) { return ch == ' ' || ch == '\n'; });
            EXPECT_EQ(compact, c.Report);
        }
        // Each thread count runs twice on the same simulation, so state left behind by an earlier
        // run would show as well as a dependence on the number of threads.
        for (int jobs : {1, 2, 8})
            for (int run = 0; run < 2; ++run)
                EXPECT_EQ(BattleSimulation::ToJson(simulation->Run(c.Count, c.Seed, jobs)), single)
                    << c.Count << " battles, seed " << c.Seed << ", " << jobs << " threads, run " << run;
    }
    EXPECT_EQ(BattleSimulation::ToJson(simulation->Run(30, 11, 8)),
              BattleSimulation::ToJson(simulation->Run(30, 11, 2)))
        << "a pool of another size gives the same report";
    // A thread count of 0 stands for all cores and must find the 25 wins recorded above.
    EXPECT_EQ(simulation->Run(200, 11, 0).WinsA, 25) << "all cores";
}

// One battle fights as it always has for its seed: the seed of battle 0 is the run's seed, and
// a seeded battle is the same draw for draw (results of the shipped squads taken when the random
// source became xoshiro256**; the engine's later speed work must leave them as they are).
TEST(BattleSimulation, ASingleBattleFightsAsItAlwaysHasForItsSeed) {
    Log::SetMuted(true);
    struct Case {
        const char* A;
        const char* B;
        std::uint64_t Seed;
        int Turns;
        bool WinsA;
        int HpLeftA;
        int HpLeftB;
    };
    // In each row the beaten side has 0 hit points left: with seed 7 the first pair ends 213 to 0
    // for A, with seed 3 it ends 0 to 37 for B.
    for (const Case& c :
         {Case{"Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad", 3, 55, false, 0, 37},
          Case{"Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad", 7, 63, true, 213, 0},
          Case{"Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad", 11, 53, false, 0, 220},
          Case{"Prefabs/Squads/UnholySquad", "Prefabs/Squads/HumanGriffinSquad", 3, 58, false, 0, 398},
          Case{"Prefabs/Squads/UnholySquad", "Prefabs/Squads/HumanGriffinSquad", 7, 84, false, 0, 286},
          Case{"Prefabs/Squads/UnholySquad", "Prefabs/Squads/HumanGriffinSquad", 11, 67, false, 0, 357}}) {
        auto created = BattleSimulation::Create(c.A, c.B, {});
        ASSERT_TRUE(created) << created.Error();
        BattleSimulation& simulation = **created;
        BattleSimulation::Report report = simulation.Run(1, c.Seed, 1);
        // With a single battle the averages are that battle's own whole numbers, so they can be
        // compared exactly.
        EXPECT_EQ(report.AverageUnitTurns, c.Turns) << c.A << " against " << c.B << ", seed " << c.Seed;
        EXPECT_EQ(report.WinsA, c.WinsA ? 1 : 0) << c.A << " against " << c.B << ", seed " << c.Seed;
        EXPECT_EQ(report.AverageHpLeftA, c.HpLeftA) << c.A << " against " << c.B << ", seed " << c.Seed;
        EXPECT_EQ(report.AverageHpLeftB, c.HpLeftB) << c.A << " against " << c.B << ", seed " << c.Seed;

        Random::Seed(c.Seed);
        // Values forced by an earlier test would otherwise be handed out in place of the seeded
        // draws.
        Random::ClearForced();
        // FightOne returns the number of unit turns. It follows Run without a Restore in between,
        // so an equal count also shows that the battle before it left no trace.
        EXPECT_EQ(simulation.FightOne(), c.Turns) << "seeded by hand, " << c.A << ", seed " << c.Seed;
    }
}

// The win chance fights copies of the squads; copied faithfully, with the same seed they fight
// every battle exactly as the squads themselves do.
TEST(BattleSimulation, TheWinChanceOfTheSameSquadsAndSeedCountsTheSameWins) {
    Log::SetMuted(true);
    for (const auto& [a, b] :
         {std::pair{SQUAD_A, SQUAD_B}, std::pair{"Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad"}}) {
        SCOPED_TRACE(std::string(a) + " against " + b);
        auto created = BattleSimulation::Create(a, b, {BANNERET_FIXTURES_DIR});
        ASSERT_TRUE(created) << created.Error();
        BattleSimulation& simulation = **created;
        // CountWins works from the squads as they stand, so they have to be in their template
        // state first.
        simulation.Restore();
        // The seed comes before the number of battles here, while Run takes the number first: both
        // calls mean 300 battles from seed 11.
        const int wins = WinChance::CountWins(simulation.SquadA(), simulation.SquadB(), 11, 300, 3);
        EXPECT_EQ(wins, simulation.Run(300, 11).WinsA);
    }
}

// Whatever a battle (or anything else) changed on a unit, the next battle starts from the unit as
// the template made it: every field of its table, and nothing left of the battle outside them.
TEST(BattleSimulation, EveryBattleStartsFromEveryFieldOfTheTemplateUnits) {
    auto simulation = Simulation();
    ASSERT_TRUE(simulation);
    const auto& fields = UniteProperties::Fields();
    // These pointers are read again after Restore, so the test depends on Restore refilling the
    // same unit objects instead of replacing them.
    std::vector<UniteProperties*> units;
    for (UniteSquad* squad : {&simulation->SquadA(), &simulation->SquadB()})
        for (const auto& unit : squad->Unites) units.push_back(unit.Get());
    // Every field as text, taken before anything is changed; start[i] belongs to units[i].
    std::vector<std::vector<std::string>> start;
    for (UniteProperties* unit : units) start.push_back(unite_field_values::Texts(fields, *unit));

    for (UniteProperties* unit : units) {
        unite_field_values::SetAll(fields, *unit, unite_field_values::Unit());
        // These three changes lie outside the field table, so comparing the texts would not reveal
        // them; each has a check of its own after Restore.
        unit->SetDoubleAttack();
        unit->AddUsedShield(AttackTypes::Fire);
        unit->WaitBufUniteState = UniteProperties::BattleUniteStates::Wait;
    }
    simulation->Restore();
    for (std::size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(units[i]->Object().Name);
        EXPECT_EQ(unite_field_values::Texts(fields, *units[i]), start[i]);
        EXPECT_FALSE(units[i]->IsDoubleAttack()) << "no second attack owed from the last battle";
        EXPECT_FALSE(units[i]->IsUsedShield(AttackTypes::Fire));
        EXPECT_EQ(units[i]->WaitBufUniteState, UniteProperties::BattleUniteStates{0});
    }
}
