/*
 * Checks how bonus effects carried by a hero, its worn items, its skills or a single unit turn
 * into the numbers units play with, using small scenes built from text. A test loads a scene, puts
 * effects, items or skills under the hero, triggers a recomputation directly or through an action
 * such as taking an item off, then compares the values on the leader and soldiers. The bonus sums
 * live on the units, while the stroke allowance lives on the hero's map component. Putting an
 * effect object into the scene is not a recomputation, so tests that add one by hand follow it
 * with a call that sums again.
 */
#include "items/ItemScenes.h"
#include "map/MapEventRecorder.h"
#include "map/MapTestWorld.h"
#include "units/BonusEffectScenes.h"

#include "items/AvailableEffectsLevelOfHero.h"
#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using bonus_effect_scenes::Effect;

namespace {
// The effects are children of the item's own object, so they travel with the item when it is
// instantiated, worn or destroyed. The name serves both as object name and as item name.
std::string Item(const std::string& name, const std::string& type, const std::string& effects) {
    return "<Template><Object name=\"" + name + "\"><ItemInventory Name=\"" + name + "\" ItemType=\"" + type + "\"/>" +
           effects + "</Object></Template>";
}

// Here the effect component sits on the root object itself, not on a child as with Effect, and it
// carries the Priority that the computer's choice of a skill depends on.
std::string Skill(const std::string& type, int value, int priority) {
    return "<Template><Object name=\"skill\"><BonusEffect Name=\"" + type + " skill\" BonusEffectType=\"" + type +
           "\" BonusEffectTimeType=\"AllTime\" BonusEffectTargetType=\"ForAllUnites\" EffectValue=\"" +
           std::to_string(value) + "\" Priority=\"" + std::to_string(priority) + "\"/></Object></Template>";
}

// Starts from the shared item templates and adds those needed here. The keys are the paths that
// Give and the skill lists use.
std::map<std::string, std::string> Templates() {
    std::map<std::string, std::string> templates = item_scenes::ItemTemplates();
    templates["items/HeroRing"] = Item("HeroRing", "Artifact", Effect("Accuracy", 10, "OnlyForHero"));
    templates["items/SquadFlag"] = Item("SquadFlag", "Flag", Effect("Attack", 20, "ForAllUnites"));
    // Two effects with different targets in one item: the hero gets Speed and Initiative, a
    // soldier just the Initiative.
    templates["items/FastBoots"] =
        Item("FastBoots", "Boots", Effect("Speed", 50, "OnlyForHero") + Effect("Initiative", 5, "ForAllUnites"));
    const char* types[] = {"Attack", "Defence", "Accuracy", "Evasiveness", "Initiative", "Experience", "Heal", "Speed"};
    // Values run from 10 for S0 to 17 for S7, so a value tells which skill it is: EffectValue
    // equals 10 plus the index. The offer order test relies on this.
    for (int i = 0; i < 8; ++i) templates["skills/S" + std::to_string(i)] = Skill(types[i], 10 + i, 100);
    // One skill of priority 100 against two of 150: the tie at the top is what makes the draw
    // between HighA and HighB observable. Low stands first, so picking the first in the list would
    // be noticed.
    templates["skills/Low"] = Skill("Attack", 5, 100);
    templates["skills/HighA"] = Skill("Defence", 5, 150);
    templates["skills/HighB"] = Skill("Accuracy", 5, 150);
    return templates;
}

// Every value a recomputation writes, to compare a unit before and after as a whole.
struct Bonuses {
    // The order of the fields matters, because the tests fill this struct by position. A new field
    // must be added in the same place in Of, None and the expected rows.
    int Attack, Defence, Accuracy, Evasiveness, Initiative, Experience, Heal, MaxCountUnites;
    float MaxStrokeRange;
    bool operator==(const Bonuses&) const = default;
};

// Lets a failed comparison print named values instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Bonuses& b) {
    return out << "attack " << b.Attack << ", defence " << b.Defence << ", accuracy " << b.Accuracy << ", evasion "
               << b.Evasiveness << ", initiative " << b.Initiative << ", experience " << b.Experience << ", heal "
               << b.Heal << ", positions " << b.MaxCountUnites << ", allowance " << b.MaxStrokeRange;
}

// The human player's hero "hero" (a map hero with a bag and a squad of its hero unit), a soldier
// added to its squad on demand, and the computer player's hero "enemyHero".
class HeroEffects : public ::testing::Test {
protected:
    // The short advance lets the loaded scene run before a test reads it. Tests with a table of
    // cases call this once per case, so that effects from the previous case are gone.
    void Load(const std::string& extra = "") {
        ASSERT_TRUE(world->LoadSceneFromText(item_scenes::HeroScene(extra)));
        world.Advance(0.2);
    }
    SceneObject& HeroObject() { return *world->Find("hero", true); }
    DrawPath* Hero() { return HeroObject().GetComponent<DrawPath>(); }
    Inventory* Bag() { return HeroObject().GetComponent<Inventory>(); }
    UniteSquad* Squad() { return world->Find("hero-squad", true)->GetComponent<UniteSquad>(); }
    UniteProperties* Leader() { return world->Find("hero-leader", true)->GetComponent<UniteProperties>(); }
    MainController* Main() { return world->FindFirst<MainController>(true); }
    // The unit is created under the squad's object, and Init is then needed for the squad to take
    // it in. That Init also recomputes, so effects carried before this call are already summed
    // when it returns.
    UniteProperties* AddSoldier(const std::string& name = "soldier", int position = 0) {
        auto made = world->InstantiateText("<Object name=\"" + name + "\"><UniteProperties Line=\"1\" Position=\"" +
                                               std::to_string(position) + "\"/></Object>",
                                           &Squad()->Object());
        EXPECT_TRUE(made) << made.Error();
        Squad()->Init();
        return (*made)->GetComponent<UniteProperties>();
    }
    // An effect object (or several) carried by the hero outside any item.
    void Carry(const std::string& effects, SceneObject* into = nullptr) {
        // Without a target the wrapper object goes directly under the hero, which makes its
        // effects count as the hero's own. Nothing is recomputed here; the caller has to do that.
        auto made =
            world->InstantiateText("<Object name=\"carried\">" + effects + "</Object>", into ? into : &HeroObject());
        ASSERT_TRUE(made) << made.Error();
    }
    // Creates the item under the hero and lists it in the bag, but does not wear it. A test that
    // wants its effects must pass the result to EquipItem.
    ItemInventory* Give(const std::string& path) {
        auto created = world->Instantiate(path, &HeroObject());
        EXPECT_TRUE(created) << created.Error();
        ItemInventory* item = (*created)->GetComponent<ItemInventory>();
        Bag()->Items.emplace_back(item);
        return item;
    }
    // The allowance is read from the hero whichever unit is passed, so a soldier's result also
    // shows the hero's stroke range.
    Bonuses Of(UniteProperties* unit) {
        return {unit->AttackBonusEffectValue,
                unit->DefenceBonusEffectValue,
                unit->AccuracyBonusEffectValue,
                unit->EvasivenessBonusEffectValue,
                unit->InitiativeBonusEffectValue,
                unit->ExperienceBonusEffectValue,
                unit->HealByDayBonusEffectValue,
                unit->MaxCountUnites,
                Hero()->MaxStrokeRange};
    }
    // The state without effects: zero sums, one position and the base allowance of 50. These last
    // two are why an untouched unit does not compare as all zeros.
    static Bonuses None() { return {0, 0, 0, 0, 0, 0, 0, 1, 50.0f}; }

    // Members are destroyed in reverse order of declaration, so this has to stay above the world.
    MapEventRecorder recorder;  // outlives the world it is attached to
    MapTestWorld world{Templates()};
};
}  // namespace

// Comparing the whole struct also proves that an effect leaves the other values alone. Speed 20
// gives 50 + 20 per cent of 50 = 60, while the remaining types that show up here add their plain
// value, negative ones included.
TEST_F(HeroEffects, EachEffectTypeRaisesItsOwnValue) {
    struct Case {
        const char* Type;
        int Value;
        Bonuses Expected;
    } cases[] = {
        {"Attack", 10, {10, 0, 0, 0, 0, 0, 0, 1, 50.0f}},
        {"Defence", 7, {0, 7, 0, 0, 0, 0, 0, 1, 50.0f}},
        {"Speed", 20, {0, 0, 0, 0, 0, 0, 0, 1, 60.0f}},  // per cent of the base allowance
        {"Evasiveness", 4, {0, 0, 0, 4, 0, 0, 0, 1, 50.0f}},
        {"Accuracy", -6, {0, 0, -6, 0, 0, 0, 0, 1, 50.0f}},
        {"Initiative", 9, {0, 0, 0, 0, 9, 0, 0, 1, 50.0f}},
        {"Heal", 15, {0, 0, 0, 0, 0, 0, 15, 1, 50.0f}},
        {"Experience", 25, {0, 0, 0, 0, 0, 25, 0, 1, 50.0f}},
        {"Commander", 1, {0, 0, 0, 0, 0, 0, 0, 2, 50.0f}},
        {"Resurrection", 30, None()},  // acts only when a potion is drunk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        Load();
        // Guards against an effect left over from the previous case, which would otherwise spoil
        // the expected sums.
        ASSERT_EQ(Of(Leader()), None());
        Carry(Effect(c.Type, c.Value, "OnlyForHero"));
        Leader()->InitBonusEffects(false);
        EXPECT_EQ(Of(Leader()), c.Expected);
        EXPECT_EQ(Leader()->Hp, 100) << "no healing outside the day change";
    }
}

// Damage 20 at level 3 is 24 before any effect, and Attack 10 brings it to 26.
TEST_F(HeroEffects, AnAttackEffectRaisesTheLevelledDamage) {
    Load();
    auto made = world->InstantiateText("<Object name=\"sword\"><Attack Damage=\"20\"/></Object>", &Leader()->Object());
    ASSERT_TRUE(made);
    Leader()->Level = 3;
    Leader()->InitAttacks();
    EXPECT_EQ(Leader()->GetAttack(), 24);
    Carry(Effect("Attack", 10, "OnlyForHero"));
    // InitAttacks is not called again: the squad's Init alone has to sum the new effect and bring
    // the attack up to date.
    Squad()->Init();
    EXPECT_EQ(Leader()->GetAttack(), 26);
}

// Each source uses a different effect type, so a wrong number points to the source that leaked or
// was lost.
TEST_F(HeroEffects, SoldiersTakeOnlyTheSquadWideEffectsOfWornItemsAndCarriedSkills) {
    Load();
    UniteProperties* soldier = AddSoldier();
    ASSERT_TRUE(Bag()->EquipItem(Give("items/HeroRing")));   // Accuracy 10, OnlyForHero
    ASSERT_TRUE(Bag()->EquipItem(Give("items/SquadFlag")));  // Attack 20, ForAllUnites
    Carry(Effect("Defence", 5, "OnlyForHero") + Effect("Initiative", 7, "ForAllUnites") +
          Effect("Evasiveness", 9, "ForOneUnite", "AllTime", "stray"));  // a one-unit effect outside any unit
    // This one goes inside the soldier, which is what makes a ForOneUnite effect count for it.
    // Being OneDay, it must also land in the soldier's list for the next day change.
    Carry(Effect("Experience", 3, "ForOneUnite", "OneDay"), &soldier->Object());
    Squad()->InitBonusEffects();

    EXPECT_EQ(Of(Leader()), (Bonuses{20, 5, 10, 0, 7, 0, 0, 1, 50.0f})) << "the hero takes both, not the strays";
    EXPECT_EQ(Of(soldier), (Bonuses{20, 0, 0, 0, 7, 3, 0, 1, 50.0f})) << "the soldier: flag, banner skill, its own";
    ASSERT_EQ(soldier->BonusEffectsToDestroyNextDay.size(), 1u);
    Squad()->InitBonusEffects();
    EXPECT_EQ(soldier->BonusEffectsToDestroyNextDay.size(), 1u) << "listed once however often it is summed";
    EXPECT_TRUE(Leader()->BonusEffectsToDestroyNextDay.empty());

    // No recomputation is asked for here, so removing the item has to trigger it. The ring stays
    // on, which is why Accuracy keeps its 10.
    Bag()->RemoveItemFromEquiped(Bag()->Flag.Get());
    EXPECT_EQ(soldier->AttackBonusEffectValue, 0) << "taking the flag off recomputes the squad";
    EXPECT_EQ(Leader()->AttackBonusEffectValue, 0);
    EXPECT_EQ(Leader()->AccuracyBonusEffectValue, 10);
}

// Of the effects present, Commander fails by type, Attack by lasting one day, Initiative by its
// target, and the ring's Accuracy because it comes from a worn item. That leaves the one named
// "personal".
TEST_F(HeroEffects, HeroPersonalSkillsAreThePermanentOnlyForHeroOnesButCommand) {
    Load();
    UniteProperties* soldier = AddSoldier();
    Carry(Effect("Defence", 5, "OnlyForHero", "AllTime", "personal") + Effect("Commander", 1, "OnlyForHero") +
          Effect("Attack", 5, "OnlyForHero", "OneDay") + Effect("Initiative", 7, "ForAllUnites"));
    ASSERT_TRUE(Bag()->EquipItem(Give("items/HeroRing")));
    std::vector<BonusEffect*> personal = Leader()->GetHeroBonusEffects();
    ASSERT_EQ(personal.size(), 1u);
    EXPECT_EQ(personal[0]->Object().Name, "personal");
    EXPECT_TRUE(soldier->GetHeroBonusEffects().empty());
}

// A hero has one position, plus one per Commander effect, capped at six: two effects give 3, while
// six would give 7 and are cut to 6.
TEST_F(HeroEffects, CommandRaisesTheHerosPositionsUpToSix) {
    const struct {
        int Commanders;
        int Positions;
    } cases[] = {{0, 1}, {2, 3}, {6, 6}, {7, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Commanders);
        Load();
        std::string effects;
        for (int i = 0; i < c.Commanders; ++i) effects += Effect("Commander", 1, "OnlyForHero");
        // The banner has its own name so that it can be found and destroyed later, apart from the
        // others. Its squad-wide target must count for the hero but not for the soldier.
        Carry(effects + Effect("Commander", 1, "ForAllUnites", "AllTime", "banner"));
        UniteProperties* soldier = AddSoldier();
        // With two Commander effects the banner makes 4; with six the cap already holds, so it
        // changes nothing.
        int withBanner = std::min(c.Positions + 1, UniteProperties::MAX_COUNT_UNITES);
        EXPECT_EQ(Squad()->GetMaxCountUnites(), withBanner);
        EXPECT_EQ(soldier->MaxCountUnites, 1) << "only a hero commands";
        // The field keeps its base of 1 while the getter answers 0 for a unit that is not a hero,
        // so the two are not interchangeable.
        EXPECT_EQ(soldier->GetMaxCountUnites(), 0);
        // One frame passes so that the destruction takes effect. The test itself asks for no
        // recomputation, yet the count must already be without the banner.
        world->Destroy(world->Find("banner", true));
        world.Frames(1);
        EXPECT_EQ(Squad()->GetMaxCountUnites(), c.Positions);
    }
}

// Starting from the current allowance instead of the base would compound: 150, then 225, then
// 337.5. Three rounds in a row would show that.
TEST_F(HeroEffects, SpeedIsTakenFromTheBaseAllowanceOnEveryRecomputation) {
    Load();
    Hero()->DefaultMaxStrokeRange = 100.0f;
    ASSERT_TRUE(Bag()->EquipItem(Give("items/FastBoots")));  // Speed 50 for the hero
    for (int i = 0; i < 3; ++i) {
        // The last round passes true, the day change variant, which must give the same allowance.
        Leader()->InitBonusEffects(i == 2);
        EXPECT_FLOAT_EQ(Hero()->MaxStrokeRange, 150.0f) << "recomputation " << i;
    }
    UniteProperties* soldier = AddSoldier();
    soldier->InitBonusEffects(false);
    EXPECT_FLOAT_EQ(Hero()->MaxStrokeRange, 150.0f) << "a soldier's recomputation leaves the allowance alone";
    EXPECT_EQ(soldier->InitiativeBonusEffectValue, 5);
    Main()->NextDay();
    world.Advance(0.2);
    EXPECT_FLOAT_EQ(Hero()->MaxStrokeRange, 150.0f);
    EXPECT_FLOAT_EQ(Hero()->CurrentStrokeRange, 150.0f) << "the new day fills the raised allowance";
    Bag()->RemoveItemFromEquiped(Bag()->Boots.Get());
    EXPECT_FLOAT_EQ(Hero()->MaxStrokeRange, 100.0f);
}

// Heal effects are summed one after another, and each heals by the total so far: with two of 10, a
// unit at 50 gets 10, then 20, ending at 80. A share below one point still heals one: 10 per cent
// of 5 is 0.5, yet 3 becomes 4.
TEST_F(HeroEffects, DailyHealingTakesTheRunningTotalOfEachHealEffect) {
    const struct {
        int MaxHp, Hp;
        std::vector<int> Heals;
        int HpAfter;
    } cases[] = {
        {100, 50, {10}, 60},      {100, 99, {10}, 100}, {100, 100, {10}, 100},
        {5, 3, {10}, 4},          {5, 4, {10}, 5},      {100, 50, {10, 10}, 80},  // 10 per cent, then 20 per cent
        {100, 95, {10, 10}, 100},                                                 // each capped at the missing points
        {100, 0, {10}, 0},                                                        // the dead are not raised
        {100, 50, {}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Hp) + "/" + std::to_string(c.MaxHp) + " with " + std::to_string(c.Heals.size()) +
                     " heal effects");
        Load();
        std::string effects;
        for (int heal : c.Heals) effects += Effect("Heal", heal, "OnlyForHero");
        if (!effects.empty()) Carry(effects);
        Leader()->MaxHp = c.MaxHp;
        Leader()->Hp = c.Hp;
        // This call already sums the Heal effects once. The next one must start again from zero,
        // or a single effect of 10 would heal 20 instead of 10.
        Leader()->InitBonusEffects(false);
        EXPECT_EQ(Leader()->Hp, c.Hp) << "no healing without the day change";
        Leader()->InitBonusEffects(true);
        EXPECT_EQ(Leader()->Hp, c.HpAfter);
    }
}

TEST_F(HeroEffects, AOneDayPotionActsUntilTheNextDayChange) {
    Load();
    UniteProperties* soldier = AddSoldier();
    ItemInventory* potion = Give("items/Strength");  // Attack 20, OneDay, ForOneUnite
    BonusEffect* effect = potion->ActiveBonusEffects().at(0);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. It is
    // taken before the potion is drunk, as the effect is what lives on in the unit.
    Ref<SceneObject> effectObject = &effect->Object();
    ASSERT_TRUE(Bag()->UsePotion(potion, soldier));
    world.Advance(0.2);
    EXPECT_EQ(soldier->AttackBonusEffectValue, 20);
    EXPECT_EQ(Leader()->AttackBonusEffectValue, 0) << "it acts on the one unit";
    Squad()->Init();
    EXPECT_EQ(soldier->AttackBonusEffectValue, 20) << "it lasts through recomputations";

    Main()->NextDay();
    world.Advance(0.2);
    EXPECT_FALSE(effectObject) << "the day change destroyed it";
    EXPECT_EQ(soldier->AttackBonusEffectValue, 0);
    EXPECT_TRUE(soldier->BonusEffectsToDestroyNextDay.empty());
    EXPECT_NE(world->Find("soldier", true), nullptr) << "the unit stays";
}

// Follows healing through three day changes, for a hero's squad and for a garrison of another
// player, together with the messages the human player gets.
TEST_F(HeroEffects, TheDayChangeHealsHeroSquadsAndCastleGarrisonsOncePerDay) {
    // A castle with a store carrying a squad-wide Heal effect and a garrison of one wounded guard.
    std::string castle = map_scenes::Castle("castle", "40 0 40", "Name=\"Stonegate\"");
    // Inserting before the last closing tag puts the store, the effect and the garrison inside the
    // castle's own object.
    castle.insert(castle.rfind("</Object>"),
                  "<Inventory/>" + Effect("Heal", 10, "ForAllUnites") +
                      "<Object name=\"garrison\"><UniteSquad/><Object name=\"guard\"><UniteProperties "
                      "Hp=\"50\"/></Object></Object>");
    Load(castle);
    UniteProperties* guard = world->Find("guard", true)->GetComponent<UniteProperties>();

    UniteProperties* soldier = AddSoldier();
    Carry(Effect("Heal", 10, "ForAllUnites"));
    soldier->Hp = 50;
    // With the leader at full health, the 10 points in the squad's message can come from the
    // soldier alone.
    Leader()->Hp = 100;
    Squad()->InitBonusEffects();
    ASSERT_EQ(soldier->Hp, 50);

    Main()->SetPresenter(&recorder);
    Main()->NextDay();
    EXPECT_EQ(soldier->Hp, 50) << "the healing comes a moment after the day change";
    world.Advance(0.2);
    EXPECT_EQ(soldier->Hp, 60);
    EXPECT_EQ(Leader()->Hp, 100);
    EXPECT_EQ(guard->Hp, 60) << "castle garrisons heal too";
    EXPECT_EQ(recorder.Count("UserLine The squad of " + Leader()->Name + " recovered 10 hit points overnight"), 1);
    EXPECT_TRUE(recorder.Starting("UserLine The garrison of").empty())
        << "another player's garrison is not the human player's news";
    bool logged = false;
    // The start and the end of the debug line are matched, so whatever stands between them may
    // change freely.
    for (const std::string& event : recorder.Events())
        logged =
            logged || (event.starts_with("DebugLine ") && event.ends_with("day healing: garrison of Stonegate +10 hp"));
    EXPECT_TRUE(logged);
    recorder.Clear();
    world.Advance(2.0);
    EXPECT_EQ(soldier->Hp, 60) << "once per day change";
    Main()->NextDay();
    world.Advance(0.2);
    EXPECT_EQ(soldier->Hp, 70);
    EXPECT_EQ(guard->Hp, 70);
    soldier->Hp = 100;
    // Clearing here limits the checks below to the third day. The guard goes into it at 70 and
    // still has points to regain, so the absence of garrison news is a real check.
    recorder.Clear();
    Main()->NextDay();
    world.Advance(0.2);
    EXPECT_EQ(soldier->Hp, 100);
    EXPECT_TRUE(recorder.Starting("UserLine The squad of").empty()) << "a squad at full health has no news";
    EXPECT_EQ(recorder.Starting("UserLine The garrison of").size(), 0u);
    Main()->SetPresenter(nullptr);
}

// Worn items are summed before carried effects, with the ring ahead of the flag. The sum stops at
// the lost flag, so the ring counts and the carried Defence does not.
TEST_F(HeroEffects, AMissingWornItemIsReportedAndTheBonusesBeforeItStand) {
    Load();
    ASSERT_TRUE(Bag()->EquipItem(Give("items/HeroRing")));  // Accuracy 10
    ItemInventory* flag = Give("items/SquadFlag");
    ASSERT_TRUE(Bag()->EquipItem(flag));
    Carry(Effect("Defence", 5, "OnlyForHero"));
    world->Destroy(&flag->Object());
    world.Frames(1);
    LogRecorder log;
    // A value no effect here could give, so reading 0 afterwards proves that the sums are reset
    // before the items are gone through.
    Leader()->AttackBonusEffectValue = 99;
    Leader()->InitBonusEffects(false);
    EXPECT_TRUE(log.Contains("bonus effects of unit \"hero-leader\" stopped at a worn item that is gone"));
    EXPECT_EQ(Leader()->AccuracyBonusEffectValue, 10) << "summed before the missing item";
    EXPECT_EQ(Leader()->AttackBonusEffectValue, 0) << "reset all the same";
    EXPECT_EQ(Leader()->DefenceBonusEffectValue, 0) << "the rest is not reached";
}

namespace {
// A hero's skill list on the human player's hero: the eight S skills unless others are given.
std::string SkillList(const std::string& prefabs, const std::string& checked = "") {
    // Paths are separated by semicolons, and their order gives the index by which skills are
    // learned and flagged. With no flags given the attribute is left out, so the list starts with
    // none learned.
    return "<AvailableEffectsLevelOfHero BonusEffectsPrefabs=\"" + prefabs + "\"" +
           (checked.empty() ? "" : " CheckedEffects=\"" + checked + "\"") + "/>";
}
const char* EIGHT_SKILLS = "skills/S0;skills/S1;skills/S2;skills/S3;skills/S4;skills/S5;skills/S6;skills/S7";

class HeroSkills : public HeroEffects {
protected:
    // Puts the list next to the first bag in the scene text, which belongs to the human player's
    // hero; 12 is the length of the replaced tag. The component is then looked up through the
    // squad, the same way the tests for the computer's hero do it.
    AvailableEffectsLevelOfHero* LoadSkills(const std::string& list) {
        std::string scene = item_scenes::HeroScene("");
        scene.replace(scene.find("<Inventory/>"), 12, "<Inventory/>" + list);
        EXPECT_TRUE(world->LoadSceneFromText(scene));
        world.Advance(0.2);
        return AvailableEffectsLevelOfHero::Of(*Squad());
    }
};
}  // namespace

// Points are the level minus one minus the learned skills: at level 3 with one learned, 3 - 1 - 1
// = 1. The offer is two skills per level above one, at least two and at most the whole list, so
// level 4 offers six. Learned skills stay in the offer.
TEST_F(HeroSkills, PointsAreLevelsAboveOneLessTheLearnedSkills) {
    // Two flags for eight skills: a skill without a flag counts as not learned.
    AvailableEffectsLevelOfHero* skills = LoadSkills(SkillList(EIGHT_SKILLS, "false;true"));
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->BonusEffectsPrefabs.size(), 8u);
    EXPECT_EQ(skills->CheckedEffects, (std::vector<bool>{false, true}));
    const struct {
        int Level, Points;
        std::size_t Offered;
    } cases[] = {{1, -1, 2}, {2, 0, 2}, {3, 1, 4}, {4, 2, 6}, {5, 3, 8}, {9, 7, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Level);
        EXPECT_EQ(skills->GetAvailablePoints(c.Level), c.Points);
        EXPECT_EQ(skills->HasPoints(c.Level), c.Points > 0);
        std::vector<const BonusEffect*> offered = skills->GetAvailable(c.Level);
        ASSERT_EQ(offered.size(), c.Offered);
        for (std::size_t i = 0; i < offered.size(); ++i) {
            ASSERT_NE(offered[i], nullptr);
            EXPECT_EQ(offered[i]->EffectValue, 10 + static_cast<int>(i)) << "skill " << i << " in offer order";
        }
    }
    // Without flags nothing is learned, so level 1 gives 0 points rather than the -1 above.
    skills->CheckedEffects.clear();
    EXPECT_EQ(skills->GetAvailablePoints(1), 0) << "a hero of level 1 has no point";
    EXPECT_EQ(skills->GetAvailable(1).size(), 2u);
}

TEST_F(HeroSkills, AHeroWithoutSkillsIsOfferedNoneAndAMissingTemplateIsReported) {
    AvailableEffectsLevelOfHero* skills = LoadSkills(SkillList(""));
    ASSERT_NE(skills, nullptr);
    EXPECT_TRUE(skills->GetAvailable(5).empty());
    EXPECT_FALSE(skills->GetAvailableWithMaxPriority(5).has_value());

    LogRecorder log;
    // The missing template keeps its place in the offer as a null entry, so positions still match
    // the skill list. Callers must check for null.
    skills->BonusEffectsPrefabs = {{"skills/S0"}, {"skills/Gone"}};
    std::vector<const BonusEffect*> offered = skills->GetAvailable(2);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NE(offered[0], nullptr);
    EXPECT_EQ(offered[1], nullptr);
    EXPECT_TRUE(log.Contains("skills/Gone"));
    skills->InstantiateBonusEffect(1, Squad());
    EXPECT_EQ(skills->CheckedEffects, (std::vector<bool>{false, false}))
        << "a skill that cannot be made stays unlearned";
    // The null entry is passed over in the choice, leaving index 0 as the sole candidate.
    EXPECT_EQ(skills->GetAvailableWithMaxPriority(2), 0);
}

TEST_F(HeroSkills, LearningASkillPutsItsCopyInTheHeroAndRecomputesTheSquad) {
    AvailableEffectsLevelOfHero* skills = LoadSkills(SkillList(EIGHT_SKILLS));
    UniteProperties* soldier = AddSoldier();
    skills->InstantiateBonusEffect(0, Squad());  // Attack 10 for the whole squad
    EXPECT_EQ(skills->CheckedEffects, (std::vector<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(Leader()->AttackBonusEffectValue, 10);
    EXPECT_EQ(soldier->AttackBonusEffectValue, 10);
    std::vector<BonusEffect*> carried = Bag()->GetSquadBonusEffects();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0]->Object().Parent(), &HeroObject());
    skills->InstantiateBonusEffect(8, Squad());
    skills->InstantiateBonusEffect(-1, Squad());
    EXPECT_EQ(Bag()->GetSquadBonusEffects().size(), 1u) << "indexes outside the list learn nothing";
    // Flags skill 3 as learned, while index 30 is ignored. With skill 0 learned earlier, level 4
    // leaves 4 - 1 - 2 = 1 point.
    skills->CkeckEffect(3);
    skills->CkeckEffect(30);
    EXPECT_EQ(skills->GetAvailablePoints(4), 1);
}

TEST_F(HeroSkills, TheComputerDrawsAmongTheOfferedSkillsOfHighestPriority) {
    AvailableEffectsLevelOfHero* skills = LoadSkills(SkillList("skills/Low;skills/HighA;skills/HighB"));
    ASSERT_NE(skills, nullptr);
    // The forced number picks among the best candidates, but the result is an index into the whole
    // skill list: 0 gives HighA at index 1, and 1 gives HighB at index 2.
    Random::Force({0});
    EXPECT_EQ(skills->GetAvailableWithMaxPriority(3), 1);
    Random::Force({1});
    EXPECT_EQ(skills->GetAvailableWithMaxPriority(3), 2);
    Random::ClearForced();
    EXPECT_EQ(skills->CheckedEffects.size(), 3u) << "the learned flags cover every skill";
    std::map<int, int> drawn;
    // A fair draw gives about 200 for each of the two, with a standard deviation of 10, so the
    // bound of 140 practically never fails by chance. An empty result would be counted under -1.
    for (int i = 0; i < 400; ++i) ++drawn[skills->GetAvailableWithMaxPriority(3).value_or(-1)];
    EXPECT_EQ(drawn.count(0), 0u) << "never the lower priority";
    EXPECT_GT(drawn[1], 140);
    EXPECT_GT(drawn[2], 140);
    EXPECT_EQ(skills->GetAvailableWithMaxPriority(2), 1) << "level 2 offers the first two only";

    skills->CkeckEffect(1);
    skills->CkeckEffect(2);
    // Two learned skills at level 3 leave no points, yet a skill is still returned: the choice
    // does not look at points, so a caller has to check them first.
    EXPECT_EQ(skills->GetAvailableWithMaxPriority(3), 0) << "the best left";
    skills->CkeckEffect(0);
    EXPECT_FALSE(skills->GetAvailableWithMaxPriority(3).has_value()) << "nothing left to learn";
}

TEST_F(HeroSkills, AComputerHeroSpendsItsPointsDuringItsTurn) {
    std::string scene = item_scenes::HeroScene("");
    std::size_t enemy = scene.find("name=\"enemyHero\"");
    // The search starts from the enemy hero's name, so that its bag is found and not the human
    // player's, which comes earlier.
    std::size_t bag = scene.find("<Inventory/>", enemy);
    scene.replace(bag, 12, "<Inventory/>" + SkillList("skills/Low;skills/HighA;skills/HighB;skills/S0"));
    ASSERT_TRUE(world->LoadSceneFromText(scene));
    world.Advance(0.2);
    UniteSquad* squad = world->Find("enemyHero-squad", true)->GetComponent<UniteSquad>();
    AvailableEffectsLevelOfHero* skills = AvailableEffectsLevelOfHero::Of(*squad);
    ASSERT_NE(skills, nullptr);
    UniteProperties* leader = squad->Hero.Get();
    // Whichever of the two priority 150 skills is drawn first, the other is the best left for the
    // second point, so the outcome does not depend on chance.
    leader->Level = 3;  // two points; four skills offered

    Main()->NextPlayersExecute();  // the human player ends the turn: the computer's begins
    world.Advance(0.5);
    EXPECT_EQ(skills->CheckedEffects, (std::vector<bool>{false, true, true, false})) << "both of priority 150";
    EXPECT_EQ(skills->GetAvailablePoints(3), 0);
    EXPECT_EQ(leader->DefenceBonusEffectValue, 5);
    EXPECT_EQ(leader->AccuracyBonusEffectValue, 5);
    EXPECT_EQ(Leader()->DefenceBonusEffectValue, 0) << "the human player's hero learns nothing by itself";
}

// The same list written as child elements instead of attributes. The unreadable flag becomes false
// and keeps its place, so later flags would not shift to the wrong skill.
TEST_F(HeroSkills, TheSkillListIsReadFromChildElementsAndABadFlagIsReported) {
    // Has to exist before the scene is loaded, because the report is made while the list is being
    // read.
    LogRecorder log;
    AvailableEffectsLevelOfHero* skills = LoadSkills(
        "<AvailableEffectsLevelOfHero><BonusEffectsPrefabs><TemplateRef>skills/S0</TemplateRef>"
        "<TemplateRef>skills/S1</TemplateRef></BonusEffectsPrefabs>"
        "<CheckedEffects><boolean>true</boolean><boolean>perhaps</boolean></CheckedEffects>"
        "</AvailableEffectsLevelOfHero>");
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->BonusEffectsPrefabs.size(), 2u);
    EXPECT_EQ(skills->BonusEffectsPrefabs[1].Path, "skills/S1");
    EXPECT_EQ(skills->CheckedEffects, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains("CheckedEffects")) << "the unreadable flag is named";
    EXPECT_EQ(skills->GetAvailablePoints(3), 1);
}
