/*
 * Plays dialogs inside a small mission and records what the display is told to show. Load makes a
 * scene where dialog "d" is the first objective and a 99-day survival the second, so an index of 1
 * means that the dialog has ended. The tests read or skip messages, let frames run for the next
 * one to appear, and compare the recorded calls with the mission's index. Later ones start dialogs
 * from a trigger to see which of trigger and mission moves on.
 */
#include "missions/MissionScenes.h"

#include "missions/TriggerForAction.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

using namespace mission_scenes;

namespace {

using Calls = std::vector<std::string>;

// A raw message object `name` with the message key `key` and whatever objects `inner` holds.
std::string RawMessage(const std::string& name, const std::string& key, const std::string& inner = "",
                       bool active = true) {
    // The inner objects come after the DialogMessage inside the same element, so they are children
    // of this object, and making it inactive takes them out of the dialog too.
    return "<Object name=\"" + name + "\"" + (active ? "" : " active=\"false\"") + "><DialogMessage Message=\"" + key +
           "\"/>" + inner + "</Object>";
}

class Dialogs : public ::testing::Test {
public:
    // The dialog "d" is the mission's first sequential action, a long survival the second; the
    // trigger "trigger" (no volume) starts the dialog "t" and then fails the mission.
    void Load(const std::string& dialogMessages, const std::string& more = "", bool withDisplay = true) {
        ASSERT_TRUE(world->LoadSceneFromText(
            Game(R"(SequentialActions="#d;#b")",
                 Dialog("d", dialogMessages) + Action("b", "SurviveAction", R"(Days="99")") + more)));
        // The main controller comes with the scene, so the display can be attached only after
        // loading. It must be attached before the frames run, because a dialog without a display
        // counts its messages as read.
        if (withDisplay) MainController::CurrentMainController->SetDialogPresenter(&display);
        world.Frames(2);
    }
    MissionController* Mission() { return world->Find("main")->GetComponent<MissionController>(); }
    DialogAction* Get(const std::string& name) { return world->Find(name, true)->GetComponent<DialogAction>(); }
    // Reads every message the display shows until none follows; the calls the display saw.
    Calls ReadAll() {
        // The limit of 20 rounds ends the loop if a dialog keeps showing messages, so the test
        // fails on its comparison and does not run for ever. Two frames follow each reading, as
        // the next message is not shown in the frame of the reading.
        for (int guard = 0; guard < 20 && display.Shown; ++guard) {
            EXPECT_EQ(Mission()->SequentialActionsIndex, 0) << "the mission waits while a message shows";
            display.Read();
            world.Frames(2);
        }
        return display.Calls;
    }

    MapTestWorld world{Templates()};
    DialogRecorder display;
};

TEST_F(Dialogs, MessagesAlternateLeftAndRightInTreeOrderOnActiveObjectsOnly) {
    struct Case {
        const char* Name;
        std::string Messages;
        Calls Shown;
    };
    // Sides go by place among the messages that take part, not among all that are written: with b
    // inactive, c is the second and stands on the right. An inactive parent removes its active
    // children as well, so d follows a directly.
    const Case cases[] = {
        {"three messages", Message("a") + Message("b") + Message("c"), {"Left a", "Right b", "Left c"}},
        {"an inactive message is left out", Message("a") + Message("b", false) + Message("c"), {"Left a", "Right c"}},
        {"children depth first",
         RawMessage("p", "a", RawMessage("q", "b")) + RawMessage("r", "c"),
         {"Left a", "Right b", "Left c"}},
        {"under an inactive object",
         Message("a") + RawMessage("p", "b", RawMessage("q", "c"), false) + Message("d"),
         {"Left a", "Right d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorder collects calls across scenes, so it is emptied before each case.
        display = DialogRecorder{};
        Load(c.Messages);
        EXPECT_EQ(ReadAll(), c.Shown);
        EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "the last message read ends the dialog";
        EXPECT_FALSE(Get("d")->IsRunning());
    }
}

TEST_F(Dialogs, TheDialogsOwnObjectSpeaksFirst) {
    ASSERT_TRUE(world->LoadSceneFromText(Game(
        R"(SequentialActions="#d;#b")", R"(<Object name="d" id="d"><DialogAction/><DialogMessage Message="own"/>)" +
                                            Message("child") + "</Object>" +
                                            Action("b", "SurviveAction", R"(Days="99")"))));
    MainController::CurrentMainController->SetDialogPresenter(&display);
    world.Frames(2);
    EXPECT_EQ(ReadAll(), (Calls{"Left own", "Right child"}));
}

TEST_F(Dialogs, AMessageShowsOneShortStepAfterItsTurn) {
    Load(Message("a") + Message("b"));
    ASSERT_NE(display.Shown, nullptr);
    display.Read();
    EXPECT_EQ(display.Shown, nullptr) << "not shown in the same frame";
    // Showing a moved the index to 1 and reading it moves it to 2, past b, although b is not on
    // the display yet.
    EXPECT_EQ(Get("d")->MessageIndex, 2) << "the index moves on at once";
    world.Frames(1);
    EXPECT_EQ(display.Calls, (Calls{"Left a", "Right b"}));
}

TEST_F(Dialogs, ADialogWithoutMessagesEndsAtOnce) {
    Load("");
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    EXPECT_EQ(display.Calls, Calls{}) << "nothing is shown";
}

TEST_F(Dialogs, TheEvaluationPassNeverFinishesADialog) {
    Load(Message("a"));
    // Stands for the mission checking its objectives several times over. The dialog must stay the
    // current one until its message is read.
    for (int day = 0; day < 3; ++day) Mission()->OnActionIsDone();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 0);
    EXPECT_TRUE(Get("d")->IsRunning());
    display.Read();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
}

TEST_F(Dialogs, SkipOfTheActionAdvancesLikeReading) {
    Load(Message("a") + Message("b"));
    Get("d")->Skip();
    world.Frames(2);
    EXPECT_EQ(display.Calls, (Calls{"Left a", "Right b"}));
    Get("d")->Skip();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
}

TEST_F(Dialogs, ARemovedMessageIsPassedOver) {
    Load(Message("a") + Message("b") + Message("c"));
    // Removed while a is showing, after the dialog has begun. Sides were dealt by then, so c, the
    // third message, stays on the left even though it is now shown second.
    world->Destroy(world->Find("b"));
    world.Frames(1);
    display.Read();
    world.Frames(2);
    EXPECT_EQ(display.Calls, (Calls{"Left a", "Left c"})) << "c keeps its side";
}

TEST_F(Dialogs, WithoutADisplayEveryMessageCountsAsRead) {
    Load(Message("a") + Message("b") + Message("c"), "", false);
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    // All three messages were passed within the frames of Load, so the index stands behind the
    // last one.
    EXPECT_EQ(Get("d")->MessageIndex, 3);
}

TEST_F(Dialogs, ADisplayGoneBeforeTheStepReadsTheRestAtOnce) {
    Load(Message("a") + Message("b"));
    display.Read();
    // Taken away after a was read but before b appears, so the pending step finds no display and
    // has to treat b as read.
    MainController::CurrentMainController->SetDialogPresenter(nullptr);
    world.Frames(2);
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "the dialog does not hang";
}

TEST_F(Dialogs, ATriggerStartedDialogAdvancesItsTriggerOnceAndNotTheMission) {
    const std::string trigger = Dialog("t", Message("x") + Message("y")) +
                                R"(<Object name="trigger" id="trigger"><TriggerForAction Id="1"/>
             <Object name="e0"><ActivateDialog DialogAction="#t"/></Object>
             <Object name="e1"><ActivateDialog DialogAction="#t"/></Object>
             <Object name="e2"><ActivateFailMission/></Object></Object>)";
    Load(Message("a"), trigger);
    display.Read();
    ASSERT_EQ(Mission()->SequentialActionsIndex, 1);
    // Drops "Left a" from the mission's own dialog, leaving only the calls of the dialog the
    // trigger starts.
    display.Calls.clear();
    auto* theTrigger = world->Find("trigger")->GetComponent<TriggerForAction>();
    // The trigger runs its events in turn. The first starts t and waits for x and y to be read,
    // the second starts t again and it ends at once, and the third fails the mission. A failed
    // mission therefore proves that the queue got to its end.
    theTrigger->Fire(*world->Find("hero")->GetComponent<DrawPath>());
    world.Frames(2);
    EXPECT_EQ(display.Calls, Calls{"Left x"});
    display.Read();
    world.Frames(2);
    display.Read();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "a dialog outside the mission's order leaves it alone";
    EXPECT_TRUE(Mission()->IsFailed())
        << "the ended dialog, started again by the next event, ends at once and the queue reaches its end";
    EXPECT_EQ(display.Calls, (Calls{"Left x", "Right y"})) << "a read dialog is not shown again";
    EXPECT_EQ(Get("t")->TriggerForAction.Get(), nullptr);
}

TEST_F(Dialogs, AReadSequentialDialogStartedByATriggerDoesNotAdvanceTheMissionAgain) {
    const std::string trigger = R"(<Object name="trigger" id="trigger"><TriggerForAction Id="1"/>
             <Object name="e0"><ActivateDialog DialogAction="#d"/></Object></Object>)";
    Load(Message("a"), trigger);
    display.Read();
    ASSERT_EQ(Mission()->SequentialActionsIndex, 1);
    // Starts d once more, after the mission has moved on from it. If its second ending counted,
    // the index would pass 1 and the survival would be dropped.
    world->Find("trigger")->GetComponent<TriggerForAction>()->Fire(*world->Find("hero")->GetComponent<DrawPath>());
    world.Frames(2);
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "the survival stays the current action";
    EXPECT_EQ(display.Calls, Calls{"Left a"});
}

}  // namespace
