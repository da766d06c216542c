// The mission on the map screen: the task panel follows the current task, a failed mission shows
// why, the result panel opens on a win and on a loss and holds the map's input while it shows, and
// its OK plays the mission again from the first day.

#include "missions/MissionScenes.h"

#include "CommandLine.h"
#include "GameSession.h"

#include "battle/presentation/BattleCanvasController.h"
#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "map/MapCastle.h"
#include "map/presentation/MapView.h"
#include "missions/BaseAction.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "screens/BaseOkPanelController.h"
#include "screens/MissionInfoPanel.h"
#include "screens/MissionRestarter.h"
#include "screens/MissionScreen.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace mission_scenes;

namespace {

const char* PANELS = R"(<Object name="panels" template="Prefabs/UI/MissionPanels"/>)";

std::string LocalString(const std::string& key) {
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    return languages ? languages->GetLocalString(key) : key;
}

// Counts the requests to play the mission again.
class RestartRecorder : public MissionRestarter {
public:
    int Requests = 0;
    void RestartMission() override { ++Requests; }
};

// Owns the mission objectives "a" (capture the orcs' castle) and "b" (kill the bandits) unless a
// test names others; the map screen and the mission panels are shown, and taps go through the
// screen's widgets as in the window.
class MissionPanels : public ::testing::Test {
public:
    void Load(const std::string& missionAttributes = R"(SequentialActions="#a;#b")", const std::string& more = "") {
        ASSERT_TRUE(world->LoadSceneFromText(Game(
            missionAttributes, Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle")") +
                                   Action("b", "MustKillCharactersAction", R"(MustKillCharacters="#bandits-squad")") +
                                   more + PANELS)));
        ASSERT_NE(world.ShowMapScreen(), nullptr);
        world.Frames(2);
    }
    MissionController* Mission() { return world->Find("main")->GetComponent<MissionController>(); }
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    PlayerController* Player(const std::string& name) { return world->Find(name)->GetComponent<PlayerController>(); }
    MissionInfoPanel* TaskPanel() { return world->Find("TaskPanel", true)->GetComponent<MissionInfoPanel>(); }
    BaseOkPanelController* ResultPanel() {
        return world->Find("ResultPanel", true)->GetComponent<BaseOkPanelController>();
    }
    std::string Shown(const std::string& textObject) {
        return world->Find(textObject, true)->GetComponent<Text>()->Value;
    }
    void Click(const std::string& button) { world->Find(button, true)->GetComponent<Button>()->Click(); }
    void CaptureOrcCastle() {
        auto* castle = world->Find("orcCastle")->GetComponent<MapCastle>();
        Player("orcs")->RemoveCastle(castle);
        Player("human")->AddNewMapCastle(castle);
    }
    void KillBandits() { world->Find("bandit")->GetComponent<UniteProperties>()->Hp = 0; }

    MapTestWorld world{Templates()};
    WidgetSystem widgets{*world};
};

}  // namespace

TEST_F(MissionPanels, TheFirstDayOpensTheTaskPanelWithTheCurrentTask) {
    Load();
    ASSERT_TRUE(TaskPanel()->IsShown());
    EXPECT_EQ(TaskPanel()->ShownKey(), "task a");
    EXPECT_EQ(Shown("TaskText"), LocalString("task a"));
    EXPECT_TRUE(world->Find("TaskButton")->ActiveSelf()) << "a running mission has its task button";
    EXPECT_FALSE(ResultPanel()->IsShown());
    EXPECT_EQ(Mission()->Presenter(), world->Find("panels")->GetComponent<MissionScreen>());
}

// Each done action brings the next task to the panel, on the first day (through the mission) and
// on later days (the screen sees the task change), closed or open before.
TEST_F(MissionPanels, TheTaskPanelFollowsTheCurrentTaskAsActionsAreDone) {
    for (int day : {1, 3}) {
        SCOPED_TRACE("day " + std::to_string(day));
        Load();
        Click("TaskCloseButton");
        ASSERT_FALSE(TaskPanel()->IsShown());
        Main()->Day = day;

        CaptureOrcCastle();
        Mission()->OnActionIsDone();
        world.Frames(1);
        EXPECT_TRUE(TaskPanel()->IsShown());
        EXPECT_EQ(TaskPanel()->ShownKey(), "task b");
        EXPECT_EQ(Shown("TaskText"), LocalString("task b"));

        world.Frames(3);
        TaskPanel()->Close();
        world.Frames(2);
        EXPECT_FALSE(TaskPanel()->IsShown()) << "the same task does not open the panel again";

        KillBandits();
        Mission()->OnActionIsDone();
        world.Frames(1);
        EXPECT_FALSE(TaskPanel()->IsShown()) << "a won mission has no new task";
        EXPECT_TRUE(ResultPanel()->IsShown());
    }
}

TEST_F(MissionPanels, TheTaskButtonReopensTheCurrentTaskAndEscapeClosesIt) {
    Load();
    world.PressKey("Escape");
    EXPECT_FALSE(TaskPanel()->IsShown());
    CaptureOrcCastle();
    Mission()->OnActionIsDone();
    TaskPanel()->Activate("fail a");  // something else shown meanwhile
    TaskPanel()->Close();
    Click("TaskButton");
    EXPECT_TRUE(TaskPanel()->IsShown());
    EXPECT_EQ(TaskPanel()->ShownKey(), "task b") << "the button shows the current task";
}

TEST_F(MissionPanels, WithoutAMissionTheTaskButtonStaysHiddenAndShowsNothing) {
    ASSERT_TRUE(world->LoadSceneFromText(
        map_scenes::Scene(std::string(map_scenes::MAIN_CONTROLLER) + map_scenes::SCREEN +
                          R"(<Object name="human" id="human"><PlayerController IsMine="true"/></Object>)" + PANELS)));
    ASSERT_NE(world.ShowMapScreen(), nullptr);
    world.Frames(2);
    EXPECT_FALSE(world->Find("TaskButton", true)->ActiveSelf());
    TaskPanel()->Activate();
    EXPECT_FALSE(TaskPanel()->IsShown()) << "no mission, no task";
}

// A win and each kind of loss open the result panel with their texts; a loss also shows its
// reason in the task panel, above the result panel.
TEST_F(MissionPanels, TheResultPanelOpensOnAWinAndOnALossWithItsTexts) {
    struct Case {
        const char* Name;
        std::string MissionAttributes;
        std::function<void(MissionPanels&)> Happen;
        bool Win;
        std::string Text;
        std::string TaskKey;  // the task panel's key afterwards
    };
    const Case cases[] = {
        {"every objective done", R"(SequentialActions="#a")",
         [](MissionPanels& t) {
             t.CaptureOrcCastle();
             t.Mission()->OnActionIsDone();
         },
         true, "Mission Win", "task a"},
        {"a squad that had to live died", R"(SequentialActions="#c")",
         [](MissionPanels& t) {
             t.KillBandits();
             t.Mission()->OnActionIsDone();
         },
         false, "Mission Fiasco", "fail c"},
        {"the day limit passed", R"(SequentialActions="#d")",
         [](MissionPanels& t) {
             t.Mission()->OnActionIsDone();
             t.Mission()->OnActionIsDone();
         },
         false, "Mission Fiasco", "fail d"},
        {"a scripted event failed the mission", R"(SequentialActions="#a")",
         [](MissionPanels& t) { t.Mission()->Fiasco(); }, false, "Mission Fiasco", "task a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(c.MissionAttributes,
             Action("c", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle" AliveMapUnites="#bandits-squad")") +
                 Action("d", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle" Days="1")"));
        Click("TaskCloseButton");
        c.Happen(*this);
        world.Frames(1);
        ASSERT_TRUE(ResultPanel()->IsShown());
        EXPECT_EQ(ResultPanel()->IsWin, c.Win);
        EXPECT_EQ(ResultPanel()->ShownKey(), c.Text);
        EXPECT_EQ(Shown("ResultText"), LocalString(c.Text));
        EXPECT_EQ(Shown("Title"), LocalString(c.Win ? "Victory!" : "Fiasco!"));
        EXPECT_EQ(TaskPanel()->ShownKey(), c.TaskKey);
        EXPECT_FALSE(TaskPanel()->IsShown()) << "no task panel over the result panel";
        const bool reason = !c.Win && c.TaskKey != "task a";
        SceneObject* reasonLine = world->Find("ResultReason", true);
        ASSERT_NE(reasonLine, nullptr) << "the result panel has a line for the reason";
        EXPECT_EQ(reasonLine->ActiveSelf(), reason) << "a fail reason shows on the result";
        if (reason) {
            EXPECT_EQ(Shown("ResultReason"), LocalString(c.TaskKey));
        }
    }
}

// A battle that decides the mission shows its own result first: the mission's result panel opens
// once the battle screen is gone, and the fail reason's task waits until the result is closed.
TEST_F(MissionPanels, OnePanelAtATimeTheBattleResultThenTheMissionResultThenTheTask) {
    Load(R"(SequentialActions="#c")",
         Action("c", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle" AliveMapUnites="#bandits-squad")") +
             R"(<Object name="battleScreen" active="false"><BattleCanvasController/></Object>)");
    Click("TaskCloseButton");
    SceneObject* battleScreen = world->Find("battleScreen", true);
    battleScreen->SetActive(true);  // the battle's result panel waits for its OK
    KillBandits();
    Mission()->OnActionIsDone();
    world.Frames(2);
    EXPECT_TRUE(Mission()->IsFailed());
    EXPECT_FALSE(ResultPanel()->IsShown()) << "not over the battle's result";
    EXPECT_FALSE(TaskPanel()->IsShown());

    battleScreen->SetActive(false);
    world.Frames(1);
    ASSERT_TRUE(ResultPanel()->IsShown());
    EXPECT_FALSE(ResultPanel()->IsWin);
    ASSERT_NE(world->Find("ResultReason", true), nullptr);
    EXPECT_EQ(Shown("ResultReason"), LocalString("fail c"));
    EXPECT_FALSE(TaskPanel()->IsShown());

    ResultPanel()->Close();
    world.Frames(1);
    EXPECT_TRUE(TaskPanel()->IsShown()) << "the reason is there once the result is closed";
    EXPECT_EQ(TaskPanel()->ShownKey(), "fail c");
}

// While the result panel shows, a tap on the map plans no path and Space ends no turn; the game
// itself goes on. Once it is closed the same tap and key work again.
TEST_F(MissionPanels, TheResultPanelHoldsTheMapsTapsAndKeysWhileItShows) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "result shown" : "result closed");
        Load();
        world->Find("ui")->SetActive(false);  // the stand-in map screen's buttons fill the window
        Click("TaskCloseButton");
        Mission()->Fiasco();
        if (!open) ResultPanel()->Close();
        world.Frames(1);
        DrawPath* hero = world->Find("hero")->GetComponent<DrawPath>();
        world.ClickAt({20, 0, 12});
        world.Frames(1);
        EXPECT_EQ(hero->Points().empty(), open);
        world.PressKey("Space");
        EXPECT_EQ(Main()->TargetPlayerController.Get() == Player("human"), open);
    }
}

TEST_F(MissionPanels, OkAsksOnceToPlayTheMissionAgainAndClosesThePanel) {
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "a window run" : "nothing installed");
        Load();
        RestartRecorder recorder;
        if (installed) MissionRestarter::SetCurrent(&recorder);
        Mission()->Fiasco();
        world.Frames(1);
        Click("MissionOkButton");
        MissionRestarter::SetCurrent(nullptr);
        EXPECT_FALSE(ResultPanel()->IsShown());
        EXPECT_EQ(recorder.Requests, installed ? 1 : 0);
        EXPECT_EQ(Main()->Day, 1) << "the panel restarts nothing by itself";
    }
}

// The window's session takes the OK between frames: a fresh mission scene at day 1, the mission
// running again on its map screen, nothing of the game before it left.
TEST(MissionRestart, OkLoadsTheMissionAfreshAtDayOneWithTheMissionRunning) {
    ScratchFolder folder{"banneret-restart"};
    const std::filesystem::path content = folder.Path() / "content";
    for (const auto& [path, text] : Templates()) {
        std::filesystem::path file = content / (path + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::create_directories(content / "Scenes");
    std::ofstream(content / "Scenes" / "RestartTest.xml", std::ios::binary)
        << Game(R"(SequentialActions="#a;#b")",
                Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle")") +
                    Action("b", "CaptureCastlesAction", R"(CastlesForCapture="#home")") + PANELS);
    TestDataFolder data(folder.PathOf("data"));
    Log::SetMuted(true);
    CommandLine options;
    options.Seed = 5;
    options.Scene = "RestartTest";
    options.DataDir = folder.PathOf("data");
    options.ContentDirs = {content.string()};
    auto started = GameSession::Start(options, true, {1280, 720});
    ASSERT_TRUE(started) << started.Error();
    GameSession& session = **started;
    World& world = session.GetWorld();
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) world.Frame(1.0 / 60.0);
    };
    frames(2);
    EXPECT_FALSE(session.FinishRestart()) << "nothing asked";

    Ref<MainController> before = MainController::CurrentMainController.Get();
    ASSERT_TRUE(before);
    before->Day = 4;
    auto* castle = world.Find("orcCastle")->GetComponent<MapCastle>();
    world.Find("orcs")->GetComponent<PlayerController>()->RemoveCastle(castle);
    world.Find("human")->GetComponent<PlayerController>()->AddNewMapCastle(castle);
    MissionController::Current()->OnActionIsDone();
    MissionController::Current()->OnActionIsDone();
    ASSERT_TRUE(MissionController::Current()->IsWon());
    frames(1);
    ASSERT_TRUE(world.Find("ResultPanel")) << "the win is shown";
    world.Find("MissionOkButton")->GetComponent<Button>()->Click();
    EXPECT_TRUE(before) << "the load waits for the frame to end";

    ASSERT_TRUE(session.FinishRestart());
    EXPECT_FALSE(before) << "the old game is gone";
    frames(2);
    MainController* main = MainController::CurrentMainController.Get();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Day, 1);
    EXPECT_NE(dynamic_cast<MapView*>(main->Presenter()), nullptr) << "shown on the map screen again";
    MissionController* mission = MissionController::Current();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->SequentialActionsIndex, 0);
    EXPECT_FALSE(mission->IsWon());
    EXPECT_NE(dynamic_cast<MissionScreen*>(mission->Presenter()), nullptr);
    EXPECT_FALSE(world.Find("human")->GetComponent<PlayerController>()->Owns(
        world.Find("orcCastle")->GetComponent<MapCastle>()));
    auto* task = world.Find("TaskPanel")->GetComponent<MissionInfoPanel>();
    EXPECT_EQ(task->ShownKey(), "task a") << "the first day's task opens again";
    EXPECT_FALSE(world.Find("ResultPanel")) << "the result panel is closed";
    EXPECT_FALSE(session.FinishRestart()) << "one request, one load";
}
