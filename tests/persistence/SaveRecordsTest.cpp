/*
 * Captures a running game as a tree of records, restores it and compares the trees as text. One
 * test goes through the live world and therefore rounds numbers and ignores identities drawn anew,
 * while another goes through XML text and typed records and demands exact equality. Others pin
 * down the order and names of the elements and the independence from the game's random source. The
 * last needs no game and checks how single values are written and parsed.
 */
#include "persistence/SavedGameWorld.h"

#include "items/AvailableEffectsLevelOfHero.h"
#include "map/MapCastle.h"
#include "persistence/SaveRecords.h"
#include "persistence/SaveXml.h"
#include "platform/Random.h"
#include "platform/XmlWriter.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// The element tree as text: names, texts and children (file and line left out).
std::string Shape(const ContentNode& node) {
    // Attributes are left out as well, so two trees that differ only there have the same shape.
    std::string text = "<" + node.Name + ">" + node.Text;
    for (const ContentNode& child : node.Children) text += Shape(child);
    return text + "</" + node.Name + ">";
}

std::vector<std::string> ChildNames(const ContentNode& node) {
    std::vector<std::string> names;
    for (const ContentNode& child : node.Children) names.push_back(child.Name);
    return names;
}

// The shape with every number rounded to 5 significant digits: world values of objects inside
// others (items in a bag) pass through their parent's transform on the way back.
std::string RoundedShape(const ContentNode& node) {
    // Only leaves are rounded, and only if they contain "." or "e" and parse as a float. Thus
    // 3.0000002 becomes 3 and matches a plain 3, while a word such as "true" passes the first
    // test, is refused by ParseFloat and stays as it is.
    std::string text = node.Text;
    float value = 0.0f;
    if (node.Children.empty() && text.find_first_of(".e") != std::string::npos &&
        save_xml::ParseFloat(text, value).empty()) {
        char buffer[32];
        // Negative zero compares equal to zero and is replaced by it; otherwise it would print as
        // "-0" and look like a difference.
        std::snprintf(buffer, sizeof buffer, "%.5g", value == 0.0f ? 0.0f : value);
        text = buffer;
    }
    std::string shape = "<" + node.Name + ">" + text;
    for (const ContentNode& child : node.Children) shape += RoundedShape(child);
    return shape + "</" + node.Name + ">";
}

// Records that draw a fresh identity at every save (heroes', career stages') lose it here.
void ForgetFreshIds(ContentNode& node) {
    // Removes just the direct Id child of these two kinds. Identities deeper inside, such as that
    // of a hero's DrawPathSave, stay and are compared.
    if (node.Name == "MapHeroesSave" || node.Name == "CareerUniteStageSave")
        std::erase_if(node.Children, [](const ContentNode& child) { return child.Name == "Id"; });
    for (ContentNode& child : node.Children) ForgetFreshIds(child);
}

const std::string EMPTY_ID = "00000000-0000-0000-0000-000000000000";
}  // namespace

// A game with something in every kind of record: an owned castle, learned skills and careers, a
// worn item, items in a bag, a hero's drunk potion, a fired trigger, a moved hero.
class SaveRecords : public ::testing::Test {
protected:
    // Gives the hero and the player values that differ from a fresh start, so that a field lost in
    // saving shows up. The layout test looks for three of them again: 17.25 as stroke range, 1234
    // as gold and the second checked effect. 17.25 is exact in binary, so its text is predictable.
    void SetUp() override {
        ASSERT_TRUE(game.Loaded());
        DrawPath* roland = game.Hero("HeroHuman1");
        ASSERT_NE(roland, nullptr);
        roland->GetTransform().SetPosition(roland->GetTransform().Position() + glm::vec3(3.0f, 0.0f, 2.0f));
        roland->CurrentStrokeRange = 17.25f;
        if (auto* skills = roland->GetComponent<AvailableEffectsLevelOfHero>()) {
            skills->CheckedEffects.assign(skills->BonusEffectsPrefabs.size(), false);
            if (!skills->CheckedEffects.empty()) skills->CheckedEffects[1] = true;
        }
        game.Human()->SetGold(1234);
        game.Test().Frames(2, SavedGameWorld::STEP);
    }
    SavedGameWorld game;
};

TEST_F(SaveRecords, EveryRecordKindComesBackAsItWasSaved) {
    ContentNode first = game.Capture();
    // Restore returns its complaints as a list. The message after the assertion is evaluated only
    // when it fails, that is when the list has a first entry.
    std::vector<std::string> refusals = game.Restore(first);
    ASSERT_TRUE(refusals.empty()) << refusals.front();
    ContentNode second = game.Capture();
    ForgetFreshIds(first);
    ForgetFreshIds(second);
    // Comparing kind by kind names the record that went wrong. The comparison of the whole
    // document at the end catches anything outside this list.
    for (const char* kind :
         {"PlayerControllerSaves", "AllMapCastleSaves", "AllMapGoldMineSaves", "AllMapCatacombsSaves",
          "AllMapShopSaves", "AllItemsSaves", "AllMapUniteSaves", "DeadBodiesSaves", "MissionControllerSave",
          "AllSimpleGetArtifactActionSaves", "TriggerForActionsSaves", "FogOfWarSave", "Day", "SceneName",
          "RandomState", "BattleRecords"}) {
        // Both lookups are checked before use, so a kind missing from either capture is reported
        // by name.
        ContentNode* before = ChildOf(first, kind);
        ContentNode* after = ChildOf(second, kind);
        ASSERT_NE(before, nullptr) << kind;
        ASSERT_NE(after, nullptr) << kind;
        EXPECT_EQ(FirstDifference(RoundedShape(*before), RoundedShape(*after)), "") << kind;
    }
    EXPECT_EQ(FirstDifference(RoundedShape(first), RoundedShape(second)), "");
}

// Two round trips without a world: the document to XML text and back, then the parsed tree into
// the typed record and out again. No transform is involved, so the shapes must match without
// rounding.
TEST_F(SaveRecords, TheDocumentReadsBackToTheSameRecords) {
    ContentNode document = game.Capture();
    auto parsed = XmlDocument::ParseText(XmlWriter::Write(document), "save");
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(Shape(*parsed), Shape(document));
    std::vector<std::string> errors;
    MainControllerSave record = save_xml::Read<MainControllerSave>(*parsed, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Shape(save_xml::Write(record)), Shape(document));
}

// Fixes the exact element order, so adding, renaming or moving a field fails here. A change to the
// records must be carried over to these lists deliberately.
TEST_F(SaveRecords, ElementsStandInTheOrderAndFormOfTheLayout) {
    ContentNode document = game.Capture();
    EXPECT_EQ(document.Name, "MainControllerSave");
    ContentNode* player = At(document, "PlayerControllerSaves/PlayerControllerSave");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(ChildNames(*player),
              (std::vector<std::string>{"Id", "ParentId", "Position", "Rotation", "Scale", "MainControllerIndex",
                                        "Gold", "IsMine", "TargetMapHeroId", "MapHeroesSaves", "CareerUniteStageSaves",
                                        "PriorityTargetsGuids", "TargetMapCastleId", "PriorityTargetsPaths",
                                        "MapCastlesIndexes", "PlayerGoldMinesIndexes"}));
    // A player's own Id is the empty one, unlike a hero's, which is drawn fresh at each save. The
    // empty Id also stands for having no target castle.
    EXPECT_EQ(ChildOf(*player, "Id")->Text, EMPTY_ID);
    EXPECT_EQ(ChildOf(*player, "TargetMapCastleId")->Text, EMPTY_ID);
    EXPECT_EQ(ChildOf(*player, "Gold")->Text, "1234");
    EXPECT_EQ(ChildOf(*player, "IsMine")->Text, "true");
    EXPECT_EQ(ChildNames(*ChildOf(*player, "Rotation")), (std::vector<std::string>{"x", "y", "z", "w"}));
    EXPECT_EQ(ChildNames(*ChildOf(*player, "Position")), (std::vector<std::string>{"x", "y", "z"}));

    ContentNode* hero = At(*player, "MapHeroesSaves/MapHeroesSave");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(ChildNames(*hero),
              (std::vector<std::string>{"Id", "ParentId", "Position", "Rotation", "Scale", "PrefabPath", "DrawPathSave",
                                        "InventorySave", "UniteSquadSave", "AvailableEffectsLevelOfHeroSave"}));
    EXPECT_EQ(ChildNames(*ChildOf(*hero, "DrawPathSave")),
              (std::vector<std::string>{"Id", "ParentId", "Position", "Rotation", "Scale", "PrefabPath",
                                        "CurrentStrokeRange", "MaxStrokeRange", "Deactiveted", "MainControllerIndex",
                                        "PointToGo", "LastCastleIndex", "SeenHeroes", "SeenSquads", "SeenItems",
                                        "SeenCatacombs", "SightShown", "CurentTargetIndex"}))
        << "the layout's fields, then the added ones";
    EXPECT_EQ(At(*hero, "DrawPathSave/CurrentStrokeRange")->Text, "17.25");
    EXPECT_EQ(At(*hero, "InventorySave/Id")->Text, EMPTY_ID);
    ContentNode* squad = ChildOf(*hero, "UniteSquadSave");
    EXPECT_EQ(ChildNames(*squad),
              (std::vector<std::string>{"Id", "ParentId", "Position", "Rotation", "Scale", "PrefabPath", "IsMine",
                                        "Race", "MaxCountUnites", "UniteSaves", "InCastle"}));
    // The squad's flag is false even though the player owning it has IsMine true; the two fields
    // must not be confused.
    EXPECT_EQ(ChildOf(*squad, "IsMine")->Text, "false");
    EXPECT_EQ(ChildOf(*squad, "Race")->Text, "Human");
    EXPECT_EQ(ChildOf(*squad, "PrefabPath")->Text, "");
    EXPECT_EQ(ChildOf(*squad, "ParentId")->Text, At(*hero, "DrawPathSave/Id")->Text) << "local to the hero";
    ContentNode* unit = At(*squad, "UniteSaves/UnitePropertiesSave");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(ChildNames(*unit),
              (std::vector<std::string>{"Id", "ParentId", "Position", "Rotation", "Scale", "PrefabPath", "IsHero",
                                        "Level", "Name", "Experience", "NextExperience", "ExperienceForKilling", "Hp",
                                        "MaxHp", "Line", "LinePosition", "BonusEffects"}));
    ContentNode* checked = At(*hero, "AvailableEffectsLevelOfHeroSave/CheckedEffects");
    ASSERT_NE(checked, nullptr);
    ASSERT_GE(checked->Children.size(), 2u);
    // Entries of a list of flags are elements named "boolean". The second is true because SetUp
    // checked that effect.
    EXPECT_EQ(checked->Children[0].Name, "boolean");
    EXPECT_EQ(checked->Children[1].Text, "true");

    EXPECT_EQ(ChildOf(document, "AllDialogActionSaves"), nullptr) << "dialog progress is never saved";
    ContentNode* trigger = At(document, "TriggerForActionsSaves/TriggerForActionSave");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(ChildNames(*trigger),
              (std::vector<std::string>{"Id", "IsTriggered", "ActivatedTriggeredActionsFlags", "MapHeroesIds"}));
    ContentNode* castle = At(document, "AllMapCastleSaves/MapCastleSave");
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(ChildNames(*castle),
              (std::vector<std::string>{"Id", "ParentId", "Position", "Rotation", "Scale", "PrefabPath",
                                        "MainControllerIndex", "InventorySave", "UniteSquadSave",
                                        "PlayerControllerOwnerId", "HeroUniteSquadId"}));
}

// Heroes get new identities at every capture, but drawing them must not advance the game's random
// source, or saving would change what happens next in play. The state is therefore compared after
// two captures and must also be the one stored in the document.
TEST_F(SaveRecords, SavingDrawsFreshRecordIdsButLeavesTheGamesRandomSourceAlone) {
    std::string before = Random::SaveState();
    ContentNode first = game.Capture();
    ContentNode second = game.Capture();
    EXPECT_EQ(Random::SaveState(), before);
    ContentNode* a = At(first, "PlayerControllerSaves/PlayerControllerSave/MapHeroesSaves/MapHeroesSave/Id");
    ContentNode* b = At(second, "PlayerControllerSaves/PlayerControllerSave/MapHeroesSaves/MapHeroesSave/Id");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->Text, b->Text);
    EXPECT_NE(a->Text, EMPTY_ID);
    EXPECT_EQ(At(first, "RandomState")->Text, before);
}

TEST(SaveXml, ValuesReadBackAsTheyWereWritten) {
    // Exact equality is asked for, so the text must carry enough digits for values such as one
    // third or 1e-7 to give the same float again.
    for (float value : {0.0f, -0.0f, 1.0f / 3.0f, 1e-7f, 123456.789f, -3.5e12f}) {
        float back = 0.0f;
        EXPECT_TRUE(save_xml::ParseFloat(save_xml::FloatText(value), back).empty()) << value;
        EXPECT_EQ(back, value);
    }
    struct Bad {
        // A true flag means that the parser of that type must refuse the text.
        std::string Text;
        bool Int, Float, Bool, Id;
    };
    // 99999999999 is beyond the largest 32-bit integer, 2147483647, but is a fine float, so only
    // the float parser accepts it. "nan" and "inf" are refused although common float parsers take
    // them. The last text has seven digits instead of eight in its first group and so is no valid
    // Id.
    for (const Bad& bad : std::vector<Bad>{{"", true, true, true, true},
                                           {"12x", true, true, true, true},
                                           {"nan", true, true, true, true},
                                           {"inf", true, true, true, true},
                                           {"99999999999", true, false, true, true},
                                           {"TRUE", true, true, true, true},
                                           {"0000000-0000-0000-0000-000000000000", true, true, true, true}}) {
        int i = 5;
        float f = 5.0f;
        bool b = true;
        Guid g;
        // The parsers return an error text, empty on success, so a non-empty result means refusal.
        EXPECT_EQ(!save_xml::ParseInt(bad.Text, i).empty(), bad.Int) << bad.Text;
        EXPECT_EQ(!save_xml::ParseFloat(bad.Text, f).empty(), bad.Float) << bad.Text;
        EXPECT_EQ(!save_xml::ParseBool(bad.Text, b).empty(), bad.Bool) << bad.Text;
        EXPECT_EQ(!save_xml::ParseGuid(bad.Text, g).empty(), bad.Id) << bad.Text;
        if (bad.Int) {
            EXPECT_EQ(i, 5) << "a refused value leaves the field";
        }
    }
}
