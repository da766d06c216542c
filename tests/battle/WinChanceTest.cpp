#include "BattleFixture.h"

#include "battle/WinChance.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace battle_fixture;

namespace {
// Two evenly matched squads of three: neither side wins every battle.
const std::string EVEN_A = Squad("a", {Unit("a1", "Line=\"0\" Position=\"0\" Hp=\"60\" MaxHp=\"60\" Accuracy=\"70\""),
                                       Unit("a2", "Line=\"0\" Position=\"1\" Hp=\"60\" MaxHp=\"60\" Accuracy=\"70\""),
                                       Unit("a3",
                                            "Line=\"1\" Position=\"1\" Hp=\"40\" MaxHp=\"40\" Accuracy=\"70\" "
                                            "DamageAreaType=\"All\"")});
const std::string EVEN_B = Squad("b", {Unit("b1", "Line=\"0\" Position=\"0\" Hp=\"60\" MaxHp=\"60\" Accuracy=\"70\""),
                                       Unit("b2", "Line=\"0\" Position=\"1\" Hp=\"60\" MaxHp=\"60\" Accuracy=\"70\""),
                                       Unit("b3",
                                            "Line=\"1\" Position=\"1\" Hp=\"40\" MaxHp=\"40\" Accuracy=\"70\" "
                                            "DamageAreaType=\"All\"")});
const std::string GIANTS = Squad(
    "%s", {Unit("%s1", "Line=\"0\" Position=\"0\" Hp=\"900\" MaxHp=\"900\" Accuracy=\"95\"", {"Damage=\"200\""}),
           Unit("%s2", "Line=\"0\" Position=\"1\" Hp=\"900\" MaxHp=\"900\" Accuracy=\"95\"", {"Damage=\"200\""})});
const std::string WEAKLING =
    Squad("%s", {Unit("%s1", "Line=\"0\" Position=\"0\" Hp=\"10\" MaxHp=\"10\" Accuracy=\"20\"", {"Damage=\"1\""})});

std::string Named(std::string xml, const std::string& id) {
    for (std::string::size_type at = xml.find("%s"); at != std::string::npos; at = xml.find("%s"))
        xml.replace(at, 2, id);
    return xml;
}

// What an estimate must leave as it was, unit by unit.
struct UnitState {
    int Hp, MaxHp, Level, Experience, Line, Position, AttackBonus, Defence;
    bool operator==(const UnitState&) const = default;
};
std::vector<UnitState> StateOf(UniteSquad& squad) {
    std::vector<UnitState> state;
    for (const auto& unit : squad.Unites)
        state.push_back({unit->Hp, unit->MaxHp, unit->Level, unit->Experience, unit->Line, unit->Position,
                         unit->AttackBonusEffectValue, unit->DefenceBonusEffectValue});
    return state;
}

// Polls as a frame would, for at most about a minute (a stuck estimate fails, a slow machine does not).
bool WaitUntilReady(const WinChance& estimate) {
    for (int i = 0; i < 60000 && !estimate.IsReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return estimate.IsReady();
}
}  // namespace

TEST(WinChance, TheSameSeedGivesTheSameWinsOnOneThreadAndOnMany) {
    BattleWorld battle(EVEN_A, EVEN_B);
    const int one = WinChance::CountWins(*battle.A, *battle.B, 42, 300, 1);
    EXPECT_GT(one, 0) << "evenly matched: the attacker wins some";
    EXPECT_LT(one, 300) << "and loses some";
    for (int jobs : {2, 3, 8}) EXPECT_EQ(WinChance::CountWins(*battle.A, *battle.B, 42, 300, jobs), one) << jobs;
    EXPECT_EQ(WinChance::CountWins(*battle.A, *battle.B, 42, 300, 0), one) << "every core";

    WinChance polled(*battle.A, *battle.B, 42, 300, 4);
    ASSERT_TRUE(WaitUntilReady(polled));
    EXPECT_EQ(polled.Wins(), one);
    EXPECT_EQ(polled.Percent(), static_cast<int>(std::lround(100.0 * one / 300)));
}

TEST(WinChance, AnOverwhelmingSquadAlmostAlwaysWinsAndItsVictimAlmostNever) {
    struct Case {
        const char* Name;
        std::string Attacker;
        std::string Defender;
        int MinPercent;
        int MaxPercent;
    } cases[] = {
        {"giants attack a weakling", Named(GIANTS, "a"), Named(WEAKLING, "b"), 99, 100},
        {"a weakling attacks giants", Named(WEAKLING, "a"), Named(GIANTS, "b"), 0, 1},
    };
    for (const Case& c : cases) {
        BattleWorld battle(c.Attacker, c.Defender);
        WinChance estimate(*battle.A, *battle.B, 7);
        ASSERT_TRUE(WaitUntilReady(estimate)) << c.Name;
        EXPECT_EQ(estimate.Battles(), WinChance::BATTLES);
        EXPECT_GE(*estimate.Percent(), c.MinPercent) << c.Name;
        EXPECT_LE(*estimate.Percent(), c.MaxPercent) << c.Name;
    }
}

TEST(WinChance, TheSquadsAreCopiedAsTheyStandAndTheOriginalsStayUntouched) {
    BattleWorld battle(EVEN_A, EVEN_B);
    battle.world.Frames(1);
    // A bonus as worn items give it, set after the squad summed its effects.
    battle.Unit("a1")->AttackBonusEffectValue = 40;
    battle.Unit("a2")->Experience = 17;
    const auto beforeA = StateOf(*battle.A);
    const auto beforeB = StateOf(*battle.B);
    std::size_t objects = 0;
    battle.world->Visit([&](SceneObject&) { ++objects; });

    const int fresh = WinChance::CountWins(*battle.A, *battle.B, 3, 400, 4);
    EXPECT_EQ(StateOf(*battle.A), beforeA);
    EXPECT_EQ(StateOf(*battle.B), beforeB);
    std::size_t objectsAfter = 0;
    battle.world->Visit([&](SceneObject&) { ++objectsAfter; });
    EXPECT_EQ(objectsAfter, objects) << "nothing is made in the squads' world";
    EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::Start);

    // Wounds count: the same squads with the attacker's front line at 5 hit points win less often.
    battle.Unit("a1")->Hp = 5;
    battle.Unit("a2")->Hp = 5;
    EXPECT_LT(WinChance::CountWins(*battle.A, *battle.B, 3, 400, 4), fresh);
    // And so does the bonus: without it the attacker wins less often than with it.
    battle.Unit("a1")->Hp = 60;
    battle.Unit("a2")->Hp = 60;
    battle.Unit("a1")->AttackBonusEffectValue = 0;
    EXPECT_LT(WinChance::CountWins(*battle.A, *battle.B, 3, 400, 4), fresh);
}

TEST(WinChance, CancellingOrDestroyingMidRunStopsTheWorkersSafely) {
    BattleWorld battle(EVEN_A, EVEN_B);
    {
        WinChance estimate(*battle.A, *battle.B, 1, 1000000, 4);
        for (int i = 0; i < 60000 && estimate.Fought() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GT(estimate.Fought(), 0);
        estimate.Cancel();
        EXPECT_FALSE(estimate.IsReady());
        EXPECT_FALSE(estimate.Percent().has_value());
    }  // the destructor waits for the workers
    // Destroyed at once, before any worker took a battle; and with the squads' world gone right after.
    for (int i = 0; i < 5; ++i) {
        auto estimate = std::make_unique<WinChance>(*battle.A, *battle.B, 1, 1000000, 3);
        estimate.reset();
    }
    auto late = std::make_unique<BattleWorld>(EVEN_A, EVEN_B);
    auto estimate = std::make_unique<WinChance>(*late->A, *late->B, 1, 1000000, 3);
    late.reset();  // the copies were made at the start: the workers never look back
    estimate.reset();
}

TEST(WinChance, AWorkerThreadSeesNoRunningGameForTheHighestLevel) {
    // The game's highest level is read through the game's own handles, which mean nothing on a
    // worker thread with a World of its own.
    UniteProperties::SetMaxLevelSource([]() -> std::optional<int> { return 12; });
    int seenHere = UniteProperties::MaxLevel();
    int seenThere = 0;
    std::thread worker([&] { seenThere = UniteProperties::MaxLevel(); });
    worker.join();
    UniteProperties::SetMaxLevelSource(nullptr);
    EXPECT_EQ(seenHere, 12);
    EXPECT_EQ(seenThere, UniteProperties::DEFAULT_MAX_LEVEL);
}
