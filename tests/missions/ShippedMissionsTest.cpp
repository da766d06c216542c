#include "support/ShippedLanguageFile.h"
#include "support/TestWorld.h"

#include "map/DrawPath.h"
#include "missions/ActivateDialog.h"
#include "missions/ActivateFailMission.h"
#include "missions/ActivateGoPoint.h"
#include "missions/ActivateHero.h"
#include "missions/BaseAction.h"
#include "missions/Campaign.h"
#include "missions/CaptureCastlesAction.h"
#include "missions/DialogAction.h"
#include "missions/DialogMessage.h"
#include "missions/GoToPlayer.h"
#include "missions/MissionController.h"
#include "missions/MustKillCharactersAction.h"
#include "missions/SimpleGetArtifactAction.h"
#include "missions/SurviveAction.h"
#include "missions/TriggerForAction.h"
#include "missions/TurnHero.h"
#include "platform/Content.h"
#include "platform/ContentNode.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The mission scenes the game ships (content/Scenes), each loaded once; the start scene is the
// title screen, no mission.
namespace {
constexpr float ON_MESH_TOLERANCE = 0.5f;  // horizontal distance that still counts as on the mesh

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BANNERET_CONTENT_DIR) + "/Scenes"))
        if (entry.path().extension() == ".xml" && entry.path().stem() != Campaign::START_GAME_SCENE)
            scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

// Horizontal distance from a point to the nearest walkable ground, at most `search`.
float DistanceToWalkable(World& world, const glm::vec3& point, float search = 20.0f) {
    // Height limits the search but is left out of the result. A point 0.3 off in x and 0.3 in z is
    // 0.42 away and passes the tolerance; 0.4 and 0.4 make 0.57 and fail. When nothing is found
    // the answer is `search`, 20 by default, which fails too.
    auto nearest = world.GetNavigation().Mesh()->NearestPoint(point, glm::vec3(search, 4.0f, search));
    return nearest ? glm::distance(glm::vec2(nearest->x, nearest->z), glm::vec2(point.x, point.z)) : search;
}

// The names of the objective and event kinds found in the world, hidden objects included.
template <class... Kinds>
std::set<std::string> KindsIn(World& world) {
    // The fold makes one search per kind. Both arms of its conditional are void, as the result of
    // insert is not wanted, and a kind without a component in the world adds nothing.
    std::set<std::string> found;
    ((world.FindAll<Kinds>(true).empty() ? void() : void(found.insert(Kinds::TYPE_NAME))), ...);
    return found;
}
}  // namespace

TEST(ShippedMissions, EveryObjectiveAndEventKindIsPlayedSomewhereAndEverySceneLoadsCleanly) {
    const std::vector<std::string> scenes = ShippedScenes();
    // Without this an empty directory would skip the loop, and the loop's checks would pass
    // without having looked at anything.
    ASSERT_GE(scenes.size(), 2u);
    std::set<std::string> kinds;
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        TestWorld world;
        std::vector<std::string> problems;
        int listener = Log::AddListener([&](Log::Levels level, const std::string& line) {
            if (level != Log::Levels::Info) problems.push_back(line);
        });
        // The result is kept and asserted later: a failed ASSERT leaves the test at once, and the
        // listener, which writes to the local `problems`, would stay registered.
        bool loaded = static_cast<bool>(world->LoadScene(scene));
        world.Frames(2);
        Log::RemoveListener(listener);
        ASSERT_TRUE(loaded);
        for (const std::string& line : problems) ADD_FAILURE() << line;
        MissionController* mission = world->FindFirst<MissionController>(true);
        ASSERT_NE(mission, nullptr) << "a shipped scene is a mission";
        EXPECT_EQ(mission->Name, scene) << "saves are named after the mission";
        EXPECT_FALSE(mission->SequentialActions.empty());
        for (const auto& action : mission->SequentialActions) EXPECT_NE(action.Get(), nullptr);
        for (const auto& action : mission->ParallelActions) EXPECT_NE(action.Get(), nullptr);
        // Trigger numbers link the triggers to their save records: one per trigger.
        std::set<int> ids;
        // insert reports false in `second` for a number already in the set, so the second trigger
        // of a pair is the one that fails.
        for (TriggerForAction* trigger : world->FindAll<TriggerForAction>(true))
            EXPECT_TRUE(ids.insert(trigger->Id).second) << "trigger number " << trigger->Id << " twice";
        auto found = KindsIn<CaptureCastlesAction, MustKillCharactersAction, SimpleGetArtifactAction, SurviveAction,
                             DialogAction, ActivateDialog, ActivateFailMission, ActivateGoPoint, ActivateHero,
                             GoToPlayer, TurnHero>(world.Get());
        // One mission need not use every kind; the sets are joined here and judged after the last
        // scene.
        kinds.insert(found.begin(), found.end());
    }
    // These names must match the TYPE_NAME of the kinds searched above. A kind added only to this
    // list fails, one added only to the search is not checked.
    for (const char* kind : {"CaptureCastlesAction", "MustKillCharactersAction", "SimpleGetArtifactAction",
                             "SurviveAction", "DialogAction", "ActivateDialog", "ActivateFailMission",
                             "ActivateGoPoint", "ActivateHero", "GoToPlayer", "TurnHero"})
        EXPECT_EQ(kinds.count(kind), 1u) << kind << " is in no shipped mission";
}

// Heroes the story brings into play later stand hidden on the map from the start; they and the
// points scripted walks lead to must be on walkable ground, or they could never move.
TEST(ShippedMissions, HiddenHeroesAndScriptedPointsStandOnWalkableGround) {
    for (const std::string& scene : ShippedScenes()) {
        SCOPED_TRACE(scene);
        TestWorld world;
        ASSERT_TRUE(world->LoadScene(scene));
        world.Frames(2);
        ASSERT_NE(world->GetNavigation().Mesh(), nullptr);
        // The prefix in the label keeps a hero and a trigger of the same name apart, and tells in
        // a failure which sort of object stands off the mesh.
        std::map<std::string, glm::vec3> points;
        for (DrawPath* hero : world->FindAll<DrawPath>(true))
            points["hero " + hero->Name] = hero->GetTransform().Position();
        // A walk may have no point set; it is passed over here.
        for (ActivateGoPoint* walk : world->FindAll<ActivateGoPoint>(true))
            if (SceneObject* point = walk->PointToGo.Get())
                points["point " + point->Name] = point->GetTransform().Position();
        for (TriggerForAction* trigger : world->FindAll<TriggerForAction>(true))
            points["trigger " + trigger->Object().Name] = trigger->GetTransform().Position();
        EXPECT_GE(points.size(), 4u);
        for (const auto& [label, point] : points)
            EXPECT_LT(DistanceToWalkable(world.Get(), point), ON_MESH_TOLERANCE) << label;
    }
}

// Each of the human player's heroes, those it starts with and those who join it later, wears a
// map figure and a portrait of its own, so that the player tells them apart on the map and on the
// hero panel; every portrait is shipped.
TEST(ShippedMissions, EachHeroOfThePlayerHasItsOwnFigureAndPortrait) {
    for (const std::string& scene : ShippedScenes()) {
        SCOPED_TRACE(scene);
        TestWorld world;
        ASSERT_TRUE(world->LoadScene(scene));
        world.Frames(2);
        PlayerController* human = MainController::CurrentUserPlayer();
        ASSERT_NE(human, nullptr);
        std::set<DrawPath*> heroes;
        for (const Ref<DrawPath>& hero : human->MapHeroes)
            if (hero) heroes.insert(hero.Get());
        for (ActivateHero* joining : world->FindAll<ActivateHero>(true))
            if (joining->NewPlayerController.Get() == human && joining->DrawPath)
                heroes.insert(joining->DrawPath.Get());
        std::map<std::string, std::string> figures, portraits;  // path -> hero
        for (DrawPath* hero : heroes) {
            UniteProperties* unit = nullptr;
            for (UniteProperties* member : hero->Object().GetComponentsInChildren<UniteProperties>(true))
                if (member->IsHero && !unit) unit = member;
            ASSERT_NE(unit, nullptr) << hero->Name;
            EXPECT_FALSE(hero->Name.empty()) << "the hero panel names every hero";
            EXPECT_TRUE(figures.emplace(hero->PrefabPath, hero->Name).second)
                << hero->Name << " wears the figure of " << figures[hero->PrefabPath];
            EXPECT_TRUE(portraits.emplace(unit->UniteSpritePath, hero->Name).second)
                << hero->Name << " shows the portrait of " << portraits[unit->UniteSpritePath];
            EXPECT_TRUE(
                std::filesystem::exists(std::string(BANNERET_CONTENT_DIR) + "/" + unit->UniteSpritePath + ".svg"))
                << unit->UniteSpritePath;
        }
    }
}

// Everything a mission shows the player: task texts, fail reasons, speakers and their messages,
// all keys of both language files, and a portrait for every speaker.
TEST(ShippedMissions, EveryTaskFailReasonAndDialogLineIsInBothLanguagesWithAPortrait) {
    auto keysOf = [](World& world, const std::string& file) { return ShippedLanguageKeys(world, file); };
    for (const std::string& scene : ShippedScenes()) {
        SCOPED_TRACE(scene);
        TestWorld world;
        ASSERT_TRUE(world->LoadScene(scene));
        world.Frames(2);
        const std::set<std::string> english = keysOf(world.Get(), "english.xml");
        const std::set<std::string> russian = keysOf(world.Get(), "russian.xml");
        // Both files are checked with EXPECT, so a key absent from both is reported twice, once
        // per language.
        auto expectKey = [&](const std::string& key, const std::string& what) {
            EXPECT_TRUE(english.count(key)) << what << " \"" << key << "\" is not in english.xml";
            EXPECT_TRUE(russian.count(key)) << what << " \"" << key << "\" is not in russian.xml";
        };
        for (BaseAction* action : world->FindAll<BaseAction>(true)) {
            // An objective may leave either text empty. Speakers and messages below get no such
            // exception: an empty one is looked up like any other key.
            if (!action->TaskMessage.empty()) expectKey(action->TaskMessage, "task");
            if (!action->FailReason.empty()) expectKey(action->FailReason, "fail reason");
        }
        auto dialogs = world->FindAll<DialogAction>(true);
        EXPECT_FALSE(dialogs.empty());
        for (DialogAction* dialog : dialogs)
            EXPECT_GE(dialog->Object().GetComponentsInChildren<DialogMessage>().size(), 2u) << dialog->Object().Name;
        for (DialogMessage* message : world->FindAll<DialogMessage>(true)) {
            expectKey(message->PersonName, "speaker");
            expectKey(message->Message, "message");
            // An empty path from ResolvePicture counts as a missing portrait.
            EXPECT_FALSE(world->GetContent().ResolvePicture(message->PersonIcon).empty()) << message->PersonIcon;
        }
    }
}
