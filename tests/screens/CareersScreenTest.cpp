/*
 * Checks the careers screen, where a player spends gold to teach a race new professions. A small
 * scene is built as text, with two profession trees nested as objects, and the fixture loads it
 * and opens the screen for its player. The tests press the buttons of the nodes and compare the
 * stages, the gold, the pictures and the message line. Stages hold the state and nodes only show
 * it, so both are looked up by the stage's object name at the moment of use. The last test covers
 * scrolling at several window sizes.
 */
#include "map/MapEventRecorder.h"
#include "support/TestWorld.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/AllCarriersPanelController.h"
#include "screens/CarreerNodePanel.h"
#include "screens/ScrollRect.h"
#include "screens/Scrollbar.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/CareerUniteStage.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Builds one profession as an object. Text passed as inside lands within that object, and this
// nesting is what makes a profession a follow-up of another. Extra is pasted in as raw attributes,
// so it must already be valid XML.
std::string Stage(const std::string& name, int level, const std::string& unite, const std::string& extra,
                  const std::string& inside = "") {
    return "<Object name=\"" + name + "\"><CareerUniteStage Level=\"" + std::to_string(level) +
           "\" UnitePrefabPath=\"Prefabs/Unites/Horde/" + unite + "\" " + extra + "/>" + inside + "</Object>";
}

// Two trees: learned goblins lead to archers (300) or scouts (400), and archers on to bombers;
// orcs, not learned, lead to monks.
std::string Scene(int gold) {
    return R"(<Scene>
  <Object name="main"><MainController UserPlayerController="#player"/></Object>
  <Object name="careers" template="Prefabs/UI/Careers/CareersScreen"/>
  <Object name="player" id="player"><PlayerController IsMine="true" Gold=")" +
           std::to_string(gold) + R"("/>
    <Object name="race"><RaceOfUnites Race="Horde"/>)" +
           Stage("Goblins", 1, "Goblin", R"(Selected="true")",
                 Stage("Archers", 2, "GoblinArcher", R"(MoneyCostToLearnUniteProfession="300")",
                       Stage("Bombers", 3, "GoblinBomber", "")) +
                     Stage("Scouts", 2, "GoblinScout", R"(MoneyCostToLearnUniteProfession="400")")) +
           Stage("Orcs", 1, "WildOrc", "", Stage("Monks", 2, "OrcMonk", "")) + R"(
    </Object>
  </Object>
</Scene>)";
}

class CareersScreen : public ::testing::Test {
protected:
    // Opens the screen in a fresh scene, and may be called more than once in a test. The recorder
    // becomes the presenter before any button is pressed, so message lines reach it. The frame
    // after Init lets the screen settle before nodes are read.
    void Load(int gold) {
        ASSERT_TRUE(world->LoadSceneFromText(Scene(gold)));
        world.Frames(2);
        if (MainController* main = MainController::CurrentMainController.Get()) main->SetPresenter(&recorder);
        screen = AllCarriersPanelController::Current();
        player = world->Find("player", true)->GetComponent<PlayerController>();
        ASSERT_NE(screen, nullptr);
        screen->Init(player);
        world.Frames(1);
    }
    // The name must belong to an object of the scene, as the result of the search is used
    // unchecked.
    CareerUniteStage* StageOf(const std::string& name) {
        return world->Find(name, true)->GetComponent<CareerUniteStage>();
    }
    // The node now shown for the stage, or none.
    CarreerNodePanel* NodeOf(const std::string& name) {
        // Matches nodes by the stage they show. Nodes already marked for destruction are passed
        // over, so one that is still attached to the screen on its way out is not taken for the
        // current one.
        CareerUniteStage* stage = StageOf(name);
        for (CarreerNodePanel* node : screen->Object().GetComponentsInChildren<CarreerNodePanel>(true))
            if (node->CareerUniteStage == stage && !node->Object().IsDestroying()) return node;
        return nullptr;
    }
    std::string LearnPicture(const std::string& name) {
        return NodeOf(name)->GetProfessionButton->Object().FindChild("Icon")->GetComponent<Image>()->Sprite;
    }
    bool PriceShown(const std::string& name) { return NodeOf(name)->MoneyCostText->Object().ActiveSelf(); }
    // Presses the button whatever its state and runs a frame, so refused presses go the same way
    // as accepted ones.
    void Learn(const std::string& name) {
        NodeOf(name)->GetProfessionButton->Click();
        world.Frames(1);
    }

    // Members are destroyed in reverse order, so standing before the world keeps the recorder
    // alive for as long as the controller may refer to it.
    MapEventRecorder recorder;  // outlives the world
    TestWorld world;
    AllCarriersPanelController* screen = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(CareersScreen, ShowsOneTreePerRootWithFollowUpsBelowAndNoLearnButtonOnRoots) {
    Load(1000);
    EXPECT_TRUE(screen->IsShown());
    // One panel for each root, in the order of the scene; the four follow-ups hang below them and
    // are not counted here.
    ASSERT_EQ(screen->CarreerNodePanels.size(), 2u);
    EXPECT_EQ(screen->CarreerNodePanels[0]->CareerUniteStage.Get(), StageOf("Goblins"));
    EXPECT_EQ(screen->CarreerNodePanels[1]->CareerUniteStage.Get(), StageOf("Orcs"));
    for (const char* root : {"Goblins", "Orcs"}) EXPECT_FALSE(NodeOf(root)->LearnButtonShown()) << root;
    for (const char* next : {"Archers", "Scouts", "Bombers", "Monks"})
        EXPECT_TRUE(NodeOf(next)->LearnButtonShown()) << next;
    CarreerNodePanel* goblins = NodeOf("Goblins");
    ASSERT_EQ(goblins->NextCarreerNodePanels.size(), 2u);
    EXPECT_EQ(goblins->NextCarreerNodePanels[0].Get(), NodeOf("Archers"));
    EXPECT_EQ(NodeOf("Archers")->NextCarreerNodePanels[0].Get(), NodeOf("Bombers"));
    EXPECT_EQ(NodeOf("Archers")->MoneyCostText->Value, "300");
    // The name comes from the unit, not from the stage, whose object is called Archers.
    EXPECT_EQ(NodeOf("Archers")->Unite()->Name, "Goblin Archer");
    EXPECT_EQ(NodeOf("Archers")->ProfessionImageButton->Object().FindChild("Icon")->GetComponent<Image>()->Sprite,
              NodeOf("Archers")->Unite()->UniteSpritePath);
    // The trees do not overlap: each follow-up lies below its profession, the second tree to the
    // right of the whole first one.
    UiRect first = NodeOf("Scouts")->GetComponent<Widget>()->ScreenRect();
    // Scouts are the rightmost node of the first tree and Orcs the root of the second, so
    // comparing these two edges covers the whole gap between the trees. Y grows downwards here,
    // hence a follow-up has the greater Y.
    UiRect second = NodeOf("Orcs")->GetComponent<Widget>()->ScreenRect();
    UiRect archers = NodeOf("Archers")->GetComponent<Widget>()->ScreenRect();
    UiRect root = goblins->GetComponent<Widget>()->ScreenRect();
    EXPECT_GT(second.X, first.X + first.Width);
    EXPECT_GT(archers.Y, root.Y + root.Height);
    // Siblings may touch but not overlap, so equality is allowed here and not between the two
    // trees.
    EXPECT_GE(first.X, archers.X + archers.Width);
}

TEST_F(CareersScreen, LearningMarksTheProfessionClosesItsSiblingsAndCostsGold) {
    Load(1000);
    Learn("Archers");
    EXPECT_TRUE(StageOf("Archers")->Selected);
    // 1000 less the 300 for archers.
    EXPECT_EQ(player->Gold(), 700);
    EXPECT_EQ(LearnPicture("Archers"), NodeOf("Archers")->SelectedProfessionSprite);
    EXPECT_FALSE(PriceShown("Archers"));
    // Archers and scouts share the parent Goblins, so learning one closes the other: its stage is
    // disabled, its picture changes and its button stops responding.
    EXPECT_FALSE(StageOf("Scouts")->Enabled);
    EXPECT_EQ(LearnPicture("Scouts"), NodeOf("Scouts")->DisebledProfessionSprite);
    EXPECT_FALSE(NodeOf("Scouts")->GetProfessionButton->Interactable);
    // A closed profession cannot be learned any more; the gold stays.
    Learn("Scouts");
    EXPECT_FALSE(StageOf("Scouts")->Selected);
    EXPECT_EQ(player->Gold(), 700);
    // Learned archers open the way to bombers.
    Learn("Bombers");
    EXPECT_TRUE(StageOf("Bombers")->Selected);
    // The scene text gives bombers no price, yet they take 300 as well: 700 - 300 = 400.
    EXPECT_EQ(player->Gold(), 400);
}

TEST_F(CareersScreen, WithoutTheGoldOrTheParentProfessionNothingChanges) {
    // 250 is below both prices in the first tree, so lack of gold is the only thing that stops the
    // archers, whose parent is learned.
    Load(250);
    // Read before the press, to compare with the picture afterwards.
    const std::string authored = LearnPicture("Archers");
    Learn("Archers");
    EXPECT_FALSE(StageOf("Archers")->Selected);
    // A refused purchase must not close the sibling either.
    EXPECT_TRUE(StageOf("Scouts")->Enabled);
    EXPECT_EQ(player->Gold(), 250);
    EXPECT_EQ(LearnPicture("Archers"), authored);
    EXPECT_TRUE(PriceShown("Archers"));
    // Orcs were never learned: monks wait, whatever the gold.
    player->SetGold(5000);
    Learn("Monks");
    EXPECT_FALSE(StageOf("Monks")->Selected);
    EXPECT_EQ(player->Gold(), 5000);
}

// Every refused learn button answers on the message line; the ones the player cannot pay for yet
// look faded but still answer.
TEST_F(CareersScreen, ARefusedProfessionSaysWhyAndAnUnaffordableOneLooksFaded) {
    // One press that must be refused, and the reason given for it.
    struct Case {
        std::string Stage;
        std::string Line;  // what the message line reads
    };
    // 350 lies between the two prices: archers at 300 can be paid for, scouts at 400 cannot.
    Load(350);
    EXPECT_FALSE(NodeOf("Archers")->Unaffordable());
    EXPECT_TRUE(NodeOf("Scouts")->Unaffordable());
    const Image* scoutsIcon = NodeOf("Scouts")->GetProfessionButton->Object().FindChild("Icon")->GetComponent<Image>();
    const Image* archersIcon =
        NodeOf("Archers")->GetProfessionButton->Object().FindChild("Icon")->GetComponent<Image>();
    EXPECT_EQ(scoutsIcon->Tint, CarreerNodePanel::UNAFFORDABLE_TINT);
    EXPECT_EQ(archersIcon->Tint, glm::vec4(1.0f));
    EXPECT_TRUE(NodeOf("Scouts")->GetProfessionButton->Interactable) << "a press still answers";
    // Scouts fail on gold alone. Bombers would cost 300, which the player has, so their refusal
    // comes from the parent profession not being learned; the same holds for monks under orcs.
    const Case cases[] = {
        {"Scouts", "Not enough gold to learn this profession: it costs 400."},
        {"Bombers", "Learn the profession above this one first."},
        {"Monks", "Learn the profession above this one first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stage);
        // Drops the lines of earlier presses, so the comparison below demands exactly one message
        // for this press.
        recorder.Clear();
        Learn(c.Stage);
        EXPECT_FALSE(StageOf(c.Stage)->Selected);
        EXPECT_EQ(recorder.Starting("UserLine "), std::vector<std::string>{"UserLine " + c.Line});
    }
    EXPECT_EQ(player->Gold(), 350);
    // Learning archers leaves 50 gold: now every open profession looks faded.
    Learn("Archers");
    // 350 - 300 leaves 50, less than the 300 for bombers, which are now open because their parent
    // has been learned.
    EXPECT_TRUE(NodeOf("Bombers")->Unaffordable());
    EXPECT_EQ(NodeOf("Bombers")->GetProfessionButton->Object().FindChild("Icon")->GetComponent<Image>()->Tint,
              CarreerNodePanel::UNAFFORDABLE_TINT);
}

TEST_F(CareersScreen, PortraitOpensTheUnitAndEscapeClosesThePanelThenTheScreen) {
    Load(1000);
    // The portrait only opens the unit's panel; learning has a button of its own.
    NodeOf("Scouts")->ProfessionImageButton->Click();
    UnitePanelController* panel = screen->UnitePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Object().ActiveInHierarchy());
    EXPECT_EQ(panel->TargetUnite()->Name, "Goblin Scout");
    // Each Escape closes one layer: the first takes the unit's panel and leaves the screen open,
    // the second takes the screen.
    world->Input().KeysPressed.insert("Escape");
    world.Frames(1);
    EXPECT_FALSE(panel->Object().ActiveInHierarchy());
    EXPECT_TRUE(screen->IsShown());
    world->Input().KeysPressed.insert("Escape");
    world.Frames(1);
    EXPECT_FALSE(screen->IsShown());
}

// Init is tried without a player and then with one who has no race object below it. Both leave the
// screen closed, as there would be no professions to show.
TEST(CareersScreenOpening, NeedsAPlayerWithARace) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene>
      <Object name="careers" template="Prefabs/UI/Careers/CareersScreen"/>
      <Object name="player"><PlayerController IsMine="true"/></Object>
    </Scene>)"));
    world.Frames(2);
    AllCarriersPanelController* screen = AllCarriersPanelController::Current();
    ASSERT_NE(screen, nullptr);
    screen->Init(nullptr);
    EXPECT_FALSE(screen->IsShown());
    screen->Init(world->Find("player", true)->GetComponent<PlayerController>());
    EXPECT_FALSE(screen->IsShown());
}
}  // namespace

namespace {
TEST_F(CareersScreen, AMissingInformationPanelIsReportedOnceAndTheScreenGoesOn) {
    Load(1000);
    // Changed after the screen has opened, so only the later request for the unit's panel meets
    // the wrong path.
    screen->UnitePropertiesPanelPrefab = {"Prefabs/UI/NoSuchPanel"};
    LogRecorder log;
    // Two different portraits are pressed, yet the path may appear in the log once. A report for
    // each press would make the count 2.
    NodeOf("Scouts")->ProfessionImageButton->Click();
    NodeOf("Archers")->ProfessionImageButton->Click();
    EXPECT_EQ(screen->UnitePanel(), nullptr);
    EXPECT_EQ(log.Count("Prefabs/UI/NoSuchPanel"), 1);
    EXPECT_TRUE(screen->IsShown());
    Learn("Archers");
    EXPECT_TRUE(StageOf("Archers")->Selected);
}
}  // namespace

namespace {
// Three tiers (goblins, archers, bombers) are taller than the tree window at the usual window
// sizes: scrolled down by the bar or by the wheel, every profession moves up by the same distance
// and each one wholly in view is drawn, its portrait and frame with it, whatever tier it is on.
TEST_F(CareersScreen, ScrollingDownShowsTheThirdTierAndKeepsEveryNodeInViewDrawn) {
    struct Case {
        glm::ivec2 Size;
        bool Wheel;  // else the vertical bar
    };
    for (const Case& test : {Case{{1280, 720}, false}, Case{{1280, 720}, true}, Case{{1920, 1080}, false},
                             Case{{1920, 1080}, true}, Case{{800, 600}, false}}) {
        SCOPED_TRACE(std::to_string(test.Size.x) + " x " + std::to_string(test.Size.y) +
                     (test.Wheel ? " by the wheel" : " by the bar"));
        // The size is set before the scene is loaded, so the layout is built for it from the
        // start.
        world->SetScreenSize(test.Size);
        Load(1000);
        auto* window = screen->TreeRootPanel->GetComponentInParent<ScrollRect>();
        ASSERT_NE(window, nullptr);
        const UiRect view = window->ScreenRect();
        const std::vector<std::string> nodes = {"Goblins", "Archers", "Scouts", "Bombers", "Orcs", "Monks"};
        // No overflow means there is nothing to scroll, so the scrolling checks do not apply to
        // this size.
        if (window->Overflow().y <= 0.0f) {
            // A window tall enough for the three tiers shows them all at once.
            for (const std::string& name : nodes) EXPECT_TRUE(NodeOf(name)->GetComponent<Widget>()->Enabled()) << name;
            continue;
        }
        // Positions before scrolling, kept by name, since the distance moved is measured against
        // them.
        std::map<std::string, float> topBefore;
        for (const std::string& name : nodes) topBefore[name] = NodeOf(name)->GetComponent<Widget>()->ScreenRect().Y;
        const UiRect bombers = NodeOf("Bombers")->GetComponent<Widget>()->ScreenRect();
        // Compares the lower edge, so a third tier that is only partly cut off is enough to make
        // scrolling matter.
        ASSERT_GT(bombers.Y + bombers.Height, view.Y + view.Height) << "the third tier starts below the view";

        if (test.Wheel) {
            // The pointer is put in the middle of the tree window so that the wheel turns act on
            // it.
            world->Input().MousePosition = {view.X + view.Width / 2.0f, view.Y + view.Height / 2.0f};
            // The limit of 40 turns keeps a window that does not move from looping for ever; the
            // position check after the scroll then reports it.
            for (int turn = 0; turn < 40 && window->VerticalNormalizedPosition() > 0.0f; ++turn) {
                world->Input().Wheel = -1.0f;
                world.Frames(1);
            }
            world->Input().Wheel = 0.0f;
        } else {
            // Zero is the lower end of the bar, the same position the wheel loop works towards.
            screen->VerticalScrollbar->SetValue(0.0f);
        }
        world.Frames(1);
        ASSERT_FLOAT_EQ(window->VerticalNormalizedPosition(), 0.0f);
        // The overflow is in layout units and the rectangles in screen pixels, so it is scaled
        // first: an overflow of 100 at a scale of 1.5 is a move of 150.
        const float moved = window->Overflow().y * window->UiScale();
        for (const std::string& name : nodes) {
            SCOPED_TRACE(name);
            auto* box = NodeOf(name)->GetComponent<Widget>();
            const UiRect rect = box->ScreenRect();
            EXPECT_NEAR(rect.Y, topBefore[name] - moved, 0.01f);
            // Half a pixel of slack at both edges keeps rounding from counting a node as cut off.
            // A node only partly in view counts as outside, and its box is expected to be
            // disabled.
            const bool inView = rect.Y >= view.Y - 0.5f && rect.Y + rect.Height <= view.Y + view.Height + 0.5f;
            EXPECT_EQ(box->Enabled(), inView);
            if (inView) {
                EXPECT_TRUE(NodeOf(name)->ProfessionImageButton->Enabled());
            }
        }
        // The loop would also pass if a node were both out of view and disabled. These two checks
        // insist that bombers and monks really are in view at the bottom.
        EXPECT_TRUE(NodeOf("Bombers")->GetComponent<Widget>()->Enabled()) << "the third tier is drawn";
        EXPECT_TRUE(NodeOf("Monks")->GetComponent<Widget>()->Enabled());
    }
}
}  // namespace
