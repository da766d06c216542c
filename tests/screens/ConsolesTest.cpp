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
        DateTime::SetFixedNow(DateTime{2026, 3, 14, 7, 5, 9, 0});
    }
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
    for (int line = 2; line < 25; ++line) Debug().AppendText(std::to_string(line));
    std::string expected;
    for (int line = 24; line >= 5; --line) expected += std::to_string(line) + "\r\n";
    EXPECT_EQ(DebugText(), expected);
}

TEST_F(Consoles, DebugLogCountsEveryPieceOfAMultiLineEntry) {
    for (int line = 0; line < 19; ++line) Debug().AppendText("old " + std::to_string(line));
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
    User().AppendText("second");
    World.Advance(9.5);  // past the first message's ten seconds
    EXPECT_TRUE(UserObject().ActiveSelf());
    World.Advance(0.7);
    EXPECT_FALSE(UserObject().ActiveSelf());
}

TEST_F(Consoles, UserLogWithTextAtStartStaysUntilItsTimeIsUp) {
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
