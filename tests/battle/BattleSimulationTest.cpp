#include "BattleSimulation.h"
#include "CommandLine.h"
#include "HeadlessRunner.h"

#include "support/TestWorld.h"

#include "battle/BattleController.h"
#include "platform/Files.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

namespace {
const char* SQUAD_A = "Prefabs/Battle/SquadOfThree";
const char* SQUAD_B = "Prefabs/Battle/SquadOfTwo";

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
    BattleSimulation::Report again = simulation->Run(50, 11);
    EXPECT_EQ(BattleSimulation::ToJson(first), BattleSimulation::ToJson(again));
    EXPECT_EQ(first.Count, 50);
    EXPECT_EQ(first.WinsA + first.WinsB + first.Undecided, 50);
    EXPECT_GT(first.AverageUnitTurns, 0.0);

    auto fresh = Simulation();
    EXPECT_EQ(BattleSimulation::ToJson(fresh->Run(50, 11)), BattleSimulation::ToJson(first))
        << "nothing of earlier battles (experience, levels, wounds) carries over";
    BattleSimulation::Report other = fresh->Run(50, 12);
    EXPECT_EQ(other.Count, 50);

    simulation->Restore();
    for (UniteSquad* squad : {&simulation->SquadA(), &simulation->SquadB()})
        for (const auto& unit : squad->Unites) {
            EXPECT_EQ(unit->Level, 1);
            EXPECT_EQ(unit->Hp, unit->MaxHp);
        }
}

TEST(BattleSimulation, TheReportHasItsKeysAndBadTemplatesAreRefusedWithAMessage) {
    std::string json = BattleSimulation::ToJson({4, 1, 2, 1, 12.5, 30.0, 0.25});
    for (const char* key : {"\"count\": 4", "\"winsA\": 1", "\"winsB\": 2", "\"undecided\": 1",
                            "\"averageUnitTurns\": 12.5", "\"averageHpLeftA\": 30", "\"averageHpLeftB\": 0.25"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;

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
    ASSERT_TRUE(Files::CreateFolder(folder.DataFolder()));
    auto parsed = CommandLine::Parse({"--headless", "--simulate-battle", SQUAD_A, SQUAD_B, "--count", "20", "--seed",
                                      "3", "--report", report, "--content-dir", BANNERET_FIXTURES_DIR});
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed->Count, 20);
    EXPECT_EQ(HeadlessRunner::Run(*parsed), 0);
    auto text = Files::ReadText(report);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_NE(text->find("\"count\": 20"), std::string::npos) << *text;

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
