/*
 * Checks the unit information panel in three settings: the two-column sheet of a unit, the list of
 * a hero's own skills, and the preview of the next profession. The scenes are strings put together
 * by small helpers, with units made for particular edge cases. Calling Init fills the panel for a
 * unit and an optional player, after which the tests read the lines, texts and pictures back from
 * the widgets. Damage, accuracy and similar figures are asked from the unit itself, so the tests
 * cover their place and format, not the formulas behind them.
 */
#include "support/TestWorld.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/CarrierPanelController.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/CareerUniteStage.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Labels and values are both looked up by key, so a line of the sheet is expected as the label, a
// tab with a space, and the value.
std::string L(const std::string& key) { return MainController::LocalString(key); }

// One name serves as the object's name and the attack's. The arguments go into the markup
// unescaped, so they must not contain quotes or angle brackets.
std::string Attack(const std::string& name, int damage, const std::string& effect, const std::string& type = "Weapon") {
    return "<Object name=\"" + name + "\"><Attack Name=\"" + name + "\" Damage=\"" + std::to_string(damage) +
           "\" AttackTypesList=\"" + type + "\" EffectType=\"" + effect + "\"/></Object>";
}

// The fields are raw attributes, and the attacks become child objects of the unit. Several attacks
// are passed by joining their markup, and their order decides the index: the poisoner's Dagger is
// Attacks[0] and its Poison is Attacks[1].
std::string Unite(const std::string& id, const std::string& fields, const std::string& attacks = "") {
    return "<Object name=\"" + id + "\" id=\"" + id + "\"><UniteProperties " + fields + "/>" + attacks + "</Object>";
}

// Units in no squad and the shipped unit information panel on a screen of its own.
const std::string SCENE =
    R"(<Scene>
  <Object name="screen"><Widget/><Object name="panel" template="Prefabs/UI/UnitInfo/UnitInfoPanel"/></Object>)" +
    Unite(
        "plain",
        R"(Name="Swordsman" Level="2" Hp="40" MaxHp="110" Experience="20" Block="15" Description="Sworn to the crown")",
        Attack("Sword", 20, "InstantDamage")) +
    Unite("veteran", R"(Name="Veteran" Level="5" Hp="90" MaxHp="90" Experience="70")",
          Attack("Sword", 20, "InstantDamage")) +
    Unite("twice", R"(Name="Goblin Scout" Level="1" Hp="50" MaxHp="50")", Attack("Darts", 12, "DoubleAttack")) +
    Unite("poisoner", R"(Name="Tief" Level="1" Hp="60" MaxHp="60" Immunity="Death;Mind" Shield="Fire")",
          Attack("Dagger", 14, "InstantDamage") + Attack("Poison", 5, "PeriodicDamage", "Earth")) +
    Unite("goblin", R"(Name="Goblin")") + Unite("goblinArcher", R"(Name="Goblin Archer")") +
    Unite("nobody", R"(Name="Nobody in particular")") + "</Scene>";

// Holds the world and the panel's controller for the tests of the unit sheet. The column helpers
// read the lines from the panel on each call, so they reflect the latest Init.
class UnitePanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world->LoadSceneFromText(SCENE));
        world.Frames(2);
        // The controller is searched for below the placed object, so it need not sit on the
        // template's root.
        panel = world->Find("panel", true)->GetComponentInChildren<UnitePanelController>(true);
        ASSERT_NE(panel, nullptr);
    }
    UniteProperties* UniteOf(const std::string& id) { return world->Find(id, true)->GetComponent<UniteProperties>(); }
    std::vector<std::string> Column1() {
        return BaseUnitePanel::UnitePropertiesPanelLines(panel->UnitePropertiesPanel1.Get());
    }
    std::vector<std::string> Column2() {
        return BaseUnitePanel::UnitePropertiesPanelLines(panel->UnitePropertiesPanel2.Get());
    }
    // The line of the column that starts with the label, "" without one.
    static std::string LineOf(const std::vector<std::string>& column, const std::string& label) {
        // Calling rfind with position 0 tests the start of the line alone. The tab and the space
        // are part of the prefix, which keeps a label from matching a longer one that begins with
        // it, as Attack does with AttackType.
        for (const std::string& line : column)
            if (line.rfind(L(label) + "\t ", 0) == 0) return line;
        return "";
    }

    TestWorld world;
    UnitePanelController* panel = nullptr;
};

TEST_F(UnitePanel, SheetListsBothColumnsInOrderWithTheirFormats) {
    UniteProperties* unite = UniteOf("plain");
    panel->Init(unite, nullptr);
    EXPECT_TRUE(panel->Object().ActiveInHierarchy());
    std::vector<std::string> first = Column1();
    // The count is fatal because the checks below index into the list and use its last entry.
    ASSERT_EQ(first.size(), 10u);
    const char* labels[] = {"Level", "Hp",          "WeaponType", "Attack",   "AttackType",
                            "Area",  "TargetCount", "TargetType", "Accuracy", "Initiative"};
    std::size_t at = 0;
    // The counter moves on when a line starts with the next expected label. With Level and Hp
    // swapped, the first line would not match, the second would match Level, and the counter would
    // stop at 1 because no Hp follows. The bound is tested first so that the label array is not
    // read past its end.
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (at < std::size(labels) && first[i].rfind(L(labels[at]) + "\t ", 0) == 0) ++at;
    }
    EXPECT_EQ(at, std::size(labels)) << "labels out of order";
    EXPECT_EQ(first[0], L("Level") + "\t 2");
    EXPECT_EQ(first[1], L("Hp") + "\t 40 / 110");
    EXPECT_EQ(LineOf(first, "WeaponType"), L("WeaponType") + "\t " + L("Sword"));
    // Taken from the attack after Init has run; the next test reads such values earlier and has to
    // prepare for it.
    EXPECT_EQ(LineOf(first, "Attack"), L("Attack") + "\t " + unite->Attacks[0]->GetInstantAttackDamageInfo());
    EXPECT_EQ(LineOf(first, "AttackType"), L("AttackType") + "\t " + L("Weapon"));
    // Area, target count and target type are not set in the scene, so these three lines show the
    // attack's defaults.
    EXPECT_EQ(LineOf(first, "Area"), L("Area") + "\t " + L("NearTarget"));
    EXPECT_EQ(LineOf(first, "TargetCount"), L("TargetCount") + "\t " + L("One"));
    EXPECT_EQ(LineOf(first, "TargetType"), L("TargetType") + "\t " + L("Foreign"));
    EXPECT_EQ(LineOf(first, "Accuracy"), L("Accuracy") + "\t " + unite->GetAccuracyInfo() + "%");
    EXPECT_EQ(first.back(), L("Initiative") + "\t " + unite->GetInitiativeInfo() + "%");
    // Without immunities and shields the second column ends with the block.
    std::vector<std::string> second = Column2();
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], L("Exp") + "\t 20 / " + std::to_string(unite->GetExperianceForNextLevel()));
    EXPECT_EQ(second[1], L("Defense") + "\t " + unite->GetDefenceInfo() + "%");
    EXPECT_EQ(second[2], L("Evasiveness") + "\t " + unite->GetEvasivenessInfo() + "%");
    // The block is the plain number from the scene, 15, with a percent sign added.
    EXPECT_EQ(second[3], L("Block") + "\t 15%");
    EXPECT_EQ(panel->UniteNameText->Value, L("Swordsman"));
    EXPECT_EQ(panel->UniteDescriptionText->Value, L("Sworn to the crown"));
    EXPECT_EQ(panel->TargetUniteImage->Sprite, unite->UniteSpritePath);
}

// Each row names a unit, a label, the column to search and the full line expected. Checking by
// label instead of by index keeps the rows independent of how many lines a unit has.
TEST_F(UnitePanel, SheetEdgeCases) {
    struct Case {
        const char* Unite;
        const char* Label;
        bool FirstColumn;
        std::string Expected;  // computed below where it needs the unit
    };
    UniteProperties* twice = UniteOf("twice");
    // The expected values are worked out before the panel has been opened for these units, so each
    // attack is first given its owner by hand.
    twice->Attacks[0]->SetOwner(twice);
    std::string darts = twice->Attacks[0]->GetInstantAttackDamageInfo();
    UniteProperties* poisoner = UniteOf("poisoner");
    poisoner->Attacks[1]->SetOwner(poisoner);
    // Lasting damage is expected as a bare number, unlike the instant damage, whose text comes
    // from the attack.
    std::string poison = std::to_string(poisoner->Attacks[1]->GetPeriodicAttackDamage());
    poisoner->Attacks[0]->SetOwner(poisoner);
    std::string dagger = poisoner->Attacks[0]->GetInstantAttackDamageInfo();
    const Case cases[] = {
        // At the highest level the experience line says so twice.
        {"veteran", "Exp", false, L("Exp") + "\t " + L("Maximum") + " / " + L("Maximum")},
        // A double attack: " x2" after its name and its damage twice.
        {"twice", "WeaponType", true, L("WeaponType") + "\t " + L("Darts") + " x2"},
        {"twice", "Attack", true, L("Attack") + "\t " + darts + " / " + darts},
        // A second, lasting attack: its name, its damage per turn and its type after the first's.
        {"poisoner", "WeaponType", true, L("WeaponType") + "\t " + L("Dagger") + " / " + L("Poison")},
        {"poisoner", "Attack", true, L("Attack") + "\t " + dagger + " / " + poison},
        {"poisoner", "AttackType", true, L("AttackType") + "\t " + L("Weapon") + " / " + L("Earth")},
        {"poisoner", "Immunity", false, L("Immunity") + "\t " + L("Death") + " / " + L("Mind")},
        {"poisoner", "Shield", false, L("Shield") + "\t " + L("Fire")},
    };
    // The same panel is reused for all rows, and the poisoner is opened five times running, so a
    // sheet that added to its old lines instead of replacing them could give a wrong answer here.
    for (const Case& c : cases) {
        panel->Init(UniteOf(c.Unite), nullptr);
        EXPECT_EQ(LineOf(c.FirstColumn ? Column1() : Column2(), c.Label), c.Expected) << c.Unite << " " << c.Label;
    }
    panel->Init(poisoner, nullptr);
    std::vector<std::string> second = Column2();
    // The four lines that every sheet in these tests has come first; immunity and shield follow at
    // indexes 4 and 5, in that order.
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[4].rfind(L("Immunity"), 0), 0u);
    EXPECT_EQ(second[5].rfind(L("Shield"), 0), 0u);
}

// Looks at replacement from three sides: within a single frame, with one widget given for both
// columns, and with no unit.
TEST_F(UnitePanel, ShowingAnotherUnitReplacesTheSheetAtOnce) {
    panel->Init(UniteOf("poisoner"), nullptr);
    panel->Init(UniteOf("plain"), nullptr);  // same frame: the old lines must not linger
    // No frame has run since the second Init, so the reader must already leave out the poisoner's
    // lines.
    EXPECT_EQ(Column1().size(), 10u);
    EXPECT_EQ(Column2().size(), 4u);
    world.Frames(1);
    // After a frame the children themselves are counted, which shows that the old line objects are
    // really gone and not just passed over by the reader.
    EXPECT_EQ(panel->UnitePropertiesPanel1->Object().Children().size(), 10u);
    // One column for both: everything lands in it, once.
    panel->InitUnitePropertiesPanel(panel->UnitePropertiesPanel1.Get(), panel->UnitePropertiesPanel1.Get(),
                                    UniteOf("plain"));
    // The 10 lines of the first column and the 4 of the second make 14. Filling the second part
    // must not clear what the first has just written, nor may the earlier lines remain.
    EXPECT_EQ(Column1().size(), 14u);
    // No unit: the panel keeps its place and shows nothing new.
    panel->InitUnitePropertiesPanel(panel->UnitePropertiesPanel1.Get(), panel->UnitePropertiesPanel2.Get(), nullptr);
    EXPECT_TRUE(Column1().empty());
    EXPECT_TRUE(Column2().empty());
}

// A unit's own description wins; without one the text is found by its name, and an unknown name
// gives an empty text.
TEST_F(UnitePanel, DescriptionFallsBackToTheTableByName) {
    struct Case {
        const char* Unite;
        std::string Description;
    };
    const Case cases[] = {
        {"plain", L("Sworn to the crown")},  // its own
        {"goblin", L("Small green-skinned creatures")},
        {"goblinArcher", L("Small green-skinned creatures")},  // the same text as the goblin's
        {"poisoner", L("Most cunning of thieves, smears his daggers with poison")},
        {"nobody", ""},
    };
    // The unit without any text comes last, right after the poisoner, so the empty result also
    // proves that the previous description was removed.
    for (const Case& c : cases) {
        panel->Init(UniteOf(c.Unite), nullptr);
        EXPECT_EQ(panel->UniteDescriptionText->Value, c.Description) << c.Unite;
    }
}

TEST_F(UnitePanel, CloseHidesAndNoUnitShowsNothing) {
    // Opening without a unit must leave the panel hidden, and this is tried before any unit has
    // been shown.
    panel->Init(nullptr, nullptr);
    EXPECT_FALSE(panel->Object().ActiveInHierarchy());
    panel->Init(UniteOf("plain"), nullptr);
    panel->Close();
    EXPECT_FALSE(panel->Object().ActiveInHierarchy());
    // Escape closes it too.
    panel->Init(UniteOf("plain"), nullptr);
    world->Input().KeysPressed.insert("Escape");
    // The pressed key takes effect while this frame runs.
    world.Frames(1);
    EXPECT_FALSE(panel->Object().ActiveInHierarchy());
}

// Drives the preview directly, without the career tree. Its arguments are the widget with the
// current picture, the next profession's unit if known, and whether there is a career ahead at
// all.
TEST_F(UnitePanel, PreviewShowsTheNextProfessionAndClearRestoresItsPicture) {
    CarrierPanelController* preview = panel->CarrierPanelController.Get();
    ASSERT_NE(preview, nullptr);
    // The picture that came with the template is the placeholder. It must not be empty, or the
    // later checks that it has been restored would prove nothing.
    const std::string authored = preview->NewProfessionImage->Sprite;
    ASSERT_FALSE(authored.empty());
    // The preview copies its left picture from this widget, so the sprite has to be set before the
    // Init calls.
    panel->TargetUniteImage->Sprite = "Prefabs/UI/Portraits/Unites/Goblin";
    preview->Init(panel->TargetUniteImage.Get(), nullptr, false);  // no career ahead: nothing
    EXPECT_FALSE(preview->IsShown());
    preview->Init(panel->TargetUniteImage.Get(), UniteOf("goblinArcher"), true);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->ThisUniteImage->Sprite, "Prefabs/UI/Portraits/Unites/Goblin");
    EXPECT_EQ(preview->NewProfessionImage->Sprite, UniteOf("goblinArcher")->UniteSpritePath);
    preview->Clear();
    EXPECT_FALSE(preview->IsShown());
    EXPECT_TRUE(preview->ThisUniteImage->Sprite.empty());
    // Clear empties the left picture but puts the placeholder back on the right, so a later
    // preview does not begin with the portrait of an earlier unit.
    EXPECT_EQ(preview->NewProfessionImage->Sprite, authored);
    // A career with the next profession not yet learned keeps the placeholder.
    preview->Init(panel->TargetUniteImage.Get(), nullptr, true);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->NewProfessionImage->Sprite, authored);
}
}  // namespace

namespace {
// Writes one effect as an object of its own. What it does, how long it lasts and whom it serves
// are separate attributes, so a scene can vary one of them at a time.
std::string Effect(const std::string& name, const std::string& type, const std::string& time,
                   const std::string& target) {
    return "<Object name=\"" + name + "\"><BonusEffect Name=\"" + name + "\" BonusEffectType=\"" + type +
           "\" BonusEffectTimeType=\"" + time + "\" BonusEffectTargetType=\"" + target + "\"/></Object>";
}

// A hero carrying effects of every kind outside its items, with a soldier beside it.
const std::string HERO_SCENE = R"(<Scene>
  <Object name="screen"><Widget/><Object name="panel" template="Prefabs/UI/UnitInfo/UnitInfoPanel"/></Object>
  <Object name="mapHero"><Inventory/>)" +
                               Effect("Iron Skin", "Defence", "AllTime", "OnlyForHero") +
                               Effect("Leadership", "Commander", "AllTime", "OnlyForHero") +
                               Effect("Banner", "Attack", "AllTime", "ForAllUnites") +
                               Effect("Elixir", "Attack", "OneDay", "OnlyForHero") +
                               Effect("Keen Eye", "Accuracy", "AllTime", "OnlyForHero") +
                               R"(<Object name="squad"><UniteSquad/>
      <Object name="hero" id="hero"><UniteProperties Name="Aldric" IsHero="true" Line="0" Position="0"/></Object>
      <Object name="soldier" id="soldier"><UniteProperties Name="Swordsman" Line="0" Position="1"/></Object>
    </Object>
  </Object>
</Scene>)";

// Fills the same column three times, for the hero, a soldier and no unit, so each call must also
// remove what the one before it wrote.
TEST(HeroSheet, ShowsTheSquadSizeThenTheHerosOwnLastingSkills) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(HERO_SCENE));
    world.Frames(2);
    auto* panel = world->Find("panel", true)->GetComponentInChildren<UnitePanelController>(true);
    ASSERT_NE(panel, nullptr);
    Widget* column = panel->UnitePropertiesPanel1.Get();
    auto* hero = world->Find("hero", true)->GetComponent<UniteProperties>();
    panel->InitHeroUnitePropertiesPanel(column, hero);
    // The whole list is compared, so the order counts too: the squad size first, then the skills
    // in the order they have in the scene.
    const std::vector<std::string> expected = {
        L("Max count unites") + "\t " + std::to_string(hero->GetMaxCountUnites()), L("Iron Skin"), L("Keen Eye")};
    EXPECT_EQ(BaseUnitePanel::UnitePropertiesPanelLines(column), expected);
    // A soldier has no skills of its own.
    panel->InitHeroUnitePropertiesPanel(column, world->Find("soldier", true)->GetComponent<UniteProperties>());
    // The soldier belongs to the same squad and stands under the same effects, yet a single line
    // is left.
    EXPECT_EQ(BaseUnitePanel::UnitePropertiesPanelLines(column).size(), 1u);
    panel->InitHeroUnitePropertiesPanel(column, nullptr);
    EXPECT_TRUE(BaseUnitePanel::UnitePropertiesPanelLines(column).empty());
}
}  // namespace

namespace {
// The human player's race: goblins (learned) lead on to archers or scouts, orcs lead nowhere.
const std::string CAREER_SCENE =
    R"(<Scene>
  <Object name="screen"><Widget/><Object name="panel" template="Prefabs/UI/UnitInfo/UnitInfoPanel"/></Object>
  <Object name="player" id="player"><PlayerController IsMine="true"/>
    <Object name="race"><RaceOfUnites Race="Horde"/>
      <Object name="GoblinStage"><CareerUniteStage Level="1" Selected="true" UnitePrefabPath="Prefabs/Unites/Horde/Goblin"/>
        <Object name="ArcherStage" id="archerStage"><CareerUniteStage Level="2" UnitePrefabPath="Prefabs/Unites/Horde/GoblinArcher"/></Object>
        <Object name="ScoutStage"><CareerUniteStage Level="2" UnitePrefabPath="Prefabs/Unites/Horde/GoblinScout"/></Object>
      </Object>
      <Object name="OrcStage"><CareerUniteStage Level="1" UnitePrefabPath="Prefabs/Unites/Horde/WildOrc"/></Object>
    </Object>
  </Object>)" +
    Unite(
        "goblin",
        R"(Name="Goblin" UniteSpritePath="Prefabs/UI/Portraits/Unites/Goblin" MainUnitePrefabPath="Prefabs/Unites/Horde/Goblin")") +
    Unite("scout", R"(Name="Goblin Scout" MainUnitePrefabPath="Prefabs/Unites/Horde/GoblinScout")") +
    Unite("orc", R"(Name="Wild Orc" MainUnitePrefabPath="Prefabs/Unites/Horde/WildOrc")") + "</Scene>";

// Goes from an unlearned career to a learned one and then through the cases without a preview,
// using one panel throughout. The order matters, since the later parts need the archers to be
// learned already.
TEST(PromotionPreview, ShowsWhereTheUnitsCareerLeads) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(CAREER_SCENE));
    world.Frames(2);
    auto* panel = world->Find("panel", true)->GetComponentInChildren<UnitePanelController>(true);
    ASSERT_NE(panel, nullptr);
    CarrierPanelController* preview = panel->CarrierPanelController.Get();
    // Remembered before the first Init, while the template's own picture is still in place.
    const std::string placeholder = preview->NewProfessionImage->Sprite;
    auto* player = world->Find("player", true)->GetComponent<PlayerController>();
    auto unite = [&](const char* id) { return world->Find(id, true)->GetComponent<UniteProperties>(); };

    // Follow-ups, none learned: the unit's own picture beside the placeholder.
    panel->Init(unite("goblin"), player);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->ThisUniteImage->Sprite, "Prefabs/UI/Portraits/Unites/Goblin");
    EXPECT_EQ(preview->NewProfessionImage->Sprite, placeholder);
    EXPECT_EQ(preview->NewProfessionUnite.Get(), nullptr);
    // Once the archers are learned, their portrait.
    int gold = 1000;
    auto* archers = world->Find("ArcherStage", true)->GetComponent<CareerUniteStage>();
    // The stage before the archers is taken from the hierarchy, as the parent object is what makes
    // goblins their predecessor.
    auto* goblins = archers->Object().Parent()->GetComponent<CareerUniteStage>();
    ASSERT_TRUE(CareerUniteStage::LearnProfession(*archers, goblins, gold));
    // The sheet is opened again after the learning, so that the preview is worked out from the new
    // state of the tree.
    panel->Init(unite("goblin"), player);
    // Fatal because the name and the portrait are read through this pointer next.
    ASSERT_NE(preview->NewProfessionUnite.Get(), nullptr);
    EXPECT_EQ(preview->NewProfessionUnite->Name, "Goblin Archer");
    EXPECT_EQ(preview->NewProfessionImage->Sprite, preview->NewProfessionUnite->UniteSpritePath);
    // A last profession, a root without follow-ups, a unit outside the trees, no player: no preview,
    // and the placeholder is back for the next time.
    for (const char* id : {"scout", "orc"}) {
        // The scout's stage has no children, and neither does the orc's, although the latter is a
        // root. A player is passed in both cases, so the missing follow-up is what hides the
        // preview.
        panel->Init(unite(id), player);
        EXPECT_FALSE(preview->IsShown()) << id;
    }
    // The goblin's career is learned by now and was shown above, so the missing player is the one
    // reason for the hidden preview.
    panel->Init(unite("goblin"), nullptr);
    EXPECT_FALSE(preview->IsShown());
    EXPECT_EQ(preview->NewProfessionImage->Sprite, placeholder);
    panel->Init(unite("goblin"), player);
    EXPECT_TRUE(preview->IsShown());
    // Closing the panel must clear the preview along with it. It is opened once more before this,
    // because the check would mean little on a preview that was already hidden.
    panel->Close();
    EXPECT_FALSE(preview->IsShown());
    EXPECT_TRUE(preview->ThisUniteImage->Sprite.empty());
    EXPECT_EQ(preview->NewProfessionImage->Sprite, placeholder);
}
}  // namespace
