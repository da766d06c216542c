/*
 * Plays a mission whose first objective is a dialog and checks how its messages are shown, read on
 * and ended. The fixture loads the scene, attaches the display and runs a few frames until the
 * first message is up; the tests then skip, tap or press keys, run frames, and look at the two
 * panels and at the mission's SequentialActionsIndex, which goes from 0 to 1 when the dialog is
 * over. The current presenter and main controller are reached through statics, so they are looked
 * up after a load. The last test starts whole sessions to see which kind attaches a display.
 */
#include "missions/MissionScenes.h"

#include "AutoplayDriver.h"
#include "CommandLine.h"
#include "GameSession.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "screens/DialogController.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

using namespace mission_scenes;

namespace {

using Calls = std::vector<std::string>;

// The mission game of the mission tests with the shipped dialog display and a dialog "talk" as
// its first objective: "Mission Win" (a key of the language files) by "Mission Fiasco", then a
// message whose key no language file has, then a third one without a portrait.
class DialogDisplay : public ::testing::Test {
public:
    // May be called again within a test: it replaces the scene and the display pointer, so
    // pointers from an earlier load must not be kept. An empty argument picks the three default
    // messages.
    void Load(const std::string& dialogMessages = "") {
        const std::string messages =
            dialogMessages.empty()
                ? R"(<Object name="m1"><DialogMessage PersonName="Mission Fiasco" Message="Mission Win" PersonIcon="Prefabs/UI/Portraits/Knight"/></Object>
                     <Object name="m2"><DialogMessage PersonName="Nobody Known" Message="No such key, surely" PersonIcon="Prefabs/UI/Portraits/Warlord"/></Object>
                     <Object name="m3"><DialogMessage PersonName="Mission Fiasco" Message="Third"/></Object>)"
                : dialogMessages;
        world->SetScreenSize({1280, 720});
        ASSERT_TRUE(world->LoadSceneFromText(
            Game(R"(SequentialActions="#talk;#survive")", R"(<Object name="Dialogs" template="Prefabs/UI/Dialogs"/>)" +
                                                              Dialog("talk", messages) +
                                                              Action("survive", "SurviveAction", R"(Days="99")"))));
        // The display is attached after the load, because it belongs to the "Dialogs" object of
        // the new scene, and before the first frame, so the dialog finds it when it starts.
        display = DialogController::Attach(*world);
        ASSERT_NE(display, nullptr);
        world.Frames(3);
    }
    MissionController* Mission() { return world->Find("main")->GetComponent<MissionController>(); }
    template <class T>
    T* Part(const std::string& path) {
        SceneObject* object = world->Find("Dialogs", true);
        // Follows the path one child at a time: "LeftPanel/Name" looks up "LeftPanel", then "Name"
        // below it. The last part moves start to size + 1, which ends the loop; a child that is
        // not found ends it early and fails the test below.
        for (std::size_t start = 0; object && start <= path.size();) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            object = object->FindChild(path.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& path) {
        // The empty path stands for the display itself, as Part would look for a child with an
        // empty name. Asking for the whole hierarchy makes a panel under a hidden display count as
        // hidden.
        auto* widget = path.empty() ? world->Find("Dialogs", true)->GetComponent<Widget>() : Part<Widget>(path);
        return widget && widget->Object().ActiveInHierarchy();
    }
    // A press and a release at a window point, as a tap or a click.
    void Tap(glm::vec2 point) { world.TapScreen(point); }
    // The centre of a widget of the display in window pixels.
    glm::vec2 CentreOf(const std::string& path) {
        UiRect rect = Part<Widget>(path)->ScreenRect();
        return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
    }

    // The widget system is built on this world, so the world must be declared first: it is then
    // constructed earlier and destroyed later.
    MapTestWorld world{Templates()};
    WidgetSystem widgets{*world};
    DialogController* display = nullptr;
};

TEST_F(DialogDisplay, ShowsTheLookedUpTextsAndPortraitOfEachSpeakerOnItsSide) {
    Load();
    ASSERT_TRUE(Shown(""));
    EXPECT_TRUE(Shown("LeftPanel"));
    EXPECT_FALSE(Shown("RightPanel"));
    EXPECT_EQ(Part<Text>("LeftPanel/Name")->Value, MainController::LocalString("Mission Fiasco"));
    // The comparison above would also pass if the lookup just gave the key back; this one rules
    // that out.
    EXPECT_NE(Part<Text>("LeftPanel/Name")->Value, "Mission Fiasco") << "the name is looked up";
    EXPECT_EQ(Part<Text>("LeftPanel/Message")->Value, MainController::LocalString("Mission Win"));
    EXPECT_NE(Part<Text>("LeftPanel/Message")->Value, "Mission Win") << "the message is looked up";
    EXPECT_EQ(Part<Image>("LeftPanel/Portrait")->Sprite, "Prefabs/UI/Portraits/Knight");

    // A skip does not put up the next message at once, hence the frames after it. The default
    // messages go left, right, left, and the objective stays at index 0 until the third is
    // skipped.
    display->Skip();
    world.Frames(2);
    EXPECT_FALSE(Shown("LeftPanel"));
    EXPECT_TRUE(Shown("RightPanel"));
    EXPECT_EQ(Part<Text>("RightPanel/Name")->Value, "Nobody Known") << "a missing key shows as it stands";
    EXPECT_EQ(Part<Text>("RightPanel/Message")->Value, "No such key, surely");
    EXPECT_EQ(Part<Image>("RightPanel/Portrait")->Sprite, "Prefabs/UI/Portraits/Warlord");

    display->Skip();
    world.Frames(2);
    EXPECT_TRUE(Shown("LeftPanel"));
    EXPECT_EQ(Part<Text>("LeftPanel/Message")->Value, "Third");
    EXPECT_FALSE(Shown("LeftPanel/Portrait")) << "no portrait: the frame is not left empty";
    EXPECT_EQ(Mission()->SequentialActionsIndex, 0);

    display->Skip();
    world.Frames(2);
    EXPECT_FALSE(Shown("")) << "the third skip ends the dialog and the display stays hidden";
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
}

TEST_F(DialogDisplay, TapClickSkipButtonSpaceAndEnterEachReadOn) {
    struct Case {
        const char* Name;
        std::function<void(DialogDisplay&)> ReadOn;
    };
    const Case cases[] = {
        {"a tap on the map behind",
         [](DialogDisplay& t) {
             t.Tap({640, 200});
         }},
        {"a tap on the panel's text", [](DialogDisplay& t) { t.Tap(t.CentreOf("LeftPanel/Message")); }},
        {"the skip button", [](DialogDisplay& t) { t.Tap(t.CentreOf("LeftPanel/SkipButton")); }},
        {"Space", [](DialogDisplay& t) { t.world.PressKey("Space"); }},
        {"Enter", [](DialogDisplay& t) { t.world.PressKey("Return"); }},
        {"Enter on the keypad", [](DialogDisplay& t) { t.world.PressKey("Keypad Enter"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Loading again puts m1 back on display for each case. Expecting exactly m2 afterwards
        // also catches an input that counts twice, such as a skip button whose tap is taken by the
        // panel too: that would arrive at m3.
        Load();
        ASSERT_EQ(display->LastMessage(), world->Find("m1")->GetComponent<DialogMessage>());
        c.ReadOn(*this);
        world.Frames(2);
        EXPECT_EQ(display->LastMessage(), world->Find("m2")->GetComponent<DialogMessage>()) << "one message further";
        EXPECT_TRUE(Shown("RightPanel"));
    }
}

TEST_F(DialogDisplay, TheMapTakesNoTapsOrKeysBehindIt) {
    Load(Message("only"));
    DrawPath* hero = world->Find("hero")->GetComponent<DrawPath>();
    const glm::vec3 before = hero->LastHitPoint;
    world.ClickAt({20, 0, 10});
    EXPECT_TRUE(world->Input().ModalOpen) << "the map's input waits";
    EXPECT_EQ(hero->LastHitPoint, before) << "the map did not see the click";
    // The release is set by hand to finish the click begun above; BeginFrame then drops it, so the
    // next frame does not see it again.
    world->Input().MouseReleased = true;
    world.Frames(1);  // the click's release reads the message
    world->Input().BeginFrame();
    ASSERT_FALSE(Shown(""));
    // ModalOpen is brought up to date by a frame, so it takes one more after the display has gone.
    world.Frames(1);
    EXPECT_FALSE(world->Input().ModalOpen) << "once read, the map hears taps again";

    // Space reads on and does not end the human player's turn, also with the last message.
    Load(Message("a") + Message("b"));
    // Fetched after the second load, which brought a new controller.
    MainController* main = MainController::CurrentMainController.Get();
    world.PressKey("Space");
    world.Frames(2);
    EXPECT_TRUE(Shown("RightPanel"));
    world.PressKey("Space");
    world.Frames(2);
    ASSERT_FALSE(Shown(""));
    EXPECT_EQ(main->TargetPlayerControllerIndex(), 0) << "the turn did not end";
    world.PressKey("Space");
    EXPECT_NE(main->TargetPlayerControllerIndex(), 0) << "without a dialog Space ends the turn";
}

TEST_F(DialogDisplay, SkipWithNothingOnDisplayOnlyHides) {
    Load(Message("a") + Message("b"));
    display->Skip();  // a's skip: b follows a moment later
    // No frame has run since the first skip, so b is not up yet. If this skip were passed on to
    // the dialog, b would be lost and the index would be 1.
    display->Skip();  // nothing on display yet
    world.Frames(2);
    EXPECT_EQ(display->LastMessage(), world->Find("b")->GetComponent<DialogMessage>()) << "b is not passed over";
    EXPECT_EQ(Mission()->SequentialActionsIndex, 0);
    display->Clear();
    EXPECT_FALSE(Shown("LeftPanel"));
    EXPECT_FALSE(Shown("RightPanel"));
}

TEST_F(DialogDisplay, TheAutoplayReadsDialogsAtOnce) {
    Load(Message("a") + Message("b") + Message("c"));
    ASSERT_TRUE(Shown(""));
    // One call reads all three messages; without it the dialog would stay at the first.
    AutoplayDriver::Frame(*world);
    world.Frames(2);
    EXPECT_FALSE(Shown(""));
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "the message on display and the rest are read";
    EXPECT_EQ(MainController::CurrentDialogPresenter(), nullptr);
}

TEST_F(DialogDisplay, TheGameLetsGoOfARemovedDisplay) {
    Load(Message("a") + Message("b"));
    world->Destroy(world->Find("Dialogs", true));
    world.Frames(2);
    EXPECT_EQ(MainController::CurrentDialogPresenter(), nullptr);
    // With no presenter left there is nobody to wait for, so one skip goes through both messages
    // and completes the objective.
    world->Find("talk")->GetComponent<DialogAction>()->Skip();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "read at once without a display";
}

// The window run shows dialogs on the map screen; the headless run reads them at once.
TEST(DialogDisplaySession, OnlyASessionWithAScreenAttachesTheDialogDisplay) {
    Log::SetMuted(true);
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // data.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("banneret-dialogs-" + std::to_string(::getpid()));
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "window" : "headless");
        CommandLine options;
        options.Seed = 3;
        options.DataDir = data.string();
        options.ContentDirs = {BANNERET_FIXTURES_DIR};
        options.Scene = "DialogTest";
        auto session = GameSession::Start(options, screen, {1280, 720});
        ASSERT_TRUE(session) << session.Error();
        // A cast of a null presenter gives null, so the headless session, which has none, compares
        // as false.
        auto* display = dynamic_cast<DialogController*>(MainController::CurrentDialogPresenter());
        EXPECT_EQ(display != nullptr, screen);
    }
    // With an error code remove_all does not throw when it can't delete something, so a failed
    // clean-up leaves the result alone.
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

}  // namespace
