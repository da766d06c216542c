/*
 * Checks the tips panel: how its pages turn, when it opens by itself, and how it shares the screen
 * with the dialog, the task panel and the map. The first half uses a small scene with three pages
 * and calls the panel directly; the second loads the Mission1 map with its screen and sends taps
 * and keys through it. What outlasts a scene is the read-through flag in Settings, set once the
 * last page is reached, so loading again stands for a new game by the same player. Between the
 * halves, two short tests cover a plain panel that opens and closes, and the language keys of the
 * tips.
 */
#include "map/MapTestWorld.h"
#include "support/ShippedLanguageFile.h"
#include "support/TestWorld.h"

#include "AutoplayDriver.h"

#include "localization/UiTextLocalization.h"
#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "map/MapUnite.h"
#include "map/presentation/MapSquadInfoController.h"
#include "platform/AudioSource.h"
#include "platform/ContentNode.h"
#include "platform/NavAgent.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "screens/ButtonMeasure.h"
#include "screens/DialogController.h"
#include "screens/HelpfulTips.h"
#include "screens/MissionInfoPanel.h"
#include "screens/OpenClose.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
// The tips' flag as the settings file holds it.
std::string StoredFlagAfterReload() {
    // Reading the store again drops what was held in memory only, so a flag that was set but not
    // written comes back as "(none)".
    Settings::Reload();
    return Settings::GetString(HelpfulTips::NEEDS_END_SETTING, "(none)");
}

// Three pages, the first and the last authored as shown; a help button with its pulse.
const char* TIPS_SCENE = R"(<Scene name="tips">
  <Object name="human" id="human"><PlayerController IsMine="true" Name="Blue"/></Object>
  <Object name="main"><MainController UserPlayerController="#human" BtnHelp="#help" HelpfulTips="#tips"/></Object>
  <Object name="help" id="help"><Button AnchorMin="1 0" AnchorMax="1 0" OffsetMin="-80 10" OffsetMax="-10 80"
      Color="0.2 0.3 0.5 0.5"/><ButtonMeasure/></Object>
  <Object name="tips" id="tips" active="false"><Widget Modal="true" Color="0 0 0 0.5"/>
    <HelpfulTips PageNumber="#number"/>
    <Object name="number" id="number"><Text Value=""/></Object>
    <Object name="page0"><Tip/></Object>
    <Object name="page1" active="false"><Tip/></Object>
    <Object name="page2"><Tip/></Object>
  </Object>
</Scene>)";

class Tips : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    // Kept apart from SetUp so that a test can begin another game: the scene and the panel are
    // new, the Settings stay as they are. The frame lets the components start.
    void Load() {
        ASSERT_TRUE(world->LoadSceneFromText(TIPS_SCENE));
        world.Frames(1);
    }
    HelpfulTips& Panel() { return *world->Find("tips", true)->GetComponent<HelpfulTips>(); }
    bool Shown() { return world->Find("tips", true)->ActiveSelf(); }
    // The one page shown; -1 for none, -2 for more than one.
    int ShownPage() {
        // page0 and page2 are both active in the scene, so a panel that showed its page without
        // hiding the others would give -2 here.
        int shown = -1;
        for (int page = 0; page < 3; ++page) {
            if (!world->Find("page" + std::to_string(page), true)->ActiveSelf()) continue;
            if (shown != -1) return -2;
            shown = page;
        }
        return shown;
    }
    std::string PageNumber() { return world->Find("number", true)->GetComponent<Text>()->Value; }
    ButtonMeasure& HelpPulse() { return *world->Find("help")->GetComponent<ButtonMeasure>(); }
    void Press(const std::string& key) {
        // A pressed key counts for one frame. BeginFrame clears it afterwards, or the next frame
        // would turn another page.
        world->Input().KeysPressed.insert(key);
        world.Frames(1);
        world->Input().BeginFrame();
    }

    TestWorld world;
};
}  // namespace

TEST_F(Tips, PagesTurnOneAtATimeWrapBothWaysAndTheLastPageMarksThemReadThrough) {
    enum Step { Activate, Next, Previous };
    struct Case {
        std::vector<Step> Steps;
        int Page;
        bool NeedsEnd;
    };
    // The index starts at -1, so the first Activate or Next gives page 0. From there Next goes 1,
    // 2, 0 and Previous goes 2, 1. Reaching page 2 from either side sets the flag, and moving on
    // from it does not take the flag back.
    const Case cases[] = {
        {{Activate}, 0, false},
        {{Activate, Next}, 1, false},
        {{Activate, Next, Next}, 2, true},
        {{Activate, Next, Next, Next}, 0, true},
        {{Activate, Previous}, 2, true},
        {{Activate, Previous, Previous}, 1, true},
        {{Activate, Next, Previous}, 0, false},
        {{Next}, 0, false},  // the pages turn while the panel is closed too, and it stays closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Steps));
        // Removed before the load, since the flag left by the case before would otherwise be read
        // by the new panel.
        Settings::DeleteKey(HelpfulTips::NEEDS_END_SETTING);
        Load();
        EXPECT_EQ(Panel().CurrentIndex, -1);
        for (Step step : c.Steps) {
            if (step == Activate) Panel().Activate();
            if (step == Next) Panel().NextTip();
            if (step == Previous) Panel().PreviousTip();
        }
        EXPECT_EQ(Shown(), c.Steps.front() == Activate);
        EXPECT_EQ(Panel().CurrentIndex, c.Page);
        EXPECT_EQ(ShownPage(), c.Page) << "one page shows, the one on display";
        // The label counts from one: index 2 shows as "3 / 3".
        EXPECT_EQ(PageNumber(), std::to_string(c.Page + 1) + " / 3");
        EXPECT_EQ(Panel().NeedsEnd, c.NeedsEnd);
        // An unread panel writes nothing at all, not even "False".
        EXPECT_EQ(StoredFlagAfterReload(), c.NeedsEnd ? "True" : "(none)") << "written to the settings file at once";
    }
}

TEST_F(Tips, ClosingKeepsThePageAndOpeningAgainTurnsToTheNextOne) {
    Panel().Activate();
    Panel().NextTip();
    Panel().Close();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Panel().CurrentIndex, 1);
    // Activate moves on by one page before it shows the panel: from -1 to 0 the first time, from 1
    // to 2 here.
    Panel().Activate();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ShownPage(), 2);
}

TEST_F(Tips, OpeningStopsTheHelpButtonsPulseAndWithoutPagesShowsNothing) {
    Widget* button = world->Find("help")->GetComponent<Button>();
    const glm::vec4 start = button->Color;
    HelpPulse().StartMeasure();
    world.Advance(0.5);
    EXPECT_NE(button->Color, start) << "pulsing";
    Panel().Activate();
    EXPECT_FALSE(HelpPulse().IsMeasuring());
    // Stopping the pulse also puts the button's own colour back; otherwise it would stay at
    // whatever shade the pulse had reached.
    EXPECT_EQ(button->Color, start);

    for (const char* page : {"page0", "page1", "page2"}) world->Destroy(world->Find(page, true));
    Panel().Close();
    world.Frames(1);
    HelpPulse().StartMeasure();
    // Even with no pages the pulse stops, though the panel stays hidden.
    Panel().Activate();
    EXPECT_FALSE(HelpPulse().IsMeasuring());
    EXPECT_FALSE(Shown()) << "no page to show";
    // With no pages there is no last one to reach, so turning in either direction must leave the
    // flag unset.
    Panel().NextTip();
    Panel().PreviousTip();
    EXPECT_FALSE(Panel().NeedsEnd);
}

TEST_F(Tips, TrainingOpensThemOnceADayUntilTheyHaveBeenReadThrough) {
    Panel().ActivateForTraining(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ShownPage(), 0);
    Panel().Close();
    Panel().ActivateForTraining(1);
    EXPECT_FALSE(Shown()) << "once a day";
    // A new day opens them one page further on. NextTip then reaches the last page and sets the
    // flag, so day 3 stays closed; Activate asks neither for the day nor for the flag.
    Panel().ActivateForTraining(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ShownPage(), 1);
    Panel().NextTip();
    ASSERT_TRUE(Panel().NeedsEnd);
    Panel().Close();
    Panel().ActivateForTraining(3);
    EXPECT_FALSE(Shown()) << "read through";
    Panel().Activate();
    EXPECT_TRUE(Shown()) << "the help button still opens them";
}

TEST_F(Tips, TheStoredFlagReadIgnoringCaseKeepsThemClosedInLaterGames) {
    // "true" in upper, lower or mixed case counts as read through. Any other text in the table,
    // like "yes" or the empty one, counts as not read, the same as a missing key.
    struct Case {
        const char* Stored;  // nullptr: no such key
        bool Opens;
    } cases[] = {{nullptr, true}, {"False", true}, {"false", true}, {"True", false},
                 {"true", false}, {"TRUE", false}, {"yes", true},   {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored ? c.Stored : "(none)");
        if (c.Stored)
            Settings::SetString(HelpfulTips::NEEDS_END_SETTING, c.Stored);
        else
            Settings::DeleteKey(HelpfulTips::NEEDS_END_SETTING);
        // Reloaded before the scene, so the new panel gets the flag from the store.
        Settings::Reload();
        Load();
        Panel().ActivateForTraining(1);
        EXPECT_EQ(Shown(), c.Opens);
        EXPECT_EQ(Panel().NeedsEnd, !c.Opens);
    }
}

TEST_F(Tips, ReadThroughInOneGameTheyStayClosedInTheNextAfterTheStoreIsReadAgain) {
    Panel().Activate();
    // From page 0 one step back wraps to page 2, the last, which is the shortest way to set the
    // flag.
    Panel().PreviousTip();
    ASSERT_TRUE(Panel().NeedsEnd);
    Settings::Reload();
    Load();
    EXPECT_EQ(Panel().CurrentIndex, -1) << "a new game";
    Panel().ActivateForTraining(1);
    EXPECT_FALSE(Shown());
}

TEST_F(Tips, KeysTurnThePagesAndEscapeClosesWhileTheyShow) {
    // Starting from the middle page tells forward (2) from back (0) without a wrap. Some cases
    // reach the last page and store the flag, which does not disturb the later ones because they
    // open with Activate.
    struct Case {
        const char* Key;
        int Page;  // from page 1
        bool Shown;
    } cases[] = {{"Right", 2, true}, {"Space", 2, true},   {"Return", 2, true}, {"Keypad Enter", 2, true},
                 {"Left", 0, true},  {"Escape", 1, false}, {"W", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        Load();
        Panel().Activate();
        Panel().NextTip();
        Press(c.Key);
        EXPECT_EQ(Shown(), c.Shown);
        EXPECT_EQ(Panel().CurrentIndex, c.Page);
        EXPECT_EQ(ShownPage(), c.Page);
    }
    Load();
    // The panel was just loaded and never opened, so a key that got through would move the index
    // from -1.
    Press("Right");
    EXPECT_EQ(Panel().CurrentIndex, -1) << "closed tips take no keys";
}

TEST(OpenClosePanel, OpenShowsThePanelAndSoundsItsClipCloseHidesIt) {
    struct Case {
        const char* Sound;  // the panel's AudioSource element, or none
        bool Plays;
    } cases[] = {{R"(<AudioSource Clip="Sounds/Click"/>)", true}, {R"(<AudioSource Clip=""/>)", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sound);
        TestWorld world;
        ASSERT_TRUE(world->LoadSceneFromText(std::string(R"(<Scene name="s"><Object name="panel" active="false">)") +
                                             "<OpenClose/>" + c.Sound + "</Object></Scene>"));
        world.Frames(1);
        SceneObject* panel = world->Find("panel", true);
        panel->GetComponent<OpenClose>()->Open();
        EXPECT_TRUE(panel->ActiveSelf());
        AudioSource* sound = panel->GetComponent<AudioSource>();
        // A panel without an AudioSource gives a null pointer here, which counts as silent;
        // opening must work all the same.
        EXPECT_EQ(sound && sound->IsPlaying(), c.Plays);
        panel->GetComponent<OpenClose>()->Close();
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

// Every text of the shipped tips is a key of both language files.
TEST(ShippedTips, EveryTextIsAKeyInBothLanguages) {
    TestWorld world;
    auto keysOf = [&](const std::string& file) { return ShippedLanguageKeys(*world, file); };
    const std::set<std::string> english = keysOf("english.xml");
    const std::set<std::string> russian = keysOf("russian.xml");
    auto tips = world->Instantiate("Prefabs/UI/HelpfulTips", nullptr);
    ASSERT_TRUE(tips) << tips.Error();
    int texts = 0;
    (*tips)->Visit(
        [&](SceneObject& object) {
            // Texts without the localization component, such as a page number, are not looked up
            // and so need no key.
            Text* text = object.GetComponent<Text>();
            if (!text || !object.GetComponent<UiTextLocalization>()) return;
            ++texts;
            EXPECT_TRUE(english.count(text->Value)) << "no English for \"" << text->Value << "\"";
            EXPECT_TRUE(russian.count(text->Value)) << "no Russian for \"" << text->Value << "\"";
        },
        true);
    // The checks above run inside the visit and would pass unseen if it met no text, so the count
    // must show that it did.
    EXPECT_GT(texts, 3);
    EXPECT_GE((*tips)->GetComponent<HelpfulTips>()->Tips().size(), 4u)
        << "selecting, walking, fighting, ending the turn";
}

namespace {
// Mission1 as the window shows it: the map screen attached and the widget pass routing taps.
class Mission1Tips : public ::testing::Test {
protected:
    void Start(const char* stored, bool withDialogs = false) {
        // Stored before the scene is loaded, so that the panel finds it when it starts. Null
        // leaves the store untouched.
        if (stored) Settings::SetString(HelpfulTips::NEEDS_END_SETTING, stored);
        ASSERT_TRUE(world->LoadScene("Mission1"));
        ASSERT_NE(world.ShowMapScreen(), nullptr);
        if (withDialogs) {
            // Attached before the first frames: a dialog that starts without a display is read at
            // once, and the tips would then open straight away.
            dialogs = DialogController::Attach(*world);
            ASSERT_NE(dialogs, nullptr);
        }
        world.Frames(2);
        main = MainController::CurrentMainController.Get();
        ASSERT_NE(main, nullptr);
        tips = HelpfulTips::Current();
        ASSERT_NE(tips, nullptr) << "the game names its tips";
        ASSERT_NE(main->BtnHelp.Get(), nullptr);
        pulse = main->BtnHelp->GetComponent<ButtonMeasure>();
        ASSERT_NE(pulse, nullptr);
        hero = main->UserPlayerController->TargetMapHero.Get();
        ASSERT_NE(hero, nullptr);
    }
    // Open grass in front of the selected hero, away from every control of the map screen.
    glm::vec3 Ground() const { return hero->GetTransform().Position() + glm::vec3(0.0f, 0.0f, -8.0f); }

    MapTestWorld world;
    WidgetSystem widgets{*world};
    MainController* main = nullptr;
    HelpfulTips* tips = nullptr;
    DialogController* dialogs = nullptr;
    ButtonMeasure* pulse = nullptr;
    DrawPath* hero = nullptr;
};
}  // namespace

TEST_F(Mission1Tips, ANewGameOpensTheTipsAndTheMapWaitsBehindThem) {
    Start(nullptr);
    EXPECT_TRUE(tips->IsShown());
    EXPECT_EQ(tips->CurrentIndex, 0);
    EXPECT_FALSE(pulse->IsMeasuring()) << "opening the tips stops the help button's pulse";

    // The agent's destination shows whether a tap was taken as an order to walk, without waiting
    // for the hero to arrive.
    const glm::vec3 before = hero->Agent->Destination();
    world.ClickAt(Ground());
    world.Frames(2);
    EXPECT_EQ(hero->Agent->Destination(), before) << "a tap on the map behind the tips walks nobody";
    // The same key ends the turn when nothing is open, so both sides are checked: the turn stays
    // with the player and the page moves from 0 to 1.
    world.PressKey("Space");
    EXPECT_EQ(main->TargetPlayerController.Get(), main->UserPlayerController.Get()) << "Space does not end the turn";
    EXPECT_EQ(main->Day, 1);
    EXPECT_EQ(tips->CurrentIndex, 1) << "Space turns the page";

    world.PressKey("Escape");
    EXPECT_FALSE(tips->IsShown());
    world.ClickAt(Ground());
    world.Frames(2);
    // Ground() is worked out again from the hero's position, which may have moved in the two
    // frames since the tap; the 1.5 leaves room for that.
    EXPECT_LT(glm::distance(hero->Agent->Destination(), Ground()), 1.5f)
        << "with the tips closed the map takes the tap";
}

TEST_F(Mission1Tips, TheOpeningDialogIsReadFirstAndTheTipsOpenWhenItEnds) {
    Start(nullptr, true);
    ASSERT_NE(dialogs->LastMessage(), nullptr) << "Mission1 opens with a dialog";
    EXPECT_FALSE(tips->IsShown()) << "the tips would hide the dialog";
    EXPECT_TRUE(pulse->IsMeasuring()) << "the help button calls already";
    int skips = 0;
    // The limit of 20 keeps a dialog that does not end from hanging the test.
    while (dialogs->LastMessage() && skips < 20) {
        EXPECT_FALSE(tips->IsShown()) << "after " << skips << " messages";
        dialogs->Skip();
        world.Frames(2);
        ++skips;
    }
    // More than one skip proves that the tips were also seen to wait between two messages, not
    // just before the first.
    EXPECT_GT(skips, 1);
    EXPECT_TRUE(tips->IsShown()) << "the dialog read, the tips open";
    EXPECT_EQ(tips->CurrentIndex, 0);
}

TEST_F(Mission1Tips, TheCameraKeysWaitBehindTheTips) {
    Start(nullptr);
    ASSERT_TRUE(tips->IsShown());
    // Without this wait, the camera's own movement towards the hero would be measured as if the
    // key had caused it.
    world.Advance(4.0);  // the camera settles behind the hero it follows
    CameraMove1* camera = world->FindFirst<CameraMove1>();
    ASSERT_NE(camera, nullptr);
    SceneObject* rig = &camera->Object();
    auto holdD = [&] {
        const glm::vec3 before = rig->GetTransform().Position();
        for (int frame = 0; frame < 30; ++frame) {
            // The key is put back before each frame so that it counts as held for all 30, and
            // cleared at the end so that it does not carry over into the next measurement.
            world->Input().KeysHeld.insert("D");
            world.Frames(1);
        }
        world->Input().KeysHeld.clear();
        return glm::distance(rig->GetTransform().Position(), before);
    };
    EXPECT_LT(holdD(), 0.01f) << "behind the tips the camera stays";
    tips->Close();
    // Closing takes effect on the map's input in the next frame, so one runs before the key is
    // tried again.
    world.Frames(1);
    EXPECT_GT(holdD(), 1.0f) << "with the tips closed D moves it";
}

TEST_F(Mission1Tips, ReadThroughTheyStayClosedAndTheHelpButtonPulsesAndOpensThem) {
    Start("True");
    EXPECT_FALSE(tips->IsShown());
    EXPECT_TRUE(pulse->IsMeasuring());
    Button* help = main->BtnHelp->GetComponent<Button>();
    ASSERT_NE(help, nullptr);
    // A squad label floating over the map would take taps over the tips: it hides.
    MapSquadInfoController* label = MapSquadInfoController::Current();
    ASSERT_NE(label, nullptr);
    MapUnite* squad = world->FindFirst<MapUnite>();
    ASSERT_NE(squad, nullptr);
    label->SetTarget(squad);
    label->Activate();
    // The label must really be up before the click, or finding it hidden afterwards would prove
    // nothing.
    ASSERT_TRUE(label->Object().ActiveSelf());
    help->Click();
    EXPECT_FALSE(label->Object().ActiveSelf());
    EXPECT_TRUE(tips->IsShown());
    // The stored flag kept the tips from opening, so the index was still -1 and this first opening
    // lands on page 0.
    EXPECT_EQ(tips->CurrentIndex, 0);
    EXPECT_FALSE(pulse->IsMeasuring());
}

TEST_F(Mission1Tips, AGamePlayingItselfClosesThemUnread) {
    Start(nullptr);
    ASSERT_TRUE(tips->IsShown());
    // One frame of the autoplay closes the panel without turning its pages, so the flag is neither
    // set nor stored and the tips still open in the player's next game.
    AutoplayDriver::Frame(*world);
    EXPECT_FALSE(tips->IsShown());
    EXPECT_FALSE(tips->NeedsEnd);
    EXPECT_EQ(StoredFlagAfterReload(), "(none)");
}

// The opening dialog, the tips and the task panel follow one another, never two at once, and
// Escape closes only the one on top.
TEST_F(Mission1Tips, TheTaskPanelWaitsForTheTipsAndEscapeClosesOnlyThePanelOnTop) {
    Start(nullptr, true);
    MissionInfoPanel* task = world->Find("TaskPanel", true)->GetComponent<MissionInfoPanel>();
    ASSERT_NE(task, nullptr);
    int skips = 0;
    while (dialogs->LastMessage() && skips < 20) {
        EXPECT_FALSE(task->IsShown()) << "under the dialog, after " << skips << " messages";
        // Escape must do nothing here: the dialog moves on through Skip alone, and neither the
        // tips nor the task panel may be used up by a key pressed before they show.
        world.PressKey("Escape");  // the dialog's own keys are Space and Enter
        dialogs->Skip();
        world.Frames(2);
        ++skips;
    }
    world.Frames(2);
    ASSERT_TRUE(tips->IsShown());
    EXPECT_FALSE(task->IsShown()) << "the task panel waits under the tips";

    world.PressKey("Escape");
    EXPECT_FALSE(tips->IsShown());
    // The task panel comes up a frame after the tips close. Seeing it here also shows that the one
    // Escape was not taken by both panels.
    world.Frames(1);
    EXPECT_TRUE(task->IsShown()) << "the tips closed, the task shows";
    EXPECT_FALSE(task->ShownKey().empty());

    // Opened again over the task panel, the tips hide it until they are closed.
    main->BtnHelp->GetComponent<Button>()->Click();
    // The task panel gives way in the next frame and is not closed for good: it returns by itself
    // once the tips are gone.
    world.Frames(1);
    EXPECT_TRUE(tips->IsShown());
    EXPECT_FALSE(task->IsShown());
    world.PressKey("Escape");
    world.Frames(1);
    EXPECT_FALSE(tips->IsShown());
    EXPECT_TRUE(task->IsShown());
    world.PressKey("Escape");
    EXPECT_FALSE(task->IsShown()) << "with nothing over it the task panel takes Escape";
}
