/*
 * Takes a running mission through a save document and back. Capture turns the game into a
 * ContentNode tree; Restore loads the scene afresh, applies the tree and returns a line for each
 * value it refused, while RestoreError tells why a document was turned down as a whole. Tests
 * either change the live game before capturing it or edit the captured tree before restoring it.
 * Objects fetched before a restore belong to the scene it replaces, so what has to be compared is
 * copied first and looked up again afterwards.
 */
#include "persistence/SavedGameWorld.h"

#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/AiHeroController.h"
#include "map/Item.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapUnite.h"
#include "missions/SimpleGetArtifactAction.h"
#include "missions/TriggerForAction.h"
#include "missions/TriggeredAction.h"
#include "turns/GameInvariants.h"
#include "turns/MainController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
bool Has(const std::vector<Ref<DrawPath>>& heroes, const DrawPath* hero) {
    return std::any_of(heroes.begin(), heroes.end(),
                       [hero](const Ref<DrawPath>& entry) { return entry.Get() == hero; });
}

// Looks up by the scene object's name, CastleEastwatch for example, and not by the castle's own
// Name, Eastwatch; null when there is no such object.
MapCastle* Castle(SavedGameWorld& game, const std::string& name) {
    SceneObject* object = game.Object(name);
    return object ? object->GetComponent<MapCastle>() : nullptr;
}

TriggerForAction* Trigger(World& world, int id) {
    for (TriggerForAction* trigger : world.FindAll<TriggerForAction>(true))
        if (trigger->Id == id) return trigger;
    return nullptr;
}

// Any refusal that holds the text.
bool Refused(const std::vector<std::string>& refusals, const std::string& text) {
    return std::any_of(refusals.begin(), refusals.end(),
                       [&text](const std::string& refusal) { return refusal.find(text) != std::string::npos; });
}
}  // namespace

class Restore : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a game that
    // did not load.
    void SetUp() override { ASSERT_TRUE(game.Loaded()); }
    // Saves, restores into a freshly loaded scene and expects nothing refused.
    void SaveAndRestore() {
        ContentNode document = game.Capture();
        std::vector<std::string> refusals = game.Restore(document);
        ASSERT_TRUE(game.RestoreError().empty()) << game.RestoreError();
        // googletest builds the streamed message only when the expectation fails, and then the
        // list has an entry for front() to return.
        EXPECT_TRUE(refusals.empty()) << refusals.front();
    }
    SavedGameWorld game;
};

TEST_F(Restore, AMovedHeroKeepsItsSceneObjectAndWhatTheSceneGaveIt) {
    DrawPath* roland = game.Hero("HeroHuman1");
    ASSERT_NE(roland, nullptr);
    const glm::vec3 walkedTo = roland->GetTransform().Position() + glm::vec3(6.0f, 0.0f, 4.0f);
    roland->GetTransform().SetPosition(walkedTo);
    const Guid id = roland->Id;
    SaveAndRestore();
    roland = game.Hero("HeroHuman1");
    ASSERT_NE(roland, nullptr) << "matched by its number, not made again from its template";
    EXPECT_EQ(roland->GetTransform().Position(), walkedTo);
    EXPECT_EQ(roland->Id, id);
    EXPECT_EQ(roland->Name, "Sir Roland");
    EXPECT_TRUE(Has(game.Human()->MapHeroes, roland));
    EXPECT_EQ(game.Human()->MapHeroes.size(), 2u);
}

TEST_F(Restore, AHiredHeroIsMadeAgainAndADeadOneStaysGone) {
    auto hired = game.W().Instantiate("Prefabs/Heroes/HumanKnightHero", glm::vec3(70.0f, 0.0f, 50.0f),
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(hired) << hired.Error();
    game.Test().Frames(2, SavedGameWorld::STEP);
    DrawPath* newcomer = (*hired)->GetComponent<DrawPath>();
    ASSERT_NE(newcomer, nullptr);
    newcomer->MainControllerIndex = 0;  // as a hero hired during play
    // The list goes from two heroes to three here and back to two when the ranger is taken out,
    // which leaves the newcomer at index 1, where it is looked for after the restore.
    game.Human()->MapHeroes.emplace_back(newcomer);
    const Guid hiredId = newcomer->Id;
    DrawPath* ranger = game.Hero("HeroHuman2");
    ASSERT_NE(ranger, nullptr);
    // The entry is removed while ranger still points to a live object, because the match is made
    // by pointer and the object is destroyed next.
    std::erase_if(game.Human()->MapHeroes, [ranger](const Ref<DrawPath>& hero) { return hero.Get() == ranger; });
    game.W().Destroy(&ranger->Object());
    game.Test().Frames(2, SavedGameWorld::STEP);
    SaveAndRestore();

    EXPECT_EQ(game.Hero("HeroHuman2"), nullptr) << "the scene's hero that died before the save is gone";
    ASSERT_EQ(game.Human()->MapHeroes.size(), 2u);
    DrawPath* made = game.Human()->MapHeroes[1].Get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Id, hiredId);
    EXPECT_EQ(made->PrefabPath, "Prefabs/Heroes/HumanKnightHero");
    EXPECT_EQ(made->GetTransform().Position(), glm::vec3(70.0f, 0.0f, 50.0f));
    EXPECT_EQ(made->PlayerController.Get(), game.Human());
}

// Unlike a hero, a moved neutral squad does not keep its scene object: a squad has to stand at the
// saved point, and the name BanditCamp has to be gone with the object that carried it.
TEST_F(Restore, NeutralSquadsThatMovedAreMadeAgainAndBeatenOnesStayGone) {
    SceneObject* bandits = game.Object("BanditCamp");
    ASSERT_NE(bandits, nullptr);
    const glm::vec3 movedTo = bandits->GetTransform().Position() + glm::vec3(0.0f, 0.0f, 5.0f);
    bandits->GetTransform().SetPosition(movedTo);
    std::vector<MapUnite*> before = game.W().FindAll<MapUnite>();
    ASSERT_GE(before.size(), 2u);
    // Picks a squad other than the bandits. With at least two in the list its first and last
    // entries differ, so when the last is the bandits' the first cannot be.
    MapUnite* beaten = before.back() == bandits->GetComponent<MapUnite>() ? before.front() : before.back();
    const glm::vec3 beatenAt = beaten->GetTransform().Position();
    game.W().Destroy(&beaten->Object());
    game.Test().Frames(2, SavedGameWorld::STEP);
    SaveAndRestore();

    std::vector<MapUnite*> after = game.W().FindAll<MapUnite>();
    // before was filled while the beaten squad still stood, so with five squads then, four are
    // expected now.
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_EQ(game.Object("BanditCamp"), nullptr) << "the scene object that stood elsewhere is gone";
    // Counts squads within 0.01 of a point, so that one result tells a lost squad (0) and a
    // doubled one (2) from the expected 1.
    auto at = [&after](const glm::vec3& point) {
        return std::count_if(after.begin(), after.end(), [&point](const MapUnite* site) {
            return glm::distance(site->GetTransform().Position(), point) < 0.01f;
        });
    };
    EXPECT_EQ(at(movedTo), 1) << "made again where it was saved";
    EXPECT_EQ(at(beatenAt), 0);
}

TEST_F(Restore, ACastleThatChangedHandsBelongsToItsNewOwner) {
    MapCastle* westholm = Castle(game, "CastleHuman");
    ASSERT_NE(westholm, nullptr);
    PlayerController* computer = game.Player(1);
    ASSERT_NE(computer, nullptr);
    ASSERT_EQ(westholm->Owner.Get(), game.Human());
    // Ownership is recorded twice, in the player's castle list and in the castle's Owner, so the
    // test sets both and later checks both.
    computer->AddNewMapCastle(westholm);
    westholm->SetNewOwner(computer);
    SaveAndRestore();

    westholm = Castle(game, "CastleHuman");
    ASSERT_NE(westholm, nullptr);
    EXPECT_EQ(westholm->Owner.Get(), game.Player(1));
    EXPECT_TRUE(game.Player(1)->Owns(westholm));
    EXPECT_FALSE(game.Human()->Owns(westholm));
    EXPECT_EQ(std::count(game.Player(1)->MapCastles.begin(), game.Player(1)->MapCastles.end(), westholm), 1);
}

// The restored game holds the checks of every day change: gold earned and spent before the save is
// the restored game's opening balance, not a hole in its ledger.
TEST_F(Restore, ARestoredGameBreaksNoInvariantItsGoldLedgerOpeningAtTheSavedGold) {
    game.Human()->AddIncome(570);
    game.Player(1)->AddIncome(120);
    const int saved = game.Human()->Gold();
    SaveAndRestore();
    MainController* restored = MainController::CurrentMainController.Get();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(game.Human()->Gold(), saved);
    for (const GameInvariants::Broken& broken : GameInvariants::Check(*restored)) ADD_FAILURE() << broken.Message();
}

TEST_F(Restore, ATriggerWithTwoOfThreeEventsStartedWaitsOnlyForTheThird) {
    // The state is made by editing the captured tree, not by playing: the first two of the three
    // event flags are set to true and the third is left as it was captured.
    ContentNode document = game.Capture();
    ContentNode* triggers = ChildOf(document, "TriggerForActionsSaves");
    ASSERT_NE(triggers, nullptr);
    ContentNode* shrine = nullptr;
    for (ContentNode& trigger : triggers->Children)
        if (ChildOf(trigger, "Id")->Text == "1") shrine = &trigger;
    ASSERT_NE(shrine, nullptr);
    ChildOf(*shrine, "IsTriggered")->Text = "true";
    ContentNode* flags = ChildOf(*shrine, "ActivatedTriggeredActionsFlags");
    ASSERT_EQ(flags->Children.size(), 3u);
    flags->Children[0].Text = "true";
    flags->Children[1].Text = "true";
    std::vector<std::string> refusals = game.Restore(document);
    EXPECT_TRUE(refusals.empty()) << refusals.front();

    TriggerForAction* trigger = Trigger(game.W(), 1);
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTriggered);
    // Of the three events the two marked as started have dropped out of the list, 3 - 2 = 1, so
    // the trigger has only ToTheBridge left to wait for.
    ASSERT_EQ(trigger->TriggeredActions.size(), 1u);
    TriggeredAction* waiting = trigger->TriggeredActions.front().Get();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->Object().Name, "ToTheBridge");
    EXPECT_FALSE(waiting->IsActivated);
}

TEST_F(Restore, ItemsComeBackWithTheirIdentitiesAndSlots) {
    DrawPath* roland = game.Hero("HeroHuman1");
    Inventory* bag = roland->GetComponent<Inventory>();
    ASSERT_NE(bag, nullptr);
    auto flag = game.W().Instantiate("Prefabs/Items/FlagOfTheLion", &roland->Object());
    auto potion = game.W().Instantiate("Prefabs/Items/StoneSkinPotion", &roland->Object());
    ASSERT_TRUE(flag && potion);
    ItemInventory* worn = (*flag)->GetComponent<ItemInventory>();
    ItemInventory* carried = (*potion)->GetComponent<ItemInventory>();
    // The flag goes into a named slot and the potion into the loose items, so both ways of
    // carrying an item pass through the save.
    bag->AddItemToEquiped(worn, Inventory::Slots::Flag);
    bag->Items.emplace_back(carried);
    // The ids are copied because the restore makes other objects; equal ids show that the same
    // items came back, not just the same kinds.
    const Guid wornId = worn->Id;
    const Guid carriedId = carried->Id;
    Item* chest = game.Object("ChestOfTheBanner")->GetComponent<Item>();
    game.W().Destroy(&chest->Object());  // picked up
    // The destroyed chest is still found until frames have run, so it is taken off by hand.
    const std::size_t itemsOnTheMap = game.W().FindAll<Item>().size() - 1;
    game.Test().Frames(2, SavedGameWorld::STEP);
    SaveAndRestore();

    bag = game.Hero("HeroHuman1")->GetComponent<Inventory>();
    ASSERT_EQ(bag->EquipedItems.size(), 1u);
    ASSERT_NE(bag->Flag.Get(), nullptr);
    EXPECT_EQ(bag->Flag->Id, wornId);
    EXPECT_EQ(bag->Flag->PrefabPath, "Prefabs/Items/FlagOfTheLion");
    ASSERT_EQ(bag->Items.size(), 1u);
    EXPECT_EQ(bag->Items[0]->Id, carriedId);
    EXPECT_EQ(game.Object("ChestOfTheBanner"), nullptr);
    EXPECT_EQ(game.W().FindAll<Item>().size(), itemsOnTheMap);
}

// Values from a damaged or forged save are checked before they are applied: each is refused with
// a line naming it, and the game keeps what it had.
TEST_F(Restore, ValuesOutOfRangeAreRefusedAndLeaveTheGameAsItWas) {
    struct Case {
        const char* Name;
        // An owning string, because many paths are joined at run time from the prefixes below and
        // a const char* into such a temporary would dangle.
        std::string Path;  // the element changed, from the document's root (first of each name)
        const char* Text;
        const char* Refusal;  // what the refusal says
    };
    // Since the first element of each name is taken, this prefix leads to the first hero of the
    // first player saved, and unit to the first unit in his squad.
    const std::string hero = "PlayerControllerSaves/PlayerControllerSave/MapHeroesSaves/MapHeroesSave/";
    const std::string unit = hero + "UniteSquadSave/UniteSaves/UnitePropertiesSave/";
    // The values probe different checks: indices outside a list on either side (-1, 9, 50, 400),
    // amounts below a floor (gold -5, day 0) or beyond a limit (level 5000), ids that match
    // nothing (7, 999) and template paths that do not stay inside the content.
    const std::vector<Case> cases{
        {"player index", "PlayerControllerSaves/PlayerControllerSave/MainControllerIndex", "9",
         "player 9 names nothing"},
        {"negative gold", "PlayerControllerSaves/PlayerControllerSave/Gold", "-5", "gold -5 is below 0"},
        {"castle index", "AllMapCastleSaves/MapCastleSave/MainControllerIndex", "-1", "castle -1 names nothing"},
        {"castle owner", "AllMapCastleSaves/MapCastleSave/PlayerControllerOwnerId", "7", "owner 7 is no player"},
        {"mine index", "AllMapGoldMineSaves/MapGoldMineSave/MainControllerIndex", "400", "gold mine 400 names"},
        {"day", "Day", "0", "day 0 is before the first day"},
        {"unit level", (unit + "Level"), "5000", "Level"},
        {"unit health", (unit + "Hp"), "99999999", "Hp"},
        {"unit template outside content", (unit + "PrefabPath"), "../Scenes/Mission1", "leaves or skips"},
        {"absolute template", (unit + "PrefabPath"), "/etc/passwd", "not a resource path"},
        {"allowance", (hero + "DrawPathSave/MaxStrokeRange"), "-40", "MaxStrokeRange"},
        {"last castle", (hero + "DrawPathSave/LastCastleIndex"), "50", "last castle 50"},
        {"trigger", "TriggerForActionsSaves/TriggerForActionSave/Id", "999", "trigger 999 is not in the scene"},
    };
    const ContentNode saved = game.Capture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ContentNode document = saved;
        ContentNode* element = At(document, c.Path);
        ASSERT_NE(element, nullptr) << c.Path;
        element->Text = c.Text;
        element->Children.clear();
        std::vector<std::string> refusals = game.Restore(document);
        // One bad value does not condemn the document: the restore goes through, and the value is
        // reported in the refusals alone.
        ASSERT_TRUE(game.RestoreError().empty()) << game.RestoreError();
        EXPECT_TRUE(Refused(refusals, c.Refusal)) << (refusals.empty() ? "nothing refused" : refusals.front());
        // Checked after each case, whichever value was bad. Day 0 or gold -5 would show up here if
        // it were applied in spite of being refused.
        EXPECT_GE(game.Game()->Day, 1);
        EXPECT_GE(game.Human()->Gold(), 0);
        for (UniteProperties* one : game.W().FindAll<UniteProperties>()) {
            EXPECT_LE(one->Level, UniteProperties::LEVEL_LIMIT);
            EXPECT_LE(one->Hp, UniteProperties::HP_LIMIT);
        }
    }
}

TEST_F(Restore, ADocumentThatIsNoSaveIsRefusedAsAWhole) {
    struct Case {
        const char* Name;
        const char* Root;
        const char* Scene;
        const char* Error;
    };
    // Each entry spoils one thing: the first has a proper scene under a wrong root, the others a
    // proper root with a scene that cannot be loaded.
    for (const Case& c : {Case{"another root", "MapHeroesSave", "Mission1", "no saved game"},
                          Case{"no scene", "MainControllerSave", "", "names no mission scene"},
                          Case{"scene outside content", "MainControllerSave", "../../etc/passwd", "leaves or skips"},
                          Case{"unknown scene", "MainControllerSave", "NoSuchMission", "NoSuchMission"}}) {
        SCOPED_TRACE(c.Name);
        ContentNode document = game.Capture();
        document.Name = c.Root;
        ChildOf(document, "SceneName")->Text = c.Scene;
        game.Restore(document);
        EXPECT_NE(game.RestoreError().find(c.Error), std::string::npos) << game.RestoreError();
    }
}

// A computer player's priority targets come back in their order, the scene points among them: the
// point a scripted walk made a target stays one after the walker arrived (its walk is over, so no
// hero names it any longer), and an older save without the paths still gets its heroes back.
TEST_F(Restore, PriorityTargetsComeBackInOrderWithTheScenePointsAmongThem) {
    PlayerController* computer = game.Player(1);
    ASSERT_NE(computer, nullptr);
    SceneObject* bridge = game.Object("PointBridgeEast");
    DrawPath* ranger = game.Hero("HeroHuman2");
    DrawPath* roland = game.Hero("HeroHuman1");
    ASSERT_TRUE(bridge && ranger && roland);
    // The ranger stands before Roland, the reverse of the order in the human player's own list, so
    // a restore that merely followed that list would be noticed.
    computer->PriorityTargets = {bridge, &ranger->Object(), &roland->Object()};
    ContentNode document = game.Capture();
    ContentNode older = document;
    SaveAndRestore();
    computer = game.Player(1);
    std::vector<std::string> names;
    // A reference that points to nothing becomes "none", so a lost target shows at its place in
    // the comparison.
    for (const Ref<SceneObject>& target : computer->PriorityTargets) names.push_back(target ? target->Name : "none");
    EXPECT_EQ(names, (std::vector<std::string>{"PointBridgeEast", "HeroHuman2", "HeroHuman1"}));

    ContentNode* player = At(older, "PlayerControllerSaves");
    ASSERT_NE(player, nullptr);
    ASSERT_GE(player->Children.size(), 2u);
    // Children[1] is the saved form of Player(1). Without its paths element the document has the
    // shape of an older save.
    std::erase_if(player->Children[1].Children,
                  [](const ContentNode& child) { return child.Name == "PriorityTargetsPaths"; });
    std::vector<std::string> refusals = game.Restore(older);
    EXPECT_TRUE(refusals.empty()) << refusals.front();
    names.clear();
    for (const Ref<SceneObject>& target : game.Player(1)->PriorityTargets)
        names.push_back(target ? target->Name : "none");
    // What was saved as bridge, ranger, Roland comes back as Roland, ranger: without the paths the
    // scene point is not restored, and the heroes are found in the order of the human player's
    // list.
    EXPECT_EQ(names, (std::vector<std::string>{"HeroHuman1", "HeroHuman2"})) << "in the human player's order";
}

// What a computer hero goes by comes back as it was: its sight shown with the catacombs it has
// seen, the map item it walks to take, and its player's castles in the order its turn visits them.
TEST_F(Restore, AComputerHerosSightTargetAndItsPlayersCastlesComeBackAsTheyWere) {
    PlayerController* computer = game.Player(1);
    DrawPath* warlord = game.Hero("HeroComputer1");
    MapCastle* grimhold = Castle(game, "CastleEnemy");
    MapCastle* eastwatch = Castle(game, "CastleEastwatch");
    SceneObject* catacombs = game.Object("CatacombsByTheRiver");
    SceneObject* sack = game.Object("SackByTheRoad");
    ASSERT_TRUE(computer && warlord && grimhold && eastwatch && catacombs && sack);
    ASSERT_NE(warlord->AiHeroController(), nullptr);
    eastwatch->SetNewOwner(computer);
    // The whole list is assigned to fix its order, with the castle just handed over in front; the
    // expected names further down follow the same order.
    computer->MapCastles = {eastwatch, grimhold};
    warlord->AiHeroController()->Object().SetActive(true);
    warlord->AiHeroController()->MapCatacombs = {catacombs->GetComponent<MapCatacombs>()};
    warlord->SetCurentTarget(sack->GetComponent<Item>());
    computer->TargetMapHero.Reset();  // its turn is over: no hero of it decides on anything
    SaveAndRestore();

    computer = game.Player(1);
    warlord = game.Hero("HeroComputer1");
    ASSERT_TRUE(computer && warlord && warlord->AiHeroController());
    AiHeroController& sight = *warlord->AiHeroController();
    EXPECT_TRUE(sight.Object().ActiveSelf()) << "shown for the rest of the day";
    ASSERT_EQ(sight.MapCatacombs.size(), 1u);
    // Compared with the catacombs of the newly loaded scene, so a reference to anything but that
    // scene's own object fails.
    EXPECT_EQ(sight.MapCatacombs[0].Get(), game.Object("CatacombsByTheRiver")->GetComponent<MapCatacombs>());
    ASSERT_NE(warlord->CurentTarget(), nullptr);
    EXPECT_EQ(warlord->CurentTarget()->Object().Name, "SackByTheRoad");
    std::vector<std::string> castles;
    for (const Ref<MapCastle>& castle : computer->MapCastles) castles.push_back(castle ? castle->Name : "none");
    EXPECT_EQ(castles, (std::vector<std::string>{"Eastwatch", "Grimhold"}));
}

// An artefact objective whose item another player's hero took (the pile is emptied and gone from
// the map, nobody found it for the objective) is as far from met after a restore as before it.
TEST_F(Restore, AnArtefactObjectiveWhoseItemAnotherPlayerTookStaysUnmet) {
    std::vector<SimpleGetArtifactAction*> actions = game.W().FindAll<SimpleGetArtifactAction>(true);
    ASSERT_FALSE(actions.empty());
    SimpleGetArtifactAction* banner = actions.front();
    ASSERT_FALSE(banner->NeedItems.empty());
    for (const Ref<Item>& item : banner->NeedItems)
        if (item) item->Object().SetActive(false);  // as a pile emptied by a computer hero
    // Sets the starting point: with the items inactive the objective is unmet before the save, so
    // a later true could only come from the restore.
    ASSERT_FALSE(banner->Check());
    SaveAndRestore();
    actions = game.W().FindAll<SimpleGetArtifactAction>(true);
    ASSERT_FALSE(actions.empty());
    EXPECT_FALSE(actions.front()->Check()) << "no find met the objective";
}
