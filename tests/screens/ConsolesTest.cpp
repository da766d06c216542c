#include "support/TestWorld.h"

#include "platform/DateTime.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/TextConsole.h"
#include "screens/UserConsole.h"
#include "turns/MainController.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The two spaces in "message" count as blank, so the user console hides itself in its first frame.
const char* CONSOLES = R"(<Scene name="map">
  <Object name="debug console"><Text/><TextConsole/></Object>
  <Object name="user console"><Widget/><UserConsole/>
    <Object name="message"><Text Value="  "/></Object>
  </Object>
</Scene>)";

class Consoles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(World->LoadSceneFromText(CONSOLES));
        // Hour, minute and second have one digit each, so the expected "07:05:09" also checks the
        // leading zeros.
        DateTime::SetFixedNow(DateTime{2026, 3, 14, 7, 5, 9, 0});
    }
    // The fixed time is static and would outlive the fixture, so it is cleared here.
    void TearDown() override { DateTime::SetFixedNow(std::nullopt); }

    TextConsole& Debug() { return *World->Find("debug console", true)->GetComponent<TextConsole>(); }
    std::string DebugText() { return World->Find("debug console", true)->GetComponent<Text>()->Value; }
    UserConsole& User() { return *World->Find("user console", true)->GetComponent<UserConsole>(); }
    SceneObject& UserObject() { return *World->Find("user console", true); }
    std::string Message() { return World->Find("message", true)->GetComponent<Text>()->Value; }

    TestWorld World;
};
}  // namespace

TEST_F(Consoles, DebugLogKeepsTheTwentyNewestLinesNewestFirst) {
    Debug().AppendText("0");  // before the console has started
    Debug().AppendText("1");
    EXPECT_EQ(DebugText(), "1\r\n0\r\n");
    World.Frames(1);
    // With "0" and "1" this makes 25 lines; the limit of 20 drops 0 to 4.
    for (int line = 2; line < 25; ++line) Debug().AppendText(std::to_string(line));
    std::string expected;
    for (int line = 24; line >= 5; --line) expected += std::to_string(line) + "\r\n";
    EXPECT_EQ(DebugText(), expected);
}

TEST_F(Consoles, DebugLogCountsEveryPieceOfAMultiLineEntry) {
    for (int line = 0; line < 19; ++line) Debug().AppendText("old " + std::to_string(line));
    // The empty piece is skipped, so there are 19 + 3 = 22 lines and two must go. Were it counted,
    // "old 2" would go as well.
    Debug().AppendText("first\r\nsecond\r\n\r\nthird");
    std::string text = DebugText();
    EXPECT_EQ(text.rfind("first\r\nsecond\r\nthird\r\nold 18\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("old 1\r\n"), std::string::npos);  // pushed out with "old 0"
    EXPECT_NE(text.find("old 2\r\n"), std::string::npos);
}

TEST_F(Consoles, UserLogStartsHiddenWhileBlankAndShowsOneTimedMessage) {
    World.Frames(1);
    EXPECT_FALSE(UserObject().ActiveSelf());
    User().AppendText("Saving current game");
    EXPECT_TRUE(UserObject().ActiveSelf());
    // Without a mission game there is no day to begin with, and the clock never shows.
    EXPECT_EQ(Message(), "Saving current game");
    User().AppendText("You can make actions.");
    EXPECT_EQ(Message(), "You can make actions.");
}

// A message begins with the day of the mission game, whatever the clock says.
TEST_F(Consoles, UserLogBeginsWithTheDayOfTheGame) {
    ASSERT_TRUE(World->InstantiateText(R"(<Object name="game"><MainController Day="3"/></Object>)"));
    World.Frames(1);
    User().AppendText("Saving current game");
    EXPECT_EQ(Message(), "Day 3 Saving current game");
    DateTime::SetFixedNow(DateTime{2026, 3, 15, 0, 0, 1, 0});  // past midnight: still day 3
    World->Find("game")->GetComponent<MainController>()->Day = 4;
    User().AppendText("You can make actions.");
    EXPECT_EQ(Message(), "Day 4 You can make actions.");
    // The new day's own message names the day already; a later day's number is not this day.
    User().AppendText("Day 4. It's your turn.");
    EXPECT_EQ(Message(), "Day 4. It's your turn.");
    User().AppendText("Day 40 is far away.");
    EXPECT_EQ(Message(), "Day 4 Day 40 is far away.");
}

TEST_F(Consoles, UserLogHidesTenSecondsAfterTheFirstMessageWasShown) {
    World.Frames(1);
    User().AppendText("first");
    World.Advance(5.0);
    User().AppendText("second");
    EXPECT_EQ(Message(), "second");
    World.Advance(4.8);
    EXPECT_TRUE(UserObject().ActiveSelf());
    World.Advance(0.4);
    EXPECT_FALSE(UserObject().ActiveSelf());

    // The next message shows it again for another ten seconds.
    User().AppendText("third");
    World.Advance(9.8);
    EXPECT_TRUE(UserObject().ActiveSelf());
    World.Advance(0.4);
    EXPECT_FALSE(UserObject().ActiveSelf());
}

TEST_F(Consoles, UserLogHiddenByTheScreenAndShownAgainGetsItsFullTenSeconds) {
    World.Frames(1);
    User().AppendText("first");
    World.Advance(3.0);
    UserObject().SetActive(false);  // another screen hides it
    World.Advance(2.0);
    // Appending to a hidden log starts the timer afresh: at the next check "second" is 9.5 seconds
    // old, "first" 14.5.
    User().AppendText("second");
    World.Advance(9.5);  // past the first message's ten seconds
    EXPECT_TRUE(UserObject().ActiveSelf());
    World.Advance(0.7);
    EXPECT_FALSE(UserObject().ActiveSelf());
}

TEST_F(Consoles, UserLogWithTextAtStartStaysUntilItsTimeIsUp) {
    // Set before the first frame, so the console finds it at its start and times it without
    // AppendText.
    World->Find("message", true)->GetComponent<Text>()->Value = "Welcome";
    World.Frames(1);
    EXPECT_TRUE(UserObject().ActiveSelf());
    World.Advance(9.9);
    EXPECT_TRUE(UserObject().ActiveSelf());
    World.Advance(0.2);
    EXPECT_FALSE(UserObject().ActiveSelf());
}

TEST_F(Consoles, ConsolesWithoutATextDoNothing) {
    ASSERT_TRUE(World->LoadSceneFromText(R"(<Scene name="bare">
      <Object name="debug"><TextConsole/></Object><Object name="user"><UserConsole/></Object>
    </Scene>)"));
    World.Frames(1);
    World->Find("debug")->GetComponent<TextConsole>()->AppendText("line");
    World->Find("user")->GetComponent<UserConsole>()->AppendText("line");
    World.Advance(11.0);
    EXPECT_TRUE(World->Find("user", true)->ActiveSelf());  // nothing to show, nothing to hide
}

// While a panel with a message strip shows, the line stands in that strip (the topmost panel's
// when two show, its own place when the topmost has none); once the panels close it goes back.
TEST(UserConsolePlace, TheLineStandsInTheStripOfThePanelOnTopAndGoesBackAfter) {
    TestWorld world;
    world->SetScreenSize({1280, 720});
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene>
  <Object name="line"><Widget AnchorMin="0.5 1" AnchorMax="0.5 1" OffsetMin="-380 -56" OffsetMax="380 -14"/><UserConsole/>
    <Object name="message"><Text Value=" "/></Object>
  </Object>
  <Object name="first" active="false"><Widget Modal="true"/>
    <Object name="MessageLineSlot"><Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="20 500" OffsetMax="620 540"/></Object>
  </Object>
  <Object name="second" active="false"><Widget Modal="true"/>
    <Object name="MessageLineSlot"><Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="100 300" OffsetMax="900 330"/></Object>
  </Object>
  <Object name="withoutStrip" active="false"><Widget Modal="true"/></Object>
</Scene>)"));
    world.Frames(1);
    auto* line = world->Find("line", true)->GetComponent<Widget>();
    auto* console = world->Find("line", true)->GetComponent<UserConsole>();
    auto rect = [&] {
        console->AppendText("message");
        world.Frames(1);
        const UiRect at = line->ScreenRect();
        return glm::vec4(at.X, at.Y, at.Width, at.Height);
    };
    auto near = [](const glm::vec4& a, const glm::vec4& b) {
        return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.01f)));
    };
    const glm::vec4 home = rect();
    EXPECT_TRUE(near(home, glm::vec4(260.0f, 664.0f, 760.0f, 42.0f)));
    world->Find("first", true)->SetActive(true);
    EXPECT_TRUE(near(rect(), glm::vec4(20.0f, 500.0f, 600.0f, 40.0f)));
    world->Find("second", true)->SetActive(true);
    EXPECT_TRUE(near(rect(), glm::vec4(100.0f, 300.0f, 800.0f, 30.0f))) << "the later panel lies on top";
    world->Find("second", true)->SetActive(false);
    // A panel without a strip on top: the line is not left in the strip of the panel under it.
    world->Find("withoutStrip", true)->SetActive(true);
    EXPECT_TRUE(near(rect(), home));
    world->Find("withoutStrip", true)->SetActive(false);
    world->Find("first", true)->SetActive(false);
    EXPECT_TRUE(near(rect(), home));
    // The strip follows its panel to another window size.
    world->Find("first", true)->SetActive(true);
    world->SetScreenSize({1920, 1080});
    EXPECT_TRUE(near(rect(), glm::vec4(30.0f, 750.0f, 900.0f, 60.0f)));
}
