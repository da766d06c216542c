/*
 * Checks how a hero passes from one campaign mission to the next. A test writes the Mission1
 * export, through SavesController::ExportHero or as raw bytes, then opens Mission2 and looks at
 * the human player's first map hero. The export has to be on disk before Mission2 opens, because
 * the hero is judged as soon as OpenMission has run its frames. One TestWorld serves both
 * missions, so heroes and squads are looked up again after each scene load.
 */
#include "support/ShippedLanguageFile.h"
#include "support/TestWorld.h"

#include "map/DrawPath.h"
#include "missions/BaseAction.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/MissionController.h"
#include "missions/TriggerForAction.h"
#include "persistence/SavedGame.h"
#include "persistence/SavesController.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "turns/GameInvariants.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// The hero a won campaign mission exports, and the next mission of the campaign that takes it in
// place of its own first hero.
namespace {
constexpr double STEP = 1.0 / 30.0;

class HeroExport : public ::testing::Test {
protected:
    // The start scene's campaign list with the human campaign chosen, then the campaign's mission.
    void OpenMission(const std::string& scene) {
        // When a controller already exists the start scene is skipped and the campaign chosen by
        // the earlier call stands, so a second call within a test only changes the mission.
        if (!CampaignsController::Instance) {
            ASSERT_TRUE(world->LoadScene(Campaign::START_GAME_SCENE));
            world.Frames(3, STEP);
            ASSERT_TRUE(CampaignsController::Instance);
            SceneObject* human = world->Find("HumanCampaign", true);
            ASSERT_NE(human, nullptr);
            CampaignsController::Instance->SelectCampaign(human->GetComponent<Campaign>());
        }
        ASSERT_TRUE(world->LoadScene(scene));
        world.Frames(10, STEP);
        ASSERT_NE(Human(), nullptr);
    }
    PlayerController* Human() { return MainController::CurrentUserPlayer(); }
    DrawPath* Hero(const std::string& name) {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<DrawPath>() : nullptr;
    }
    // Where an export of the given mission lies. The first test compares this with the path
    // ExportHero returns; others read, overwrite or remove a file through it.
    std::string ExportPath(const std::string& scene) {
        return Files::Join(SavesController::GetExportsPath(), SavesController::CreateNewExportName(scene));
    }

    TestWorld world{5};
};
}  // namespace

// Three changes to the knight tell carried state from reset state: level 3 has to survive the
// trip, while the lowered hit points and the stroke range of 1 have to come back at their maximum.
TEST_F(HeroExport, TheNextMissionsFirstHeroIsTheExportedOneRestedHealedAndWithoutHisSoldiers) {
    OpenMission("Mission1");
    DrawPath* knight = Hero("HeroHuman1");
    ASSERT_NE(knight, nullptr);
    UniteSquad* squad = knight->CurrentUniteSquad();
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(squad->Hero);
    ASSERT_GT(squad->GetAllAliveUnites().size(), 1u) << "the knight sets out with soldiers";
    squad->Hero->Level = 3;
    squad->Hero->Hp = squad->Hero->MaxHp / 3;
    knight->CurrentStrokeRange = 1.0f;
    // Kept as a plain number because squad belongs to Mission1 and must not be used once Mission2
    // is loaded.
    const int maxHp = squad->Hero->MaxHp;

    auto written = SavesController::ExportHero(SavesController::CreateNewExportName(), *knight);
    ASSERT_TRUE(written) << written.Error();
    EXPECT_EQ(*written, ExportPath("Mission1"));
    auto read = SavesController::LoadExportedHero(*written);
    ASSERT_TRUE(read) << read.Error();
    // Two layers are opened in turn: the result, which carries an error text on failure, and the
    // optional inside it, which must hold a hero before (*read)-> is allowed.
    ASSERT_TRUE(read->has_value());
    ASSERT_TRUE((*read)->UniteSquadSave);
    for (const UnitePropertiesSave& unit : (*read)->UniteSquadSave->UniteSaves)
        EXPECT_EQ(unit.Mirrored.at("IsHero"), "true") << "only hero units are exported";

    // Mission2 opens with the ranger alone; the knight comes in his place.
    OpenMission("Mission2");
    ASSERT_EQ(world->ActiveSceneName(), "Mission2");
    ASSERT_FALSE(Human()->MapHeroes.empty());
    DrawPath* first = Human()->MapHeroes.front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PrefabPath, "Prefabs/Heroes/Knight");
    EXPECT_EQ(first->Object().Name, "HeroHuman2") << "the story finds the hero under the scene hero's name";
    EXPECT_EQ(Hero("HeroHuman2"), first) << "the ranger is gone";
    const glm::vec3 at = first->GetTransform().Position();
    EXPECT_NEAR(at.x, 65.5f, 0.01f);
    EXPECT_NEAR(at.z, 41.0f, 0.01f);
    EXPECT_FLOAT_EQ(first->CurrentStrokeRange, first->MaxStrokeRange);
    EXPECT_EQ(Human()->TargetMapHero.Get(), first);
    UniteSquad* carried = first->CurrentUniteSquad();
    ASSERT_NE(carried, nullptr);
    ASSERT_TRUE(carried->Hero);
    EXPECT_EQ(carried->GetAllAliveUnites().size(), 1u) << "the soldiers stay behind";
    EXPECT_EQ(carried->Hero->Level, 3);
    EXPECT_EQ(carried->Hero->Hp, maxHp);
    // The story's trigger that waited for the ranger waits for the knight now.
    SceneObject* trigger = world->Find("TriggerNorthBridge", true);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetComponent<TriggerForAction>()->NeededHero.Get(), first);
    // The mission's "Elwen must survive" holds for the hero who came in her place.
    bool watched = false;
    // Which action watches the hero is left open: the AliveMapUnites of each action found are
    // searched, and one reference to the carried squad is enough.
    for (BaseAction* action : world->FindAll<BaseAction>(true))
        for (const Ref<UniteSquad>& alive : action->AliveMapUnites) watched = watched || alive.Get() == carried;
    EXPECT_TRUE(watched);
    world.Frames(30, STEP);  // the squad's delayed set-up
    ASSERT_NE(MissionController::Current(), nullptr);
    EXPECT_FALSE(MissionController::Current()->IsFailed());
    for (const GameInvariants::Broken& broken : GameInvariants::Check(*MainController::CurrentMainController))
        ADD_FAILURE() << broken.Message();
}

TEST_F(HeroExport, ExportingTheSameMissionAgainReplacesTheEarlierFile) {
    OpenMission("Mission1");
    DrawPath* knight = Hero("HeroHuman1");
    DrawPath* ranger = Hero("HeroHuman2");
    ASSERT_NE(knight, nullptr);
    ASSERT_NE(ranger, nullptr);
    // This literal must equal the name CreateNewExportName makes for Mission1, since the result is
    // read back through ExportPath.
    ASSERT_TRUE(SavesController::ExportHero("Mission1.export", *knight));
    // The ranger goes second under the same name, so finding his template below shows that the
    // later export won.
    ASSERT_TRUE(SavesController::ExportHero("Mission1.export", *ranger));
    auto read = SavesController::LoadExportedHero(ExportPath("Mission1"));
    ASSERT_TRUE(read && read->has_value());
    EXPECT_EQ((*read)->DrawPathSave.PrefabPath, "Prefabs/Heroes/Ranger");
    EXPECT_FALSE(SavesController::ExportHero("../Mission1.export", *knight)) << "no export outside its folder";
}

// An export file that is missing, or that cannot be read, leaves the mission its own hero; one
// that cannot be read is also said to the player.
TEST_F(HeroExport, AMissingOrUnreadableExportLeavesTheScenesOwnHero) {
    struct Case {
        const char* Name;
        const char* Bytes;  // none: no file
        bool Said;
    };
    const Case cases[] = {
        {"no file", nullptr, false},
        {"empty", "", true},
        {"cut short", "0123456789", true},
        {"not cipher text", "0123456789abcdef0123456789abcdef", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // Tests the pointer and not the length of the text, so only the nullptr case goes to the
        // branch that removes the file.
        if (test.Bytes) {
            // The unnamed stream is destroyed at the end of this statement, which closes and
            // flushes the file before OpenMission can read it.
            std::ofstream(ExportPath("Mission1"), std::ios::binary | std::ios::trunc) << test.Bytes;
        } else {
            std::remove(ExportPath("Mission1").c_str());
        }
        // Made anew for each case and before the scene opens, so it is in place when the import
        // speaks and holds nothing from the case before.
        LogRecorder log;
        OpenMission("Mission2");
        ASSERT_FALSE(Human()->MapHeroes.empty());
        DrawPath* first = Human()->MapHeroes.front().Get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->PrefabPath, "Prefabs/Heroes/Ranger");
        EXPECT_EQ(Hero("HeroHuman2"), first);
        EXPECT_EQ(log.Contains("the exported hero is not brought along"), test.Said);
    }
}

// The refusal the player reads is a text of both languages.
TEST_F(HeroExport, TheRefusalIsALanguageKey) {
    for (const char* file : {"english.xml", "russian.xml"})
        EXPECT_EQ(ShippedLanguageKeys(world.Get(), file).count(SavedGame::IMPORT_REFUSED_KEY), 1u) << file;
}
