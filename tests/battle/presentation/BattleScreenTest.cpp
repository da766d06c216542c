/*
 * Drives the battle screen as a player would and reads back what it shows. Most tests open a
 * battle through the fixture, run it until it waits for the player, then press buttons, tap
 * figures or send keys, and compare panels, texts and pictures with the battle's own state. Others
 * call an indication, the canvas or the view directly to check one display rule without a fight.
 * Time passes only through Advance and Frames, so a check placed before them sees the immediate
 * effect of a call. Two tests build their own world, to check refused launches and how a view
 * attaches to a battle.
 */
#include "battle/presentation/BattleScreenFixture.h"

#include "battle/BattlePosition.h"
#include "battle/presentation/Arrow.h"
#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/VisualUniteController.h"
#include "items/ItemInventory.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Random.h"
#include "platform/Widget.h"
#include "screens/CellInventory.h"
#include "screens/UiItemInventory.h"
#include "screens/UnitePanelController.h"

#include <algorithm>

namespace {
constexpr const char* HUMANS = "Prefabs/Squads/HumanHeroSquad";
constexpr const char* HORDE = "Prefabs/Squads/HordeSquad";

// An unset reference counts as not shown, so a test may ask about a panel that does not exist.
bool Shown(const Ref<SceneObject>& object) { return object && object->ActiveInHierarchy(); }
}  // namespace

// Walks from each unit to its indication and its cell, which must agree on line, position and
// team. A unit's team is read from its cell, and Team2 is the side that is drawn reversed.
TEST_F(BattleScreenFixture, EveryUnitHasItsFigureAndIndicationMirroredOnTheRight) {
    Open(HUMANS, HORDE);
    for (auto* squad : {battle->Team1.Get(), battle->Team2.Get()}) {
        for (const auto& member : squad->Unites) {
            UniteProperties* unit = member.Get();
            SCOPED_TRACE(unit->Name);
            UiUniteIndication* indication = IndicationOf(unit);
            ASSERT_NE(indication, nullptr);
            BattlePosition* cell = unit->LastBattlePosition.Get();
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(indication->Line, cell->Line);
            EXPECT_EQ(indication->Position, cell->Position);
            EXPECT_EQ(indication->Team, cell->Team);
            EXPECT_EQ(indication->IsReverse(), cell->Team == Teams::Team2);
            ASSERT_NE(indication->Panel(), nullptr);
            EXPECT_EQ(indication->Panel()->HpText->Value,
                      std::to_string(unit->Hp) + " / " + std::to_string(unit->MaxHp));
            // Pictures on the right are mirrored.
            EXPECT_EQ(indication->Panel()->UniteImage->Sprite,
                      cell->Team == Teams::Team2 ? UiUniteIndication::MirroredSpritePath(unit->UniteSpritePath)
                                                 : unit->UniteSpritePath);
            ASSERT_NE(unit->VisualUniteController.Get(), nullptr);
            EXPECT_NE(unit->TargetEffect2.Get(), nullptr);
            // Turn markers exist for the human player's squad only.
            EXPECT_EQ(unit->TargetEffect1.Get() != nullptr, squad == battle->Team1.Get());
        }
    }
    // The giant-free squads fill all twelve cells; nothing is left on an indication of its own.
    int panels = 0;
    // An indication without a panel adds nothing, so the sum also shows that the panels are spread
    // over 12 different indications.
    for (auto* indication : canvas->Indications()) panels += indication->Panel() ? 1 : 0;
    EXPECT_EQ(panels, 12);
}

// Compares the panels of the same cell on both sides, so any difference in layout comes from the
// mirroring alone.
TEST_F(BattleScreenFixture, MirroredPanelsSwapTheirSidesButKeepTheirSizes) {
    Open(HUMANS, HORDE);
    UiUniteBattlePanel* left = canvas->FindIndication(0, 1, Teams::Team1)->Panel();
    UiUniteBattlePanel* right = canvas->FindIndication(0, 1, Teams::Team2)->Panel();
    ASSERT_TRUE(left && right);
    Image* leftPortrait = left->UniteImage.Get();
    Image* rightPortrait = right->UniteImage.Get();
    // Mirroring swaps minimum and maximum and turns them round. A left portrait with offsets from
    // 4 to 40 becomes -40 to -4 on the right, and its width stays 36; an anchor maximum of 0.25
    // becomes a minimum of 0.75.
    EXPECT_EQ(rightPortrait->AnchorMin.x, 1.0f - leftPortrait->AnchorMax.x);
    EXPECT_EQ(rightPortrait->OffsetMin.x, -leftPortrait->OffsetMax.x);
    EXPECT_EQ(rightPortrait->OffsetMax.x - rightPortrait->OffsetMin.x,
              leftPortrait->OffsetMax.x - leftPortrait->OffsetMin.x);
    EXPECT_EQ(right->HpText->Align, UiDrawCommand::Aligns::Right);
    EXPECT_EQ(left->HpText->Align, UiDrawCommand::Aligns::Left);
}

TEST_F(BattleScreenFixture, StatusIconsShowHeroClassAndGiant) {
    Open("Prefabs/Squads/HumanGriffinSquad", HORDE);
    UniteSquad* humans = battle->Team1.Get();
    for (const auto& member : humans->Unites) {
        UniteProperties* unit = member.Get();
        SCOPED_TRACE(unit->Name);
        // The 1 is the class icon that each unit carries. A hero or a giant adds one icon, so a
        // unit that is both needs three.
        int expected = 1 + (unit->IsHero ? 1 : 0) + (unit->IsGiant ? 1 : 0);
        EXPECT_EQ(IndicationOf(unit)->Panel()->StatusIconCount(), expected);
    }
}

TEST_F(BattleScreenFixture, TheLevelUpIconShowsOnlyOnePointBeforeTheNextLevel) {
    Open("Prefabs/Squads/HumanGriffinSquad", HORDE);
    UniteProperties* unit = battle->Team1->Unites.front().Get();
    ASSERT_NE(IndicationOf(unit), nullptr);
    // Counted before the level is changed, so that the only difference left to find is the
    // level-up icon.
    const int base = 1 + (unit->IsHero ? 1 : 0) + (unit->IsGiant ? 1 : 0);
    unit->Level = 3;
    unit->MinLevel = 2;
    unit->NextExperience = 100;  // 200 points from level 3 to 4
    // 199 is one point short of the 200 needed, 198 is two short. 299 is one short of a full
    // hundred but already past the 200, so it must not bring the icon either.
    for (auto [experience, icon] : {std::pair{199, true}, std::pair{198, false}, std::pair{299, false}}) {
        SCOPED_TRACE(experience);
        unit->Experience = experience;
        // The indication is initialised again after the experience is set, and the panel is asked
        // for anew each time rather than kept from the round before.
        IndicationOf(unit)->InitUnite(unit, false);
        ASSERT_NE(IndicationOf(unit)->Panel(), nullptr);
        EXPECT_EQ(IndicationOf(unit)->Panel()->StatusIconCount(), base + (icon ? 1 : 0));
    }
}

TEST_F(BattleScreenFixture, HpBarGrowsWithLostHitPointsAndShowsDeathAtZero) {
    Open(HUMANS, HORDE);
    UiUniteIndication* indication = canvas->FindIndication(0, 1, Teams::Team1);
    UiUniteBattlePanel* panel = indication->Panel();
    struct Case {
        int Hp;
        float Height;
        bool Death;
    };
    // The height is the lost share of 50: with 50 of 100 hit points left it is 0.5 * 50 = 25. At
    // -5 the formula alone would give 52.5, so the bar must stop at 50.
    for (const Case& c :
         {Case{100, 0.0f, false}, Case{50, 25.0f, false}, Case{0, 50.0f, true}, Case{-5, 50.0f, true}}) {
        SCOPED_TRACE(c.Hp);
        indication->SetHpText(c.Hp, 100);
        EXPECT_FLOAT_EQ(panel->HpImage->OffsetMax.y - panel->HpImage->OffsetMin.y, c.Height);
        EXPECT_EQ(panel->HpImage->Sprite == UiUniteBattlePanel::DEATH_SPRITE_PATH, c.Death);
        // Unlike the bar, the text is not limited: -5 is written as "-5 / 100".
        EXPECT_EQ(panel->HpText->Value, std::to_string(c.Hp) + " / 100");
    }
}

TEST_F(BattleScreenFixture, HitTextsShowTheirTextsForTheirTimes) {
    Open(HUMANS, HORDE);
    UiUniteIndication* indication = canvas->FindIndication(0, 0, Teams::Team2);
    // A hit or a healing of 0 shows no text, while the experience text further down appears even
    // with 0.
    indication->SetDamage(0, false);
    EXPECT_EQ(indication->ShownHitText(), "");
    indication->SetHealing(0);
    EXPECT_EQ(indication->ShownHitText(), "");

    indication->SetHealing(12);
    EXPECT_EQ(indication->ShownHitText(), "+12");
    // Just over one second, the time that healing, miss and damage texts stay.
    world.Advance(1.1);
    EXPECT_EQ(indication->ShownHitText(), "");

    // An empty text brings the default word.
    indication->SetMiss("");
    EXPECT_EQ(indication->ShownHitText(), "Dodged");
    world.Advance(1.1);
    // The second argument marks the hit as blocked, which adds the word after the number.
    indication->SetDamage(9, true);
    EXPECT_EQ(indication->ShownHitText(), "-9 Block");
    world.Advance(1.1);

    indication->SetExperiance(0);
    EXPECT_EQ(indication->ShownHitText(), "Level");
    // Two seconds would have ended any of the texts above; the 1.1 that follow bring the total to
    // 3.1, just past the three.
    world.Advance(2.0);
    EXPECT_EQ(indication->ShownHitText(), "Level");  // experience stays three seconds
    world.Advance(1.1);
    EXPECT_EQ(indication->ShownHitText(), "");
}

// The second number is neither lost nor written over the first. Counted from the two calls, "-10"
// has gone at 1.1 seconds, "-7" is there at 2.1 and has gone at 3.2.
TEST_F(BattleScreenFixture, ASecondDamageWaitsUntilTheFirstHasGone) {
    Open(HUMANS, HORDE);
    UiUniteIndication* indication = canvas->FindIndication(0, 2, Teams::Team2);
    indication->SetDamage(10, false);
    indication->SetDamage(7, false);
    EXPECT_EQ(indication->ShownHitText(), "-10");
    world.Advance(1.1);
    EXPECT_EQ(indication->ShownHitText(), "");  // the first has gone; the second has not come yet
    world.Advance(1.0);
    EXPECT_EQ(indication->ShownHitText(), "-7");
    world.Advance(1.1);
    EXPECT_EQ(indication->ShownHitText(), "");
}

TEST_F(BattleScreenFixture, TappingATargetsIndicationAttacksIt) {
    Open(HUMANS, HORDE);
    // Targets and the command buttons are only there to be checked while the battle waits for the
    // player, so tests that choose a target begin like this.
    ASSERT_TRUE(RunUntilPlayersTurn());
    EXPECT_TRUE(Shown(canvas->ButtonsPanel));
    ASSERT_FALSE(battle->CurrentAvailableTargets.empty());
    // Kept now, because the battle moves on after the choice and the acting unit's animation is
    // checked at the end.
    UniteProperties* acting = battle->CurrentUnite();
    // Frames: the acting unit and each of its targets.
    EXPECT_EQ(canvas->BorderCount(), 1 + static_cast<int>(battle->CurrentAvailableTargets.size()));

    // A unit that is no target is refused.
    UniteProperties* notTarget = nullptr;
    // One unit that cannot be a target is enough; the loop keeps the last it meets.
    for (auto* squad : {battle->Team1.Get(), battle->Team2.Get()})
        for (const auto& member : squad->Unites)
            if (!battle->CanBeTarget(member.Get())) notTarget = member.Get();
    ASSERT_NE(notTarget, nullptr);
    // The refused tap must leave the turn open, otherwise the valid tap below would have nothing
    // to choose for.
    IndicationOf(notTarget)->GetComponent<Button>()->Click();
    EXPECT_TRUE(battle->IsWaitingForPlayer());

    UniteProperties* target = battle->CurrentAvailableTargets.front();
    // No frame runs before the next checks: the choice closes the turn and hides the buttons
    // within the click itself.
    IndicationOf(target)->GetComponent<Button>()->Click();
    EXPECT_FALSE(battle->IsWaitingForPlayer());
    EXPECT_EQ(battle->CurrentTarget(), target);
    EXPECT_FALSE(Shown(canvas->ButtonsPanel));
    world.Advance(0.7);  // the attack step runs on the next frame; a close fighter strikes on arrival
    EXPECT_EQ(acting->VisualUniteController->Object().GetComponentInChildren<Animator>(true)->State(), "Attack");
}

// The same click that attacks in the test above must here leave the turn open and fill the unit
// panel.
TEST_F(BattleScreenFixture, InInformationModeATapOpensTheUnitPanelInstead) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    UniteProperties* target = battle->CurrentAvailableTargets.front();
    canvas->SetInfoOnOff(true);
    // The button carries the "off" picture while the mode is on, and the "on" picture once it is
    // off.
    EXPECT_EQ(canvas->InfoImage->Sprite, BattleCanvasController::_infoOffSprite);
    IndicationOf(target)->GetComponent<Button>()->Click();
    EXPECT_TRUE(battle->IsWaitingForPlayer());
    ASSERT_NE(canvas->UnitePanel.Get(), nullptr);
    EXPECT_TRUE(canvas->UnitePanel->Object().ActiveInHierarchy());
    EXPECT_EQ(canvas->UnitePanel->TargetUnite(), target);
    EXPECT_EQ(canvas->UnitePanel->UniteNameText->Value, target->Name);
    std::vector<std::string> sheet =
        BaseUnitePanel::UnitePropertiesPanelLines(canvas->UnitePanel->UnitePropertiesPanel1.Get());
    // The hit points are looked for in the second line, so the size is asserted before indexing.
    ASSERT_GE(sheet.size(), 2u);
    EXPECT_NE(sheet[1].find(std::to_string(target->Hp) + " / " + std::to_string(target->MaxHp)), std::string::npos);
    canvas->SetInfoOnOff(false);
    EXPECT_FALSE(canvas->UnitePanel->Object().ActiveInHierarchy());
    EXPECT_EQ(canvas->InfoImage->Sprite, BattleCanvasController::_infoOnSprite);
}

TEST_F(BattleScreenFixture, PassAndDefenceShowTheirIconsOnTheActingUnit) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    UniteProperties* first = battle->CurrentUnite();
    canvas->Defence();
    // Looked at before any frame runs, while the unit's choice is still the latest thing that
    // happened.
    EXPECT_TRUE(IndicationOf(first)->Panel()->HasBlockIcon());
    // The defence used up the first unit's turn, so the battle has to come round to the player
    // again before there is a unit to pass with.
    ASSERT_TRUE(RunUntilPlayersTurn());
    UniteProperties* second = battle->CurrentUnite();
    canvas->Pass();
    EXPECT_TRUE(IndicationOf(second)->Panel()->HasPassIcon());
}

TEST_F(BattleScreenFixture, AutomaticCombatFightsToTheResultPanelAndOkClosesTheBattle) {
    Open(HUMANS, "Prefabs/Squads/NeutralBandits");
    ASSERT_TRUE(RunUntilPlayersTurn());
    canvas->AutoBattle();
    EXPECT_EQ(canvas->AutoBattleImage->Sprite, BattleCanvasController::_autoBattleStopSprite);
    // Runs in half-second steps for at most 600 seconds of game time. A battle that never ends
    // leaves the loop with the panel hidden and fails at the assertion below.
    for (double waited = 0; waited < 600 && !Shown(canvas->OkPanel); waited += 0.5) world.Advance(0.5);
    ASSERT_TRUE(Shown(canvas->OkPanel));
    EXPECT_EQ(battle->BattleState, BattleController::BattleStates::End);
    // The expected word follows the battle's own result, because the fight is not seeded here.
    // Only the start of the text is compared, so more may follow it.
    const std::string expected = battle->LastResult().IsWin ? "Victory!" : "Fiasco!";
    EXPECT_EQ(canvas->OkText->Value.substr(0, expected.size()), expected);
    // Every dead unit shows the death picture on its bar.
    for (auto* squad : {battle->Team1.Get(), battle->Team2.Get()}) {
        for (const auto& member : squad->Unites) {
            // A unit may have no indication by the end, so the reference is checked before its
            // panel is read.
            if (member->Hp <= 0 && member->UiUniteIndication) {
                EXPECT_EQ(member->UiUniteIndication->Panel()->HpImage->Sprite, UiUniteBattlePanel::DEATH_SPRITE_PATH);
            }
        }
    }
    canvas->ResultOk();
    world.Frames(2);
    EXPECT_FALSE(Shown(canvas->OkPanel));
    // Closing switches off the canvas object itself, not just its panels, and asks the world to
    // quit.
    EXPECT_FALSE(canvas->Object().ActiveSelf());
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(BattleScreenFixture, GridButtonShowsAndHidesTheSquares) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    // Counts the squares in the scene by name. No frame runs between a press and the count, so
    // squares already on their way out are left aside; otherwise hiding would still count 12.
    auto squares = [&] {
        int shown = 0;
        world->Visit([&](SceneObject& object) {
            if (object.Name == "square1" && object.ActiveInHierarchy() && !object.IsDestroying()) ++shown;
        });
        return shown;
    };
    // The grid may be on or off at the start, so the expected numbers follow from this value. If
    // it was off, the first press shows 12 squares, one per cell, and the second leaves none.
    bool wasOn = battle->NeedsGrid;
    canvas->ActivateGrid();
    EXPECT_EQ(squares(), wasOn ? 0 : 12);
    EXPECT_EQ(canvas->GridButtonImage->Sprite,
              wasOn ? BattleCanvasController::_gridSprite : BattleCanvasController::_gridNoSprite);
    canvas->ActivateGrid();
    EXPECT_EQ(squares(), wasOn ? 12 : 0);
}

TEST_F(BattleScreenFixture, AnArcherShootsAnArrowThatFliesToItsTarget) {
    Open(HUMANS, HORDE);
    UniteProperties* archer = nullptr;
    for (const auto& member : battle->Team1->Unites)
        if (member->Name == "Archer") archer = member.Get();
    ASSERT_NE(archer, nullptr);
    UniteProperties* target = battle->Team2->Unites.front().Get();
    VisualUniteController* visual = archer->VisualUniteController.Get();
    // The target has to be set before the attack starts, as the arrow is sent towards it. Setting
    // it by hand tests the flight without a turn or a hit roll.
    visual->MageEffectTarget = &target->LastBattlePosition->Object();
    visual->Attack();
    // Just past the moment of release, so the arrow exists but has not had time to arrive.
    world.Advance(visual->MageEffectStartTime + 0.05);
    SceneObject* arrow = world->Find("Arrow");
    ASSERT_NE(arrow, nullptr);
    // The arrow aims above the target's cell, not at the ground, so the distance is measured to
    // that raised point.
    glm::vec3 aim = target->LastBattlePosition->Object().GetTransform().Position() + glm::vec3(0, Arrow::AIM_HEIGHT, 0);
    float before = glm::length(arrow->GetTransform().Position() - aim);
    world.Frames(3);
    // The arrow is looked up again before the old pointer is used, because an arrow that had
    // landed meanwhile would be gone.
    ASSERT_NE(world->Find("Arrow"), nullptr);
    EXPECT_LT(glm::length(arrow->GetTransform().Position() - aim), before);
    world.Advance(2.0);
    EXPECT_EQ(world->Find("Arrow"), nullptr);
}

TEST(BattleLaunch, RefusesMissingOrWrongTemplatesWithAMessage) {
    struct Case {
        std::string SquadA, SquadB, Scene, Message;
    };
    // The second case names a template that exists but holds a battle scene, so it must be refused
    // for its kind and not as missing. The empty scene leaves the choice of scene to the launcher.
    const Case cases[] = {
        {"Prefabs/Squads/NoSuchSquad", HORDE, "", "the squad \"Prefabs/Squads/NoSuchSquad\" cannot be made"},
        {HUMANS, "Prefabs/BattleScenes/RoadBattleScene1", "", "is not a squad template"},
        {HUMANS, HORDE, "Prefabs/BattleScenes/Nowhere",
         "the battle scene \"Prefabs/BattleScenes/Nowhere\" cannot be made"},
    };
    for (const auto& c : cases) {
        TestWorld world;
        auto opened = BattleLauncher::Open(*world, c.SquadA, c.SquadB, c.Scene);
        EXPECT_FALSE(opened) << c.SquadA;
        EXPECT_NE(opened.Error().find(c.Message), std::string::npos) << opened.Error();
    }
}

TEST_F(BattleScreenFixture, TheTargetShowsExactlyTheHitPointsItLost) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    UniteProperties* target = battle->CurrentAvailableTargets.front();
    int before = target->Hp;
    Random::Force({0, 99, 99});  // the attack hits, is not evaded, is not blocked
    IndicationOf(target)->GetComponent<Button>()->Click();
    // Goes frame by frame and stops at the first change of the hit points, while the hit text is
    // still up. The five-second limit ends the wait if the hit never comes.
    for (double waited = 0; waited < 5 && target->Hp == before; waited += 1.0 / 60) world.Frames(1);
    // Forced rolls are shared by the whole program, so any left over would reach later tests.
    Random::ClearForced();
    ASSERT_LT(target->Hp, before);
    EXPECT_EQ(IndicationOf(target)->ShownHitText(), "-" + std::to_string(before - target->Hp));
    EXPECT_EQ(IndicationOf(target)->Panel()->HpText->Value,
              std::to_string(target->Hp) + " / " + std::to_string(target->MaxHp));
    // The bar over the picture has grown with the lost share.
    float lost = 1.0f - static_cast<float>(target->Hp) / static_cast<float>(target->MaxHp);
    UiUniteBattlePanel* panel = IndicationOf(target)->Panel();
    EXPECT_FLOAT_EQ(panel->HpImage->OffsetMax.y - panel->HpImage->OffsetMin.y,
                    lost * UiUniteBattlePanel::HP_IMAGE_MAX_HEIGTH);
}

TEST_F(BattleScreenFixture, ARetreatingUnitShowsTheFlagAndTurnsItsBack) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    UniteProperties* unit = battle->CurrentUnite();
    // Taken from the cell, which gives a fixed direction to compare the figure's with after the
    // retreat.
    glm::vec3 cellForward = unit->LastBattlePosition->Object().GetTransform().Forward();
    canvas->Retreat();
    world.Frames(1);
    // The class icon and the flag make 2; a hero's own icon makes 3.
    EXPECT_EQ(IndicationOf(unit)->Panel()->StatusIconCount(), 2 + (unit->IsHero ? 1 : 0));  // class, flag
    glm::vec3 facing = unit->VisualUniteController->GetTransform().Forward();
    // For unit vectors a dot product of -1 means exactly opposite, and -0.9 allows about 26
    // degrees off that.
    EXPECT_LT(glm::dot(facing, cellForward), -0.9f);
}

TEST_F(BattleScreenFixture, TappingAFigureInTheSceneChoosesItsUnit) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    UniteProperties* target = battle->CurrentAvailableTargets.back();
    Camera* camera = world->MainCamera();
    ASSERT_NE(camera, nullptr);
    // A point 1.2 above the figure's origin, so that the tap meets the body and not the ground at
    // its feet.
    glm::vec3 chest = target->VisualUniteController->GetTransform().Position() + glm::vec3(0, 1.2f, 0);
    glm::vec3 screen = camera->WorldToScreen(chest);
    // A point behind the camera would still give screen coordinates, but meaningless ones.
    ASSERT_GT(screen.z, 0.0f);
    world->Input().MousePosition = glm::vec2(screen.x, screen.y);
    world->Input().MousePressed = true;
    world.Frames(1);
    // The press is held for one frame only; left set, it would count as another tap in the next
    // frame.
    world->Input().MousePressed = false;
    EXPECT_FALSE(battle->IsWaitingForPlayer());
    EXPECT_EQ(battle->CurrentTarget(), target);
}

TEST_F(BattleScreenFixture, ATapPicksTheUnitWhoseFigureIsUnderThePointerAndSaysWhenItIsOutOfReach) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    Text* message = canvas->MessageText.Get();
    ASSERT_NE(message, nullptr);
    Camera* camera = world->MainCamera();
    ASSERT_NE(camera, nullptr);
    // A tap at the head of a unit's figure, the part a figure in the next position nearer the
    // camera leaves in sight.
    auto tap = [&](UniteProperties& unit) {
        // An ASSERT inside this lambda leaves only the lambda, not the test; the checks after the
        // call then fail in their turn.
        Collider* body = unit.VisualUniteController->Object().GetComponentInChildren<Collider>();
        ASSERT_NE(body, nullptr);
        Bounds box = body->WorldBounds();
        // The middle of the collider's box seen from above, 0.2 below its top, so the point lies
        // inside the box and not on its edge.
        glm::vec3 head{(box.Min.x + box.Max.x) / 2.0f, box.Max.y - 0.2f, (box.Min.z + box.Max.z) / 2.0f};
        glm::vec3 screen = camera->WorldToScreen(head);
        ASSERT_GT(screen.z, 0.0f);
        world->Input().MousePosition = glm::vec2(screen.x, screen.y);
        world->Input().MousePressed = true;
        world.Frames(1);
        world->Input().MousePressed = false;
    };
    int outOfReach = 0;
    for (auto* squad : {battle->Team1.Get(), battle->Team2.Get()}) {
        for (const auto& member : squad->Unites) {
            UniteProperties* unit = member.Get();
            // Dead units, units without a figure and valid targets are left out. Each refused tap
            // keeps the player's turn open, which is why the loop can try one unit after another
            // within the same turn.
            if (!unit || !unit->IsAlive(false) || !unit->VisualUniteController || battle->CanBeTarget(unit)) continue;
            SCOPED_TRACE(unit->Object().Name);
            tap(*unit);
            EXPECT_TRUE(battle->IsWaitingForPlayer()) << "a unit out of reach is not attacked";
            EXPECT_EQ(battle->CurrentTarget(), nullptr);
            // The text's parent is the part that is shown and hidden, so visibility is read there.
            EXPECT_TRUE(message->Object().Parent()->ActiveInHierarchy());
            EXPECT_EQ(message->Value, battle_texts::Format(battle_texts::Get(BattleCanvasController::OUT_OF_REACH_KEY),
                                                           battle_texts::Get(unit->Name)))
                << "the message names the unit tapped, not one beside or in front of it";
            ++outOfReach;
        }
    }
    EXPECT_GT(outOfReach, 0) << "the test needs units out of reach";

    // A back-line target stands behind a front-line unit: the tap on its figure chooses it.
    UniteProperties* target = nullptr;
    // Takes the highest line among the targets, and the first of those on the same line. When only
    // the front line can be reached, that is a front-line unit.
    for (UniteProperties* candidate : battle->CurrentAvailableTargets)
        if (!target || candidate->Line > target->Line) target = candidate;
    ASSERT_NE(target, nullptr);
    tap(*target);
    EXPECT_FALSE(battle->IsWaitingForPlayer());
    EXPECT_EQ(battle->CurrentTarget(), target);
    EXPECT_FALSE(message->Object().Parent()->ActiveInHierarchy()) << "the notice goes with the choice";
}

TEST_F(BattleScreenFixture, LootIsShownAfterTheResultAndItsOkClosesTheBattle) {
    Open(HUMANS, HORDE);
    std::vector<Ref<ItemInventory>> loot;
    for (const char* name : {"Sword", "Bow"}) {
        SceneObject* object = world->CreateObject(name);
        auto* item = object->AddComponent<ItemInventory>();
        item->Name = name;
        loot.emplace_back(item);
    }
    // The result is handed over directly, so the panels are tested without a battle that has to
    // drop these items.
    canvas->ShowResult("Victory!", true, loot);
    EXPECT_TRUE(Shown(canvas->OkPanel));
    EXPECT_FALSE(Shown(canvas->LootPanel));
    // With loot to show, this OK leads on to the loot panel; the battle is left only by the second
    // one.
    canvas->ResultOk();
    EXPECT_FALSE(Shown(canvas->OkPanel));
    ASSERT_TRUE(Shown(canvas->LootPanel));
    EXPECT_EQ(canvas->LootText->Value, "Sword, Bow");
    ASSERT_NE(canvas->LootList.Get(), nullptr);
    std::vector<ItemInventory*> shown;
    // Cells without an icon are skipped, so empty places in the list do not disturb the comparison
    // of the order.
    for (CellInventory* cell : canvas->LootPanel->GetComponentsInChildren<CellInventory>(true))
        if (UiItemInventory* icon = cell->Icon()) shown.push_back(icon->ItemInventory.Get());
    EXPECT_EQ(shown, (std::vector<ItemInventory*>{loot[0].Get(), loot[1].Get()})) << "an icon per item, in order";
    canvas->LootOk();
    EXPECT_FALSE(Shown(canvas->LootPanel));
}

TEST_F(BattleScreenFixture, ALevelUpShowsTheLevelTextAndItsColumn) {
    Open(HUMANS, HORDE);
    UniteProperties* unit = battle->Team1->Unites.front().Get();
    BattleView* view = world->FindFirst<BattleView>(true);
    ASSERT_NE(view, nullptr);
    // Goes through the view, as the battle does, because the column in the scene is the view's
    // part and the text is the indication's.
    view->HitText(*unit, BattlePresenter::HitTexts::LevelUp, 0);
    EXPECT_EQ(IndicationOf(unit)->ShownHitText(), "Level");
    EXPECT_NE(world->Find("NewLvlEffect2"), nullptr);
    // Just past the effect's time, when the column must have been removed again.
    world.Advance(BattleView::LEVEL_UP_EFFECT_TIME + 0.1);
    EXPECT_EQ(world->Find("NewLvlEffect2"), nullptr);
}

TEST_F(BattleScreenFixture, KeysStandForTheCommandButtons) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    UniteProperties* first = battle->CurrentUnite();
    // The keys stay pressed until the list is cleared, so each key is given exactly one frame.
    world->Input().KeysPressed = {"D"};
    world.Frames(1);
    world->Input().KeysPressed.clear();
    EXPECT_TRUE(IndicationOf(first)->Panel()->HasBlockIcon());
    EXPECT_EQ(first->BattleUniteState, UniteProperties::BattleUniteStates::Defense);
    // Sent without waiting for another turn of the player: the information key is not tied to one.
    world->Input().KeysPressed = {"I"};
    world.Frames(1);
    world->Input().KeysPressed.clear();
    EXPECT_TRUE(canvas->GetInfoState());
}

TEST(BattleViewAttachment, AWorldWithoutAScreenNeverShowsItsBattles) {
    TestWorld world;  // headless: no screen
    SceneObject* holder = world->CreateObject("BattleController");
    auto* battle = holder->AddComponent<BattleController>();
    auto screen = world->Instantiate(BattleLauncher::BATTLE_SCREEN_PATH, nullptr);
    ASSERT_TRUE(screen) << screen.Error();
    // Gives the screen the frames in which it could attach itself, so the null presenter below is
    // a decision and not just a matter of time.
    world.Frames(2);
    EXPECT_EQ(battle->Presenter(), nullptr);
    // Attached on purpose (as the launcher does), it shows the battle.
    BattleView* view = (*screen)->GetComponentInChildren<BattleView>(true);
    view->Attach(battle);
    EXPECT_EQ(battle->Presenter(), view);
    world->Destroy(*screen);
    // The view lets go while it is being destroyed, so a frame has to pass before the presenter is
    // read.
    world.Frames(1);
    EXPECT_EQ(battle->Presenter(), nullptr);  // a destroyed view lets go of the battle
}

TEST_F(BattleScreenFixture, InInformationModeATapOnAFigureOpensItsSheet) {
    Open(HUMANS, HORDE);
    ASSERT_TRUE(RunUntilPlayersTurn());
    canvas->SetInfoOnOff(true);
    // The figure is tapped in the scene here, not its indication, so the information mode has to
    // be respected on this way in as well.
    UniteProperties* target = battle->CurrentAvailableTargets.back();  // nearest the camera, unhidden
    glm::vec3 chest = target->VisualUniteController->GetTransform().Position() + glm::vec3(0, 1.2f, 0);
    glm::vec3 screen = world->MainCamera()->WorldToScreen(chest);
    world->Input().MousePosition = glm::vec2(screen.x, screen.y);
    world->Input().MousePressed = true;
    world.Frames(1);
    world->Input().MousePressed = false;
    // The tap opens the sheet but must not count as an attack.
    EXPECT_TRUE(battle->IsWaitingForPlayer());
    ASSERT_NE(canvas->UnitePanel.Get(), nullptr);
    EXPECT_TRUE(canvas->UnitePanel->Object().ActiveInHierarchy());
    EXPECT_EQ(canvas->UnitePanel->UniteNameText->Value, target->Name);
}

TEST_F(BattleScreenFixture, HitTextsAndTheStepForwardNoticeLeaveTheHitPointsInSight) {
    Open(HUMANS, HORDE);
    BattleView* view = world->FindFirst<BattleView>(true);
    ASSERT_NE(view, nullptr);
    UniteProperties* left = battle->Team1->Unites.front().Get();
    UniteProperties* right = battle->Team2->Unites.front().Get();
    struct Case {
        UniteProperties* Unit;
        BattlePresenter::HitTexts Kind;
        int Value;
        std::string Shown;
    };
    // Covers both sides, since the panels on the right are mirrored, and the notice, whose text is
    // much longer than a number.
    for (const Case& c : {Case{left, BattlePresenter::HitTexts::Damage, 6, "-6"},
                          Case{right, BattlePresenter::HitTexts::Healing, 35, "+35"},
                          Case{right, BattlePresenter::HitTexts::StepsForward, 0, "Steps forward"}}) {
        UiUniteIndication* indication = IndicationOf(c.Unit);
        ASSERT_NE(indication, nullptr);
        view->HitText(*c.Unit, c.Kind, c.Value);
        EXPECT_EQ(indication->ShownHitText(), c.Shown);
        UiUniteBattlePanel* panel = indication->Panel();
        UiRect plate = panel->UniteDamageImage->ScreenRect();
        UiRect hp = panel->HpText->ScreenRect();
        // Two rectangles are apart when one ends before the other begins, across or down. Touching
        // edges count as apart: a plate from 0 to 40 leaves a text that starts at 40 in sight.
        bool apart = plate.X + plate.Width <= hp.X || hp.X + hp.Width <= plate.X || plate.Y + plate.Height <= hp.Y ||
                     hp.Y + hp.Height <= plate.Y;
        EXPECT_TRUE(apart) << c.Shown << ": the plate covers \"" << panel->HpText->Value << "\"";
        // Longer than the three seconds of the longest text. The last two cases use the same unit,
        // and a text still showing would hold back or hide the next.
        world.Advance(3.5);
    }
}
