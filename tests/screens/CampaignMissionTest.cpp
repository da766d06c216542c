/*
 * Checks how campaign missions start, end and follow one another, and that the shipped campaign
 * data is complete. The fixture loads the start scene, selects the first campaign and, through
 * Play, loads one of its missions and shows the map screen. The tests then drive the result panel,
 * the export panel and the settings directly, and compare the active scene, the locks and the
 * hints. A campaign stays selected from one mission scene to the next, while panels and heroes
 * belong to the loaded scene and are fetched again after a load. The last group of plain tests
 * uses worlds of its own.
 */
#include "map/MapTestWorld.h"
#include "platform/TextLookup.h"
#include "support/ShippedLanguageFile.h"

#include "GameReport.h"

#include "map/DrawPath.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/SceneLoader.h"
#include "persistence/SavedGame.h"
#include "persistence/SavesController.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Terrain.h"
#include "platform/Widget.h"
#include "screens/BaseOkPanelController.h"
#include "screens/ButtonMeasure.h"
#include "screens/ExportHeroPanelController.h"
#include "screens/HelpfulTips.h"
#include "screens/SavesUiController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {
// The shipped start scene, and a mission of its first campaign started as the mission panel
// starts it, shown on the map screen as in the window.
class CampaignMission : public ::testing::Test {
protected:
    // The finished load is taken first so that a result left from elsewhere cannot be mistaken for
    // this test's own. The campaigns list is read only after the scene has loaded and run one
    // frame.
    void SetUp() override {
        SceneLoader::TakeFinished();
        ASSERT_TRUE(world->LoadScene("StartScene1"));
        world.Frames(1);
        list = CampaignsController::Instance.Get();
        ASSERT_NE(list, nullptr);
        list->SelectCampaign(list->Campaigns.at(0).Get());
        campaign = list->GetSelectedCampaign();
        ASSERT_NE(campaign, nullptr);
    }
    void TearDown() override { SceneLoader::TakeFinished(); }

    // Sets the campaign's index, loads the matching scene and waits a frame for the load to finish
    // before the map screen is shown. Index must lie within MissionScenes, as at() throws
    // otherwise. A failed ASSERT here leaves only Play; the calling test goes on, with main still
    // holding its earlier value.
    void Play(int index) {
        campaign->SetMissionScenesIndex(index);
        SceneLoader::StartLoad(*world, campaign->MissionScenes.at(index));
        world.Frames(1);
        ASSERT_NE(SceneLoader::TakeFinished(), nullptr);
        ASSERT_NE(world.ShowMapScreen(), nullptr);
        world.Frames(2);
        main = MainController::CurrentMainController.Get();
        ASSERT_NE(main, nullptr);
    }
    // The measure on the help button stands for its pulse. A map screen without a help button
    // counts as not pulsing.
    bool Pulses() const { return main->BtnHelp && main->BtnHelp->GetComponent<ButtonMeasure>()->IsMeasuring(); }
    // Both panels are looked up on each call, because Play replaces the scene and a kept reference
    // would point to a panel of the previous mission.
    BaseOkPanelController& ResultPanel() { return *world->FindFirst<BaseOkPanelController>(true); }
    ExportHeroPanelController& ExportPanel() { return *world->FindFirst<ExportHeroPanelController>(true); }
    // Keeps the order of the panel's slots, so the first entry is the hero shown first. Slots
    // without a cell are skipped, while a hidden cell is still returned, which the sorting test
    // below relies on.
    static std::vector<ExportHeroCellController*> Cells(ExportHeroPanelController& panel) {
        std::vector<ExportHeroCellController*> cells;
        for (SceneObject* slot : panel.Slots())
            if (auto* cell = slot->GetComponentInChildren<ExportHeroCellController>(true)) cells.push_back(cell);
        return cells;
    }

    MapTestWorld world;
    CampaignsController* list = nullptr;
    Campaign* campaign = nullptr;
    // Set by Play, and set again for each mission it starts; null until the first one.
    MainController* main = nullptr;
};
}  // namespace

// Mission1 carries the tips; as a campaign's second mission it offers them no more.
TEST_F(CampaignMission, TheTipsAndTheHelpPulseComeByThemselvesOnlyInTheFirstMission) {
    // Without this, a value stored earlier could decide whether the tips appear.
    Settings::DeleteKey(HelpfulTips::NEEDS_END_SETTING);
    // A copy, because the loop overwrites the campaign's own list; the second case puts the
    // shipped order back.
    const std::vector<std::string> shipped = campaign->MissionScenes;
    ASSERT_EQ(shipped.at(0), "Mission1");
    struct Case {
        std::vector<std::string> Scenes;
        int Index;
        bool Offered;
    };
    // Both cases play the same scene, Mission1: first at index 1 of a swapped list, then at index
    // 0 of the shipped one. Only the place in the campaign differs, so the scene's name alone
    // cannot decide the outcome.
    const Case cases[] = {{{"Mission2", "Mission1"}, 1, false}, {shipped, 0, true}};
    for (const Case& c : cases) {
        campaign->MissionScenes = c.Scenes;
        Play(c.Index);
        ASSERT_NE(HelpfulTips::Current(), nullptr);
        EXPECT_EQ(main->IsFirstMission(), c.Offered) << c.Index;
        // In the first mission either the tips or the pulse is enough; in the second mission both
        // must be absent for the condition to be false.
        EXPECT_EQ(HelpfulTips::Current()->IsShown() || Pulses(), c.Offered) << "mission " << c.Index;
    }
}

TEST_F(CampaignMission, TheOkOfAWonMissionUnlocksTheNextAndLoadsIt) {
    const std::string next = campaign->MissionNames.at(1);
    // The lock of a mission is stored under the mission's name. Deleting the key brings back the
    // locked state that the next line requires.
    Settings::DeleteKey(next);
    ASSERT_TRUE(campaign->IsMissionLocked(1));
    Play(0);
    // The last argument carries the outcome. The title still reads "Mission Win" here, so the
    // replay must follow from the flag and not from the text.
    ResultPanel().Init("Mission Win", true, false);  // a lost mission first: played again, nothing unlocked
    ResultPanel().ExportHeroPanelControllerInit();
    world.Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), campaign->MissionScenes.at(0));
    EXPECT_TRUE(campaign->IsMissionLocked(1));

    // A win opens the export panel; the next mission loads once a hero is chosen and exported.
    ResultPanel().Init("Mission Win", true, true);
    // After a win this closes the result panel and opens the export panel; no scene is loaded yet.
    ResultPanel().ExportHeroPanelControllerInit();
    EXPECT_FALSE(ResultPanel().IsShown());
    ExportHeroPanelController& panel = ExportPanel();
    ASSERT_TRUE(panel.IsShown());
    panel.Export();
    world.Frames(1);
    EXPECT_TRUE(panel.IsShown()) << "no hero chosen: nothing happens";
    EXPECT_EQ(world->ActiveSceneName(), campaign->MissionScenes.at(0));
    std::vector<ExportHeroCellController*> cells = Cells(panel);
    ASSERT_FALSE(cells.empty());
    // Looking at a hero's unit does not choose the hero; that takes the separate SelectHero call
    // below.
    cells.front()->GetUniteInfo();
    EXPECT_TRUE(panel.UnitePanelShown()) << "the info control shows the hero unit";
    cells.front()->SelectHero();
    ASSERT_EQ(panel.SelectedMapHero.Get(), cells.front()->MapHero());
    // Copied as a string before the export, since the map hero belongs to the scene that the
    // export replaces.
    const std::string exported = cells.front()->MapHero()->PrefabPath;
    panel.Export();
    world.Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), campaign->MissionScenes.at(1));
    EXPECT_EQ(campaign->MissionScenesIndex, 1);
    // Reading the settings again from the store shows that the unlock was written and does not
    // live in memory alone. The stored value answers "is it locked", hence "false".
    Settings::Reload();
    EXPECT_EQ(Settings::GetString(next), "false") << "the unlock is kept in the settings store";
    EXPECT_FALSE(campaign->IsMissionLocked(1));
    // The export is named after the mission just won, not the one being entered: index 0 gives
    // "Mission1.export" for the shipped campaign.
    EXPECT_TRUE(std::filesystem::exists(
        Files::Join(SavesController::GetExportsPath(), campaign->MissionScenes.at(0) + ".export")));
    world.Frames(2);
    // Asked for only now, because the player of the first mission went away with its scene.
    PlayerController* human = MainController::CurrentUserPlayer();
    ASSERT_NE(human, nullptr);
    ASSERT_FALSE(human->MapHeroes.empty());
    EXPECT_EQ(human->MapHeroes.front()->PrefabPath, exported) << "the chosen hero leads the next mission";
}

// The export panel lists the human player's heroes by the level of their hero unit, highest
// first, equal levels in the player's order; a hero without a hero unit gets a hidden cell that
// cannot be chosen; a chosen cell lights up and the one before goes dark.
TEST_F(CampaignMission, TheExportPanelShowsTheStrongestHeroFirst) {
    struct Case {
        int KnightLevel;
        int RangerLevel;
        bool RangerHasHeroUnit;
        const char* First;
    };
    // In the first row the ranger's 5 beats the knight's 2. In the second the tie at 5 keeps the
    // player's order, knight first. In the last the ranger's 5 does not count without a hero unit,
    // so a knight of level 1 still leads.
    const Case cases[] = {
        {2, 5, true, "HeroHuman2"},
        {5, 5, true, "HeroHuman1"},
        {5, 2, true, "HeroHuman1"},
        {1, 5, false, "HeroHuman1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("knight ") + std::to_string(c.KnightLevel) + ", ranger " +
                     std::to_string(c.RangerLevel));
        // Starting the mission again for each row gives fresh heroes, so levels and the cleared
        // hero flag do not carry over from the row before.
        Play(0);
        DrawPath* knight = world->Find("HeroHuman1", true)->GetComponent<DrawPath>();
        DrawPath* ranger = world->Find("HeroHuman2", true)->GetComponent<DrawPath>();
        knight->CurrentUniteSquad()->Hero->Level = c.KnightLevel;
        ranger->CurrentUniteSquad()->Hero->Level = c.RangerLevel;
        // Only the flag is cleared; the unit stays in the squad, so the panel has to go by the
        // flag and not by whether a unit is there.
        if (!c.RangerHasHeroUnit) ranger->CurrentUniteSquad()->Hero->IsHero = false;
        ExportHeroPanelController& panel = ExportPanel();
        panel.Init();
        world.Frames(1);
        std::vector<ExportHeroCellController*> cells = Cells(panel);
        // A hero without a hero unit still takes up a cell, so the count is two in each row.
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0]->MapHero()->Object().Name, c.First);
        EXPECT_TRUE(cells[0]->Object().ActiveSelf());
        EXPECT_EQ(cells[1]->Object().ActiveSelf(), c.RangerHasHeroUnit);
        // The level is the last word of the text. With no space at all, rfind gives npos, adding 1
        // wraps to 0, and the whole text is compared.
        const std::string level = cells[0]->LevelText->Value;
        EXPECT_EQ(level.substr(level.rfind(' ') + 1),
                  std::to_string(std::max(c.KnightLevel, c.RangerHasHeroUnit ? c.RangerLevel : 0)));
        // The cells are selected in order, so the last one that accepts the choice stays chosen:
        // the second cell normally, the first when the second is hidden.
        for (ExportHeroCellController* cell : cells) cell->SelectHero();
        DrawPath* chosen = c.RangerHasHeroUnit ? cells[1]->MapHero() : cells[0]->MapHero();
        EXPECT_EQ(panel.SelectedMapHero.Get(), chosen) << "a hidden cell cannot be chosen";
        for (ExportHeroCellController* cell : cells)
            EXPECT_FLOAT_EQ(cell->GetComponent<Widget>()->Color.a,
                            cell->MapHero() == chosen ? ExportHeroPanelController::SELECTED_ALPHA : 0.0f);
        panel.Close();
    }
}

TEST_F(CampaignMission, TheReportNamesTheCampaignAndTheMissionsPlaceOnlyWhileOneOfItsMissionsRuns) {
    // Cuts the campaign record out of the report, or gives an empty string when there is none.
    // White space is removed first, so the layout of the report does not matter. The cut ends at
    // the first closing brace, which works as long as the record holds no nested object. The
    // unsigned char parameter keeps std::isspace defined for bytes above 127.
    auto campaignRecord = [this] {
        std::string report = GameReport::Build(*world);
        report.erase(std::remove_if(report.begin(), report.end(), [](unsigned char c) { return std::isspace(c); }),
                     report.end());
        const std::size_t at = report.find("\"campaign\":");
        return at == std::string::npos ? std::string() : report.substr(at, report.find('}', at) + 1 - at);
    };
    // SetUp has already selected a campaign, so a selection alone must not bring the record into
    // the report.
    EXPECT_EQ(campaignRecord(), "") << "the start scene";
    Play(1);
    // The report lost its spaces in the helper, so the expected name has to lose them too.
    std::string name = campaign->Name;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    EXPECT_EQ(campaignRecord(), "\"campaign\":{\"name\":\"" + name + "\",\"missionIndex\":1}");
    // The mission's scene keeps running; only the selection is cleared, by pointer and by index.
    list->SelectedCampaign = nullptr;
    list->SelectedCampaignIndex = -1;
    EXPECT_EQ(campaignRecord(), "") << "a mission played on its own";
}

// Every campaign of the start scene plays shipped missions, whole: one entry per mission in each
// list, the first mission open and the rest locked until won, every name in both languages.
TEST(ShippedCampaigns, PlayShippedMissionsInOrderWithNamesInBothLanguages) {
    TestWorld world;
    std::vector<std::string> problems;
    // Added before the load so that messages from loading the scene and its first two frames are
    // caught. It collects lines of other levels than Info by reference and is removed before the
    // checks start.
    const int listener = Log::AddListener([&](Log::Levels level, const std::string& line) {
        if (level != Log::Levels::Info) problems.push_back(line);
    });
    ASSERT_TRUE(world->LoadScene(Campaign::START_GAME_SCENE));
    world.Frames(2);
    Log::RemoveListener(listener);
    for (const std::string& line : problems) ADD_FAILURE() << "the start scene: " << line;
    CampaignsController* list = CampaignsController::Instance.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->Campaigns.empty());
    const std::set<std::string> english = ShippedLanguageKeys(world.Get(), "english.xml");
    const std::set<std::string> russian = ShippedLanguageKeys(world.Get(), "russian.xml");
    auto inBoth = [&](const std::string& key) { return english.count(key) == 1 && russian.count(key) == 1; };
    // Shared by all campaigns, so a mission fails the check when it appears twice in one campaign
    // or once in each of two.
    std::set<std::string> scenes;
    EXPECT_GE(list->Campaigns.size(), 2u);
    for (const Ref<Campaign>& ref : list->Campaigns) {
        ASSERT_NE(ref.Get(), nullptr);
        const Campaign& campaign = *ref;
        SCOPED_TRACE(campaign.Name);
        EXPECT_TRUE(inBoth(campaign.Name));
        const std::size_t count = campaign.MissionScenes.size();
        EXPECT_GE(count, 3u);
        EXPECT_EQ(campaign.MissionNames.size(), count);
        EXPECT_EQ(campaign.MissionLocks.size(), count);
        EXPECT_EQ(campaign.MissionScenesIcons.size(), count);
        EXPECT_EQ(campaign.MaxUnlockedLength, static_cast<int>(count)) << "every mission is played";
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(world->GetContent().Scene(campaign.MissionScenes[i])) << campaign.MissionScenes[i];
            EXPECT_TRUE(scenes.insert(campaign.MissionScenes[i]).second) << campaign.MissionScenes[i] << " twice";
            // The size checks above do not stop the test, so a shorter list would otherwise be
            // read past its end.
            if (i < campaign.MissionNames.size()) {
                EXPECT_TRUE(inBoth(campaign.MissionNames[i])) << i;
            }
            if (i < campaign.MissionLocks.size()) {
                // For three missions the expected locks are false, true, true.
                EXPECT_EQ(campaign.MissionLocks[i], i > 0) << i;
            }
        }
    }
}

// The missions the campaigns add to the first two each have a map of their own, no two alike in
// size, and at least one is larger than the river valley of the first mission.
TEST(ShippedCampaigns, EachNewMissionHasItsOwnMapAndOneIsLargerThanTheFirst) {
    // Gives the name of the terrain's parent object, which serves as the map's name, and the
    // terrain's size. Both are returned as copies because the world goes away on return. A scene
    // without terrain records a failure and yields an empty name and a zero size.
    auto groundOf = [](const std::string& scene) {
        TestWorld world;
        EXPECT_TRUE(world->LoadScene(scene)) << scene;
        const Terrain* ground = world->FindFirst<Terrain>();
        EXPECT_NE(ground, nullptr) << scene;
        return ground ? std::pair{ground->Object().Parent() ? ground->Object().Parent()->Name : std::string(),
                                  ground->Size}
                      : std::pair{std::string(), glm::vec2(0.0f)};
    };
    const auto first = groundOf("Mission1");
    std::set<std::string> maps = {first.first};
    // Sizes are kept as pairs of floats because glm::vec2 has no ordering for std::set. Two maps
    // count as alike only when both width and depth are equal.
    std::set<std::pair<float, float>> sizes = {{first.second.x, first.second.y}};
    bool larger = false;
    for (const char* scene : {"Mission3", "HordeMission1", "HordeMission2", "HordeMission3"}) {
        const auto [map, size] = groundOf(scene);
        EXPECT_TRUE(maps.insert(map).second) << scene << " plays on " << map;
        EXPECT_TRUE(sizes.insert({size.x, size.y}).second) << scene << " has the size of another map";
        // Compares areas, so a map that is longer but much narrower than the first need not count
        // as larger.
        larger |= size.x * size.y > first.second.x * first.second.y;
    }
    EXPECT_TRUE(larger);
}

// The hint under the result (in the player's language) says what OK does: the next mission
// after a won campaign mission, the start menu after the campaign's last, the same mission again after a loss or
// outside campaigns.
TEST_F(CampaignMission, TheResultHintSaysWhereOkLeads) {
    const struct {
        int Index;
        bool Win;
        const char* Hint;
    } cases[] = {
        {0, true, "Press OK to go on to the next mission of the campaign"},
        {0, false, "Press OK to play the mission again from the first day"},
        {2, true, "The campaign is won. Press OK to return to the start menu"},
    };
    // With three missions index 2 is the last, which is what makes the third case below a won
    // campaign.
    ASSERT_EQ(campaign->MissionCount(), 3);
    for (const auto& c : cases) {
        Play(c.Index);
        BaseOkPanelController& panel = ResultPanel();
        ASSERT_NE(panel.Hint.Get(), nullptr);
        panel.Init("Mission Win", true, c.Win);
        EXPECT_EQ(panel.Hint->Value, TextLookup::Text(c.Hint)) << c.Index << " " << c.Win;
    }
    // The mission from the last loop pass is still loaded. Without a selected campaign even a win
    // offers a replay, where the same scene just promised the start menu.
    list->SelectedCampaign = nullptr;
    list->SelectedCampaignIndex = -1;
    ResultPanel().Init("Mission Win", true, true);
    EXPECT_EQ(ResultPanel().Hint->Value, TextLookup::Text("Press OK to play the mission again from the first day"))
        << "a mission played on its own";
}

// A lost mission's OK goes back to the newest save when there is one (the hint says so); without
// one the mission is played again as before.
TEST_F(CampaignMission, TheOkOfALostMissionGoesBackToTheNewestSave) {
    std::string loaded;
    // Notes the path of the save that the panel asks to load, so the test can compare it with the
    // file written.
    SavesUiController::LoadHook = [&loaded](const ContentNode&, const std::string& path) { loaded = path; };
    Play(0);
    // The pass without a save has to come first, since the file written in the other pass would
    // still be there afterwards.
    for (bool withSave : {false, true}) {
        SCOPED_TRACE(withSave ? "with a save" : "without a save");
        // Stays empty in the pass without a save, so the comparison at the end then means that no
        // load was asked for.
        std::string written;
        if (withSave) {
            auto path = SavesController::SaveGame(SavesController::CreateNewSaveName(), SavedGame::Capture(*main));
            ASSERT_TRUE(path) << path.Error();
            written = *path;
        }
        loaded.clear();
        ResultPanel().Init("Mission Fiasco", true, false);
        EXPECT_EQ(ResultPanel().Hint->Value,
                  MainController::LocalString(withSave ? ResultPanel().ReloadHint : ResultPanel().ReplayHint));
        ResultPanel().ExportHeroPanelControllerInit();
        EXPECT_FALSE(ResultPanel().IsShown());
        EXPECT_EQ(loaded, written);
    }
    // The hook is static and refers to a local string of this test, so it must not outlive it.
    SavesUiController::LoadHook = nullptr;
}
