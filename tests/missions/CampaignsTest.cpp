#include "map/MapTestWorld.h"

#include "localization/LanguagesController.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/MissionController.h"
#include "missions/SceneLoader.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Widget.h"
#include "screens/BaseOkPanelController.h"
#include "screens/BtnCampaignController.h"
#include "screens/BtnMissionController.h"
#include "screens/ButtonMeasure.h"
#include "screens/HelpfulTips.h"
#include "screens/MissionsPanelController.h"
#include "screens/StartMenuController.h"
#include "turns/MainController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Three bare mission scenes and a start scene whose list holds two campaigns: North (A, B, C; B and
// C start locked) and South (D alone).
std::string BareScene(const std::string& name) { return "<Scene name=\"" + name + "\"/>"; }

const char* START_SCENE = R"(<Scene name="StartScene1">
  <Object name="list" id="list">
    <CampaignsController Campaigns="#north;#south" CampaignPanel="#campaignPanel" MissionsPanel="#missionsPanel"
                         StartMenuPanel="#menu" LoadingPanel="#loading"/>
    <Object name="North" id="north"><Campaign Name="North" MissionScenes="A;B;C" MissionNames="North A;North B;North C"
        MissionLocks="false;true;true" MissionScenesIcons="iconA;iconB;iconC" LockIcon="lock" MaxUnlockedLength="3"/></Object>
    <Object name="South" id="south"><Campaign Name="South" MissionScenes="D" MissionNames="South D" MissionLocks="false"/></Object>
  </Object>
  <Object name="menu" id="menu"><Widget/><StartMenuController UserConsole="#line"/>
    <Object name="line" id="line"><Text Value=""/></Object>
  </Object>
  <Object name="loading" id="loading" active="false"><Widget/></Object>
  <Object name="campaignPanel" id="campaignPanel" active="false"><Widget/>
    <CampaignsControllerPanelController BtnCampaignPrefab="Prefabs/UI/StartMenu/BtnCampaign" Container="#campaignButtons"/>
    <Object name="buttons" id="campaignButtons"><Widget/></Object>
  </Object>
  <Object name="missionsPanel" id="missionsPanel" active="false"><Widget/>
    <MissionsPanelController BtnMissionPrefab="Prefabs/UI/StartMenu/BtnMission" Container="#missionButtons"/>
    <Object name="buttons" id="missionButtons"><Widget/></Object>
  </Object>
</Scene>)";

class Campaigns : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoader::TakeFinished();
        ASSERT_TRUE(world->LoadScene("StartScene1"));
        world.Frames(1);
        list = CampaignsController::Instance.Get();
        ASSERT_NE(list, nullptr) << "the start scene's list becomes the program's";
        north = list->Campaigns.at(0).Get();
        south = list->Campaigns.at(1).Get();
    }
    void TearDown() override { SceneLoader::TakeFinished(); }

    SceneObject& Panel(const char* name) { return *world->Find(name, true); }
    MissionsPanelController& MissionsPanel() { return *Panel("missionsPanel").GetComponent<MissionsPanelController>(); }
    // The campaign buttons, made when the campaign panel first shows.
    std::vector<BtnCampaignController*> CampaignButtons() {
        list->ActivateCampaignPanel();
        world.Frames(1);
        return world->FindAll<BtnCampaignController>();
    }
    // Loads a scene as the game does between frames; the name of the active scene afterwards.
    std::string Load(const std::string& scene) {
        SceneLoader::StartLoad(*world, scene);
        world.Frames(1);
        SceneLoader::TakeFinished();
        return world->ActiveSceneName();
    }

    MapTestWorld world{{{"Scenes/StartScene1", START_SCENE},
                        {"Scenes/A", BareScene("A")},
                        {"Scenes/B", BareScene("B")},
                        {"Scenes/C", BareScene("C")},
                        {"Scenes/D", BareScene("D")}}};
    CampaignsController* list = nullptr;
    Campaign* north = nullptr;
    Campaign* south = nullptr;
};
}  // namespace

// The campaign's place advances from the mission being played; past the playable part it is the
// start scene again, and index 0 first finds the active scene in the campaign.
TEST_F(Campaigns, TheNextSceneFollowsTheMissionBeingPlayedUpToThePlayablePart) {
    struct Case {
        int MaxUnlocked;
        int Index;
        const char* ActiveScene;
        const char* Next;
        int IndexAfter;
    };
    const Case cases[] = {
        {1, 0, "A", "StartScene1", 0},  // the initial length: the first mission leads back
        {3, 0, "A", "B", 1},           {3, 1, "B", "C", 2}, {3, 2, "C", "StartScene1", 0},  // the campaign is over
        {3, 0, "B", "C", 2},            // started from outside the list: B is found first
        {2, 1, "B", "StartScene1", 0},  // C lies beyond the playable part
        {3, 0, "D", "B", 1},            // a scene of no campaign leaves index 0 as it is
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(c.ActiveScene), c.ActiveScene);
        north->MaxUnlockedLength = c.MaxUnlocked;
        north->SetMissionScenesIndex(c.Index);
        EXPECT_EQ(north->GetNextSceneName(), c.Next) << c.ActiveScene << " index " << c.Index;
        EXPECT_EQ(north->MissionScenesIndex, c.IndexAfter) << c.ActiveScene << " index " << c.Index;
    }
}

// The stored flag under the mission's name unlocks a locked mission only when it reads false.
TEST_F(Campaigns, OnlyAStoredFalseUnlocksALockedMission) {
    const std::pair<const char*, bool> stored[] = {{nullptr, true},  {"true", true},   {"TRUE", true},
                                                   {"false", false}, {"False", false}, {"nonsense", true}};
    for (const auto& [text, locked] : stored) {
        if (text)
            Settings::SetString("North B", text);
        else
            Settings::DeleteKey("North B");
        EXPECT_EQ(north->IsMissionLocked(1), locked) << (text ? text : "(none)");
        EXPECT_FALSE(north->IsMissionLocked(0)) << "a mission that starts unlocked stays so";
    }
    EXPECT_TRUE(north->IsMissionLocked(3)) << "past the last mission";
    EXPECT_TRUE(north->IsMissionLocked(-1));
}

TEST_F(Campaigns, TheMissionPanelShowsTheSelectedCampaignsMissionsWithTheirLocks) {
    Settings::SetString("North B", "false");  // won A and exported its hero once
    std::vector<BtnCampaignController*> buttons = CampaignButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->Campaign.Get(), north);
    EXPECT_EQ(buttons[1]->Campaign.Get(), south);
    ASSERT_NE(buttons[0]->GetComponent<Button>(), nullptr);
    buttons[0]->GetComponent<Button>()->Click();  // as a tap does
    EXPECT_FALSE(Panel("campaignPanel").ActiveSelf());
    EXPECT_EQ(list->SelectedCampaignIndex, 0);
    EXPECT_FALSE(Panel("missionsPanel").ActiveSelf()) << "the panel shows a moment later";
    world.Advance(0.2);
    EXPECT_TRUE(Panel("missionsPanel").ActiveSelf());

    std::vector<BtnMissionController*> missions = MissionsPanel().Buttons();
    ASSERT_EQ(missions.size(), 3u);
    const std::pair<bool, const char*> expected[] = {{false, "iconA"}, {false, "iconB"}, {true, "lock"}};
    for (std::size_t i = 0; i < missions.size(); ++i) {
        EXPECT_EQ(missions[i]->MissionIndex, static_cast<int>(i));
        EXPECT_EQ(missions[i]->Locked, expected[i].first) << i;
        ASSERT_NE(missions[i]->Icon.Get(), nullptr);
        EXPECT_EQ(missions[i]->Icon->Sprite, expected[i].second) << i;
    }
    EXPECT_EQ(missions[1]->MissionSceneName, "B");

    // Back to the start menu and on to the other campaign: its missions only.
    list->CloseMissionsPanel();
    EXPECT_TRUE(Panel("menu").ActiveSelf());
    list->ActivateCampaignPanel();
    buttons[1]->Click();
    world.Frames(1);
    missions = MissionsPanel().Buttons();
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0]->MissionSceneName, "D");
    EXPECT_EQ(list->GetSelectedCampaign(), south);
}

TEST_F(Campaigns, ALockedMissionIgnoresTheClickAndAnUnlockedOneStartsAtItsPlace) {
    CampaignButtons()[0]->Click();
    std::vector<BtnMissionController*> missions = MissionsPanel().Buttons();
    ASSERT_EQ(missions.size(), 3u);
    missions[2]->Click();
    world.Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), "StartScene1") << "C is locked";
    EXPECT_FALSE(SceneLoader::IsLoading());

    missions[1]->Locked = false;  // as a stored flag would have it
    missions[1]->Click();
    EXPECT_TRUE(Panel("loading").ActiveSelf()) << "the loading panel shows while the scene loads";
    world.Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), "B");
    ASSERT_EQ(CampaignsController::Instance.Get(), list) << "the campaign list outlives the start scene";
    EXPECT_EQ(north->MissionScenesIndex, 1);
    EXPECT_EQ(CampaignsController::RunningCampaign(*world), north);
    EXPECT_EQ(north->GetNextSceneName(), "C");
}

// Coming back to the start scene: its new list takes over, on the campaign chosen before.
TEST_F(Campaigns, TheStartSceneAgainKeepsOneListWithTheSelection) {
    CampaignButtons()[1]->Click();
    ASSERT_EQ(Load("D"), "D");
    ASSERT_EQ(Load("StartScene1"), "StartScene1");
    world.Frames(1);
    EXPECT_EQ(world->FindAll<CampaignsController>(true).size(), 1u);
    CampaignsController* again = CampaignsController::Instance.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, list);
    EXPECT_EQ(again->SelectedCampaignIndex, 1);
    EXPECT_EQ(CampaignsController::RunningCampaign(*world), nullptr) << "no campaign mission runs now";
}

// A mission whose scene cannot be read: the start menu stays as it was and says so.
TEST_F(Campaigns, AMissionThatCannotBeOpenedLeavesTheStartMenuAndSaysSo) {
    CampaignButtons()[0]->Click();
    std::vector<BtnMissionController*> missions = MissionsPanel().Buttons();
    ASSERT_EQ(missions.size(), 3u);
    missions[1]->Locked = false;
    missions[1]->MissionSceneName = "NoSuchScene";
    north->SetMissionScenesIndex(0);
    missions[1]->Click();
    world.Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), "StartScene1");
    EXPECT_FALSE(Panel("loading").ActiveSelf()) << "no loading panel over a menu that stays";
    EXPECT_EQ(north->MissionScenesIndex, 0) << "the campaign keeps its place";
    const std::string line = world->Find("line", true)->GetComponent<Text>()->Value;
    EXPECT_NE(line.find(LanguagesController::LocalText(BtnMissionController::CANNOT_OPEN_KEY)), std::string::npos)
        << line;
}
