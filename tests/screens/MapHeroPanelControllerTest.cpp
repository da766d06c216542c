/*
 * Loads a map scene written as text, fills the squad preview panel from neutral squads and
 * compares what its cells and information area show with the expected values. Most checks go
 * through Init, which takes a squad and fills the panel without opening it; taps on cells then
 * change the selected unit. Other checks reach the panel as a player does, from a hero's target to
 * the label and from there to the open panel, and watch that the map stays blocked meanwhile. The
 * fixture looks up the current panel at each call and keeps the original cell offsets, because a
 * giant changes them.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "map/MapUnite.h"
#include "map/presentation/MapSquadInfoController.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "screens/MapHeroPanelController.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using namespace map_scenes;

namespace {
// Writes one unit as scene text. The name is used three times: for the object, for the unit and
// for its portrait path, so "Ogre" gets "Portraits/Ogre". The extra text is pasted in as raw
// attributes and has to be valid attribute markup.
std::string Unite(const std::string& name, int line, int position, int hp, int maxHp, const std::string& extra = "") {
    return "<Object name=\"" + name + "\"><UniteProperties Name=\"" + name + "\" Line=\"" + std::to_string(line) +
           "\" Position=\"" + std::to_string(position) + "\" Hp=\"" + std::to_string(hp) + "\" MaxHp=\"" +
           std::to_string(maxHp) + "\" UniteSpritePath=\"Portraits/" + name + "\" " + extra + "/></Object>";
}

// A neutral squad on the map holding the given units.
std::string Neutral(const std::string& id, const std::string& position, const std::string& unites) {
    // The id doubles as object name, scene id and displayed name, so SquadOf can find the object
    // by it. The squad sits on a child object, "led-squad" for "led", and the unit texts become
    // children of that one.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position + "\"><MapUnite Name=\"" + id +
           "\"/><BoxCollider Size=\"1 2 1\"/><Object name=\"" + id + "-squad\"><UniteSquad/>" + unites +
           "</Object></Object>";
}

// "led": a giant in front with a dead imp beside it and a hero behind; "plain": two soldiers and no
// hero; "quiet": a hero without a description of its own.
const std::string SQUADS =
    Neutral("led", "20 0 40",
            Unite("Ogre", 0, 0, 200, 270, R"(IsGiant="true" Description="Slow and dim")") + Unite("Imp", 0, 2, 0, 40) +
                Unite("Morvath", 1, 1, 150, 150, R"(IsHero="true" Level="3" Description="Master of the dead")")) +
    Neutral("plain", "40 0 40",
            Unite("Bandit", 0, 1, 95, 95, R"(Description="His lot is thefts")") + Unite("Archer", 1, 2, 60, 60)) +
    Neutral("quiet", "50 0 50", Unite("Hermit", 0, 0, 80, 80, R"(IsHero="true")"));

// The human player's hero, a computer player's hero, the shipped squad label and squad preview,
// and the neutral squads above.
class SquadPreview : public ::testing::Test {
protected:
    // The scene has to load and run for a moment before the panel is looked up, and the cells are
    // measured last, while no squad has touched them yet.
    void SetUp() override {
        std::string body =
            std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
            R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>
                              <Object name="enemy" id="enemy"><PlayerController MapHeroes="#enemyHero"/></Object>)" +
            Hero("hero", "30 0 10") + Hero("enemyHero", "10 0 10") +
            R"(<Object name="labels" template="Prefabs/UI/MapSiteLabels"/>
                              <Object name="preview" template="Prefabs/UI/SquadPreview"/>)" +
            SQUADS;
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.ShowMapScreen();
        world.Advance(0.2);
        ASSERT_NE(Panel(), nullptr);
        // The loops and helpers below index cells 0 to 5 directly, so a different number of cells
        // has to stop the test here.
        ASSERT_EQ(Panel()->UniteCells.size(), 6u);
        // Remembers each cell's offsets before the first Init, since a giant stretches its cell
        // and later checks need the original corners.
        for (std::size_t i = 0; i < authored.size(); ++i)
            authored[i] = {Cell(static_cast<int>(i))->OffsetMin, Cell(static_cast<int>(i))->OffsetMax};
    }
    // Asked anew at each call instead of being stored, so it also finds the new panel after a test
    // loads another scene.
    MapHeroPanelController* Panel() { return MapHeroPanelController::Current(); }
    MapSquadInfoController* Label() { return MapSquadInfoController::Current(); }
    // The id must name an object with a MapUnite, as the lookups are used unchecked.
    UniteSquad* SquadOf(const std::string& id) {
        return world->Find(id, true)->GetComponent<MapUnite>()->CurrentUniteSquad();
    }
    DrawPath* HeroOf(const std::string& id) { return world->Find(id, true)->GetComponent<DrawPath>(); }
    Button* Cell(int index) { return Panel()->UniteCells[index].Get(); }
    static std::string TextIn(Button* cell, const char* part) {
        return cell->Object().FindChild(part)->GetComponent<Text>()->Value;
    }
    bool Highlighted(int index) {
        return Cell(index)->Object().FindChild(MapHeroPanelController::CELL_SELECTED)->ActiveSelf();
    }
    // Counting over the whole grid shows that a new selection also removed the old highlight,
    // which looking at one cell would miss.
    int HighlightCount() {
        int count = 0;
        for (int i = 0; i < 6; ++i) count += Highlighted(i) ? 1 : 0;
        return count;
    }
    std::string Shown(const Ref<Text>& text) { return text->Value; }
    bool LabelShown() { return Label()->Object().ActiveSelf(); }

    // What the information area shows: name, portrait, description and both property columns.
    struct Info {
        std::string Name, Portrait, Description, PropertyNames, PropertyValues;
        bool NoUniteShown;
    };
    // Takes copies of the texts as they are now, so it has to be called again after each tap or
    // Init.
    Info ShownInfo() {
        MapHeroPanelController* panel = Panel();
        return {Shown(panel->UniteNameText),         panel->TargetUniteImage->Sprite,
                Shown(panel->UniteDescriptionText),  Shown(panel->UnitePropertiesPanel),
                Shown(panel->UnitePropertiesValues), panel->NoUniteInfo->ActiveSelf()};
    }

    MapTestWorld world{MarkerTemplates()};
    // OffsetMin and OffsetMax of each cell as the prefab sets them, indexed like UniteCells.
    std::array<std::pair<glm::vec2, glm::vec2>, 6> authored;
};

// Expected labels go through the language lookup too, so the checks don't depend on the wording of
// one language.
std::string L(const std::string& key) { return MainController::LocalString(key); }
}  // namespace

TEST_F(SquadPreview, InitShowsTheSquadsGridAndItsHero) {
    // Shown is about the cell object itself: an empty cell normally stays visible, and only the
    // one covered by a giant is hidden.
    struct CellCase {
        const char* Name;  // "" for an empty cell
        const char* Hp;
        bool Shown;
    };
    struct Case {
        const char* Squad;
        std::array<CellCase, 6> Cells;  // line 0 positions 0..2, then line 1
        const char* Name;               // the hero's, "" without one
        const char* Portrait;
        const char* Description;
    };
    // Eight labels joined by line breaks, with none at the end. The squad size comes last and
    // belongs to heroes only.
    const std::string heroSheet = L("Level") + "\n" + L("Hp") + "\n" + L("Attack") + "\n" + L("Defense") + "\n" +
                                  L("Accuracy") + "\n" + L("Evasiveness") + "\n" + L("Initiative") + "\n" +
                                  L(MapHeroPanelController::MAX_COUNT_UNITES_KEY);
    const Case cases[] = {
        {"led",
         {{{"Ogre", "200 / 270", true},
           {"", "", true},
           {"Imp", "0 / 40", true},
           {"", "", false},
           {"Morvath", "150 / 150", true},
           {"", "", true}}},
         "Morvath",
         "Portraits/Morvath",
         "Master of the dead"},
        {"plain",
         {{{"", "", true},
           {"Bandit", "95 / 95", true},
           {"", "", true},
           {"", "", true},
           {"", "", true},
           {"Archer", "60 / 60", true}}},
         "",
         "",
         ""},
        {"quiet",
         {{{"Hermit", "80 / 80", true},
           {"", "", true},
           {"", "", true},
           {"", "", true},
           {"", "", true},
           {"", "", true}}},
         "Hermit",
         "Portraits/Hermit",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Squad);
        // The same panel is refilled for each squad, so leftovers would show up too: "plain" after
        // "led" needs cell 3 visible again and the hero's texts emptied.
        Panel()->Init(SquadOf(c.Squad));
        EXPECT_FALSE(Panel()->IsShown()) << "Init fills the panel without showing it";
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(TextIn(Cell(i), MapHeroPanelController::CELL_NAME), c.Cells[i].Name);
            EXPECT_EQ(TextIn(Cell(i), MapHeroPanelController::CELL_HP), c.Cells[i].Hp);
            EXPECT_EQ(Cell(i)->Object().ActiveSelf(), c.Cells[i].Shown);
            EXPECT_EQ(Cell(i)->Object().FindChild(MapHeroPanelController::CELL_PORTRAIT)->ActiveSelf(),
                      *c.Cells[i].Name != '\0')
                << "an empty cell shows no portrait frame";
        }
        // An empty expected name stands for a squad without a hero, where the notice replaces the
        // portrait and the property columns.
        bool hasHero = *c.Name != '\0';
        Info info = ShownInfo();
        EXPECT_EQ(info.Name, c.Name);
        EXPECT_EQ(info.Portrait, c.Portrait);
        EXPECT_EQ(info.Description, c.Description);
        EXPECT_EQ(info.PropertyNames, hasHero ? heroSheet : "");
        EXPECT_EQ(info.NoUniteShown, !hasHero);
        EXPECT_EQ(Panel()->TargetUniteImage->Object().ActiveSelf(), hasHero);
    }
}

TEST_F(SquadPreview, AGiantsCellSpansBothLinesAndTheHeroSheetReadsTheUnitsValues) {
    // The stretched cell takes its minimum corner from cell 3 and its maximum corner from cell 0,
    // so it covers exactly the two cells of position 0.
    Panel()->Init(SquadOf("led"));
    // The front line stands on the right: the giant's cell reaches left over the cell behind it.
    EXPECT_EQ(Cell(0)->OffsetMin, authored[3].first);
    EXPECT_EQ(Cell(0)->OffsetMax, authored[0].second) << "the giant's cell reaches over the cell behind it";
    EXPECT_EQ(Panel()->UniteInCell(0)->Name, "Ogre");
    // The giant is found only under its own front cell; the covered cell reports no unit.
    EXPECT_EQ(Panel()->UniteInCell(3), nullptr);

    UniteProperties* hero = Panel()->HeroUnite();
    ASSERT_NE(hero, nullptr);
    // Lines follow the order of the labels. Defence, accuracy, evasiveness and initiative carry a
    // percent sign, while level, hit points, attack and squad size don't.
    std::string values = std::to_string(hero->Level) + "\n150 / 150\n" + hero->GetAttackInfo() + "\n" +
                         hero->GetDefenceInfo() + "%\n" + hero->GetAccuracyInfo() + "%\n" + hero->GetEvasivenessInfo() +
                         "%\n" + hero->GetInitiativeInfo() + "%\n" + std::to_string(hero->GetMaxCountUnites());
    EXPECT_EQ(ShownInfo().PropertyValues, values);
    Text* names = Panel()->UnitePropertiesPanel.Get();
    // The column's height must equal eight times the font size, or labels and values would not fit
    // their lines.
    EXPECT_FLOAT_EQ(names->OffsetMax.y - names->OffsetMin.y, 8 * names->FontSize) << "the column holds its eight lines";
}

TEST_F(SquadPreview, InitOnAnotherSquadClearsTheCellsTheSelectionAndTheGiant) {
    Panel()->Init(SquadOf("led"));
    // Cell 4 holds Morvath (1 * 3 + 1), so there is a real selection for the next Init to clear.
    Panel()->SelectCell(4);
    ASSERT_EQ(HighlightCount(), 1);
    Panel()->Init(SquadOf("plain"));
    EXPECT_EQ(Cell(0)->OffsetMin, authored[0].first);
    EXPECT_EQ(Cell(0)->OffsetMax, authored[0].second) << "the cell shrinks back from the giant's size";
    EXPECT_TRUE(Cell(3)->Object().ActiveSelf());
    EXPECT_EQ(TextIn(Cell(2), MapHeroPanelController::CELL_NAME), "") << "the dead imp is gone";
    EXPECT_EQ(HighlightCount(), 0);
    EXPECT_EQ(Panel()->SelectedUnite(), nullptr);
    EXPECT_EQ(Panel()->HeroUnite(), nullptr);
    EXPECT_TRUE(ShownInfo().NoUniteShown);

    // A null squad is accepted and empties the grid and the sheet.
    Panel()->Init(nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TextIn(Cell(i), MapHeroPanelController::CELL_NAME), "") << i;
    EXPECT_EQ(ShownInfo().PropertyNames, "");
}

// Selection works as a toggle: tapping another unit moves it, tapping the same unit drops it, and
// the information area then falls back to the hero or, without one, to the notice.
TEST_F(SquadPreview, ATappedUnitIsShownUntilItIsTappedAgain) {
    Panel()->Init(SquadOf("led"));
    Cell(0)->Click();
    EXPECT_EQ(ShownInfo().Name, "Ogre");
    EXPECT_EQ(ShownInfo().Description, "Slow and dim");
    EXPECT_EQ(ShownInfo().PropertyNames.find(L(MapHeroPanelController::MAX_COUNT_UNITES_KEY)), std::string::npos)
        << "only a hero has a squad size";
    EXPECT_TRUE(Highlighted(0));
    Cell(2)->Click();
    EXPECT_EQ(ShownInfo().Name, "Imp");
    EXPECT_EQ(ShownInfo().Description, "");
    EXPECT_EQ(HighlightCount(), 1);
    EXPECT_TRUE(Highlighted(2));
    // Cell 1 is empty in "led", so the tap must neither select it nor drop the Imp.
    Cell(1)->Click();
    EXPECT_EQ(ShownInfo().Name, "Imp") << "an empty cell changes nothing";
    Cell(2)->Click();
    EXPECT_EQ(ShownInfo().Name, "Morvath") << "the second tap shows the hero again";
    EXPECT_EQ(HighlightCount(), 0);

    // "plain" has no hero to fall back to, so the second tap on the Bandit leaves the area empty.
    Panel()->Init(SquadOf("plain"));
    Cell(1)->Click();
    EXPECT_EQ(ShownInfo().Name, "Bandit");
    EXPECT_FALSE(ShownInfo().NoUniteShown);
    Cell(1)->Click();
    EXPECT_EQ(ShownInfo().Name, "");
    EXPECT_TRUE(ShownInfo().NoUniteShown);
}

TEST_F(SquadPreview, TheLabelOpensThePanelWhichHoldsTheMapAndCloseBringsTheLabelBack) {
    // Finds the modal panels, which the ModalOpen checks below rely on.
    WidgetSystem widgets(*world);
    HeroOf("enemyHero")->GetHitPoint(world->Find("plain"));
    EXPECT_EQ(Panel()->Squad(), nullptr) << "a computer player's target fills no panel";

    DrawPath* hero = HeroOf("hero");
    // Aiming the human player's hero at a squad already fills the panel, before anything is
    // opened; the label needs a few frames more to appear.
    hero->SetDestination(hero->GetHitPoint(world->Find("led")), false);
    EXPECT_EQ(Panel()->Squad(), SquadOf("led"));
    world.Frames(2);
    ASSERT_TRUE(LabelShown());

    world->Find("SquadInfo", true)->GetComponent<Button>()->Click();
    EXPECT_TRUE(Panel()->IsShown());
    EXPECT_FALSE(LabelShown());
    // ModalOpen is read after a frame has run, both here and after closing.
    world.Frames(1);
    EXPECT_TRUE(world->Input().ModalOpen);
    MainController* main = MainController::CurrentMainController.Get();
    PlayerController* human = world->Find("human")->GetComponent<PlayerController>();
    world.PressKey("Space");
    EXPECT_EQ(main->TargetPlayerController.Get(), human) << "Space does not end the turn behind the panel";
    EXPECT_TRUE(Panel()->IsShown());

    // Selects the Ogre first, so that closing has a selection to drop and the hero's return can be
    // seen.
    Cell(0)->Click();
    Panel()->Object().FindChild("CloseButton")->GetComponent<Button>()->Click();
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Panel()->SelectedUnite(), nullptr);
    EXPECT_EQ(ShownInfo().Name, "Morvath") << "the panel opens on the hero next time";
    world.Frames(1);
    EXPECT_FALSE(world->Input().ModalOpen);

    // A label aimed without the map's help still opens the preview on its own target.
    Label()->SetTarget(world->Find("plain")->GetComponent<MapUnite>());
    Label()->GetInfo();
    EXPECT_EQ(Panel()->Squad(), SquadOf("plain"));
    EXPECT_TRUE(Panel()->IsShown());
    Panel()->Close();
    world.PressKey("Space");
    EXPECT_NE(main->TargetPlayerController.Get(), human) << "with the panel closed Space ends the turn";
}

TEST_F(SquadPreview, UnitsWithoutACellAreLeftOutWithAWarning) {
    ASSERT_TRUE(
        world->LoadSceneFromText(Scene(std::string(R"(<Object name="small"><MapHeroPanelController UniteCells="#cell0"/>
             <Object name="cell0" id="cell0"><Button/></Object></Object>)") +
                                       Neutral("crowded", "20 0 20",
                                               Unite("Troll", 0, 0, 300, 300, R"(IsGiant="true")") +
                                                   Unite("Goblin", 1, 0, 40, 40) + Unite("Scout", 0, 1, 30, 30)))));
    world.Frames(1);
    // Created just before Init, so that the warnings of this call are recorded.
    LogRecorder log;
    Panel()->Init(SquadOf("crowded"));
    EXPECT_EQ(Panel()->UniteInCell(0)->Name, "Troll");
    EXPECT_TRUE(log.Contains("no cell for line 0 position 1; Scout"));
    EXPECT_TRUE(log.Contains("Goblin at line 1 position 0 stands behind the giant Troll"));
}

namespace {
TEST_F(SquadPreview, TheFullSheetShowsTheUnitBesideTheGridAndClosesWithThePreview) {
    Panel()->Init(SquadOf("led"));
    Panel()->Show();
    Cell(0)->Click();
    // Opens the sheet for the unit shown beside the grid, here the tapped Ogre instead of the
    // hero.
    Panel()->GetUniteInfo();
    UnitePanelController* sheet = Panel()->UnitePanel();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->Object().ActiveInHierarchy());
    EXPECT_EQ(sheet->TargetUnite(), Panel()->UniteInCell(0));
    EXPECT_EQ(sheet->UniteNameText->Value, L("Ogre"));
    Panel()->Close();
    EXPECT_FALSE(sheet->Object().ActiveInHierarchy());
    // With nothing shown beside the grid there is nothing to open, and no button for it.
    Panel()->Init(SquadOf("plain"));
    // No unit is selected and "plain" has no hero, so the button is hidden; the direct call after
    // it checks that the method itself opens nothing either.
    EXPECT_FALSE(Panel()->UniteInfoButton->ActiveSelf());
    Panel()->GetUniteInfo();
    EXPECT_FALSE(sheet->Object().ActiveInHierarchy());
}
}  // namespace
