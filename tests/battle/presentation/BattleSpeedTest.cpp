#include "battle/presentation/BattleScreenFixture.h"

#include "battle/presentation/BattleSpeed.h"
#include "battle/presentation/BattleSpeedButton.h"
#include "platform/Settings.h"
#include "platform/Widget.h"

#include <string>
#include <vector>

namespace {
constexpr const char* HUMANS = "Prefabs/Squads/HumanHeroSquad";
constexpr const char* HORDE = "Prefabs/Squads/HordeSquad";
constexpr double FRAME = 1.0 / 60.0;  // seconds handed to each frame
}  // namespace

TEST(BattleSpeed, TheButtonsCycleIsOneTwoFourAndABadStoredValueMeansOne) {
    TestWorld world;
    struct Case {
        const char* Stored;
        int Speed;
        int Next;
    } cases[] = {{"", 1, 2}, {"1", 1, 2}, {"2", 2, 4}, {"4", 4, 1}, {"3", 1, 2}, {"fast", 1, 2}, {"-2", 1, 2}};
    for (const auto& c : cases) {
        Settings::SetString(BattleSpeed::SETTING, c.Stored);
        EXPECT_EQ(BattleSpeed::Stored(), c.Speed) << "stored \"" << c.Stored << "\"";
        EXPECT_EQ(BattleSpeed::Next(c.Speed), c.Next) << "stored \"" << c.Stored << "\"";
    }
}

TEST_F(BattleScreenFixture, TheSpeedButtonAndKeySCycleTheSpeedKeepItAndTheBattleRunsAtIt) {
    Open(HUMANS, HORDE);
    auto* speedButton = world->FindFirst<BattleSpeedButton>(true);
    ASSERT_NE(speedButton, nullptr);
    auto* button = speedButton->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(speedButton->Label.Get(), nullptr);
    EXPECT_EQ(speedButton->Label->Value, "Speed 1x");
    EXPECT_EQ(world->TimeScale(), 1.0);
    EXPECT_TRUE(speedButton->Object().ActiveInHierarchy()) << "shown for the whole battle";

    button->Click();
    EXPECT_EQ(speedButton->Label->Value, "Speed 2x");
    EXPECT_EQ(Settings::GetString(BattleSpeed::SETTING), "2");
    EXPECT_EQ(world->TimeScale(), 2.0);

    world->Input().KeysPressed = {"S"};
    world.Frames(1);
    world->Input().KeysPressed.clear();
    EXPECT_EQ(speedButton->Label->Value, "Speed 4x");
    EXPECT_EQ(world->TimeScale(), 4.0);
    Settings::Reload();
    EXPECT_EQ(BattleSpeed::Stored(), 4) << "written to the settings file";

    button->Click();
    EXPECT_EQ(speedButton->Label->Value, "Speed 1x");
    EXPECT_EQ(world->TimeScale(), 1.0);
    button->Click();

    battle->ClearBattle();
    EXPECT_EQ(world->TimeScale(), 1.0) << "the map runs at its own pace again";
    EXPECT_EQ(BattleSpeed::Stored(), 2) << "the choice outlasts the battle";
}

namespace {
// One stretch of a shown battle: the frames of FRAME seconds it took and the unit turns in it.
struct Stretch {
    int Frames = 0;
    int Turns = 0;
};

// A shown battle of the shipped squads at the stored speed: from its start until the human
// player's first unit waits, then from that unit's Pass until the next one waits.
std::vector<Stretch> StretchesOfABattle(const char* storedSpeed) {
    TestWorld world;
    Settings::SetString(BattleSpeed::SETTING, storedSpeed);
    auto opened = BattleLauncher::Open(*world, HUMANS, HORDE, "");
    EXPECT_TRUE(opened) << opened.Error();
    if (!opened) return {};
    BattleController* battle = *opened;
    world.Frames(2, FRAME);  // the battle screen starts and the battle begins
    auto untilWaiting = [&] {
        Stretch stretch;
        int turns = battle->UnitTurns();
        while (!battle->IsWaitingForPlayer() && battle->BattleState == BattleController::BattleStates::Battle &&
               stretch.Frames < 100000) {
            world->Frame(FRAME);
            ++stretch.Frames;
        }
        stretch.Turns = battle->UnitTurns() - turns;
        return stretch;
    };
    std::vector<Stretch> stretches;
    stretches.push_back(untilWaiting());
    battle->Pass();
    stretches.push_back(untilWaiting());
    EXPECT_TRUE(battle->IsWaitingForPlayer());
    return stretches;
}
}  // namespace

// The waits of a shown battle (animations, hit texts, front-line advances) are world time: at 2x
// each takes half the frames, at 4x a quarter. Only a step without a wait still takes its one
// frame at any speed: at most 7 a turn (five steps, two more for a double attack), and one more
// frame per wait where it does not end on a frame.
TEST(BattleSpeed, AtTwoAndFourTimesTheShownStepsTakeAHalfAndAQuarterOfTheFrames) {
    std::vector<Stretch> normal = StretchesOfABattle("1");
    ASSERT_EQ(normal.size(), 2u);
    for (int speed : {2, 4}) {
        std::vector<Stretch> fast = StretchesOfABattle(speed == 2 ? "2" : "4");
        ASSERT_EQ(fast.size(), 2u);
        for (std::size_t i = 0; i < normal.size(); ++i) {
            SCOPED_TRACE("speed " + std::to_string(speed) + ", stretch " + std::to_string(i));
            ASSERT_GT(normal[i].Turns, 0);
            EXPECT_EQ(fast[i].Turns, normal[i].Turns) << "the same battle, only faster";
            const double scaled = static_cast<double>(normal[i].Frames) / speed;
            const int frameSteps = 2 * 7 * normal[i].Turns;  // steps without a wait, and rounding
            EXPECT_GE(fast[i].Frames, static_cast<int>(scaled) - 1);
            EXPECT_LE(fast[i].Frames, scaled + frameSteps);
            EXPECT_LT(fast[i].Frames, normal[i].Frames * 0.6)
                << "the waits, not the frame steps, make most of a battle";
        }
    }
}
