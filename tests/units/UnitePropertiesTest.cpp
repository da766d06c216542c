/*
 * Checks a unit's derived numbers, prices, experience, received effects, names and loaded content,
 * mostly with one unit in one squad built from attribute text. Many tests load the scene once and
 * then write the unit's fields directly, reading the getters after each change, so later steps in
 * a test build on the values left by earlier ones. The getters come in pairs, a number and a text
 * that shows how it is made up, and the two are checked together. The highest level and the forced
 * random numbers are shared beyond a single unit, so the tests that touch them also check or
 * restore the state afterwards.
 */
#include "support/TestWorld.h"
#include "units/BonusEffectScenes.h"

#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <set>

namespace {
// A squad "squad" with one unit "unit" carrying the given attributes and main attack; `inside`
// goes into the unit's object after the attack (effects of its own).
std::string OneUnit(const std::string& unit, const std::string& attack = "Damage=\"20\"", const std::string& squad = "",
                    const std::string& inside = "") {
    // The arguments are pasted into the tags as they are, so each must be a complete list of
    // attributes; an empty one leaves the component's defaults. The object names are fixed,
    // because LoadUnit finds the unit by its name.
    return "<Scene name=\"units\"><Object name=\"squad\"><UniteSquad " + squad +
           "/><Object name=\"unit\"><UniteProperties " + unit + "/><Object name=\"main\"><Attack " + attack +
           "/></Object>" + inside + "</Object></Object></Scene>";
}

UniteProperties* LoadUnit(TestWorld& world, const std::string& scene) {
    auto loaded = world->LoadSceneFromText(scene);
    // EXPECT is used because the fatal ASSERT macros return without a value and so do not compile
    // in a function that returns one. The error text goes into the failure message.
    EXPECT_TRUE(loaded) << loaded.Error();
    // The world owns the unit, so the pointer must not be used after the caller's world is gone.
    return world->Find("unit")->GetComponent<UniteProperties>();
}

// Value is what GetAttack must return and Info what GetAttackInfo must print for the same unit.
struct StatCase {
    const char* Unit;
    const char* Attack;
    const char* Squad;
    int Value;
    const char* Info;
    int AttackBonus = 0;  // an Attack effect of the unit's own, per cent
};
}  // namespace

TEST(UniteStatistics, AttackGrowsTenPercentPerLevelThenTakesTheBonus) {
    // Growth is counted from MinLevel: level 3 is two levels up, so 20 gains 20 percent and
    // becomes 24. The bonus is taken from that result and cut toward zero: 10 percent of 24 is
    // 2.4, so 2, giving 26. For -50 percent of 15 the cut turns -7.5 into -7 and leaves 8. A
    // double attack prints its text twice only when there is a bonus, and the number stays that of
    // one blow.
    const StatCase cases[] = {
        {"Level=\"3\" MinLevel=\"1\"", "Damage=\"20\"", "", 26, "24 + 2 (26)", 10},
        {"Level=\"3\" MinLevel=\"1\"", "Damage=\"20\" EffectType=\"DoubleAttack\"", "", 26, "24 + 2 (26) / 24 + 2 (26)",
         10},
        {"Level=\"3\" MinLevel=\"1\"", "Damage=\"20\"", "", 24, "24"},
        {"Level=\"3\" MinLevel=\"1\"", "Damage=\"20\" EffectType=\"DoubleAttack\"", "", 24, "24"},
        {"Level=\"2\" MinLevel=\"2\"", "Damage=\"15\"", "", 8, "15 + -7 (8)", -50},
        {"Level=\"5\" MinLevel=\"1\"", "Damage=\"7\"", "", 9, "9"},  // 7 + trunc(2.8)
    };
    for (const auto& c : cases) {
        TestWorld world;
        // With a bonus of zero no effect object is added at all, which covers the short text
        // without a sum.
        std::string bonus = c.AttackBonus ? bonus_effect_scenes::Effect("Attack", c.AttackBonus) : "";
        UniteProperties* unit = LoadUnit(world, OneUnit(c.Unit, c.Attack, c.Squad, bonus));
        EXPECT_EQ(unit->GetAttack(), c.Value) << c.Unit << " / " << c.Attack;
        EXPECT_EQ(unit->GetAttackInfo(), c.Info) << c.Unit << " / " << c.Attack;
    }
}

TEST(UniteStatistics, PercentagesAreCappedAt95AndShowTheirBonus) {
    TestWorld world;
    UniteProperties* unit = LoadUnit(
        world, OneUnit("Evasiveness=\"90\"", "Damage=\"20\"", "", bonus_effect_scenes::Effect("Evasiveness", 10)));
    // 90 + 10 would be 100. The cap applies to the total only, so the text still shows both parts
    // uncapped.
    EXPECT_EQ(unit->GetEvasiveness(), 95);
    EXPECT_EQ(unit->GetEvasivenessInfo(), "90 + 10 (95)");
    unit->Evasiveness = 97;
    unit->EvasivenessBonusEffectValue = 0;
    EXPECT_EQ(unit->GetEvasiveness(), 95);
    EXPECT_EQ(unit->GetEvasivenessInfo(), "95");

    // Accuracy also grows with the level: two levels above MinLevel add 6, as the 86 without a
    // bonus shows. With -10 the result is 80 + 6 - 10 = 76. The text starts from the plain 80, so
    // its parts do not add up to the number in brackets.
    unit->Accuracy = 80;
    unit->Level = 3;
    unit->MinLevel = 1;
    unit->AccuracyBonusEffectValue = -10;
    EXPECT_EQ(unit->GetAccuracy(), 76);
    EXPECT_EQ(unit->GetAccuracyInfo(), "80 - 10 (76)");
    unit->AccuracyBonusEffectValue = 0;
    EXPECT_EQ(unit->GetAccuracyInfo(), "86");
    unit->AccuracyBonusEffectValue = 30;
    // 80 + 6 + 30 makes 116, which is cut to 95.
    EXPECT_EQ(unit->GetAccuracy(), 95);
    EXPECT_EQ(unit->GetAccuracyInfo(), "80 + 30 (95)");

    // The unit is still at level 3, yet 50 - 5 gives 45: initiative takes the bonus but does not
    // grow with the level.
    unit->Initiative = 50;
    unit->InitiativeBonusEffectValue = -5;
    EXPECT_EQ(unit->GetInitiative(), 45);
    EXPECT_EQ(unit->GetInitiativeInfo(), "50 + -5 (45)") << "only accuracy prints a minus sign";
    unit->Initiative = 120;
    unit->InitiativeBonusEffectValue = 0;
    EXPECT_EQ(unit->GetInitiativeInfo(), "95");
}

TEST(UniteStatistics, DefenceCountsTheCastleBonus) {
    TestWorld world;
    // Standing in a castle adds 30 points to the unit's own 20.
    UniteProperties* unit = LoadUnit(world, OneUnit("Defense=\"20\"", "Damage=\"1\"", "InCastle=\"true\""));
    EXPECT_EQ(unit->GetDefence(), 50);
    EXPECT_EQ(unit->GetDefenceInfo(), "20 + 30 (50)");
    // The flag belongs to the squad and is looked at on each reading, so clearing it takes effect
    // at once without reloading the unit.
    unit->CurrentUniteSquad()->InCastle = false;
    EXPECT_EQ(unit->GetDefence(), 20);
    EXPECT_EQ(unit->GetDefenceInfo(), "20");
    unit->Defense = 90;
    unit->DefenceBonusEffectValue = 10;
    EXPECT_EQ(unit->GetDefence(), 95);
    EXPECT_EQ(unit->GetDefenceInfo(), "90 + 10 (95)");
    unit->Defense = -40;
    unit->DefenceBonusEffectValue = 0;
    EXPECT_EQ(unit->GetDefence(), -40) << "no lower cap";
}

TEST(UniteStatistics, ExperienceValuesAndDailyHealing) {
    TestWorld world;
    UniteProperties* unit = LoadUnit(world, OneUnit("Level=\"5\" MinLevel=\"3\" ExperienceForKilling=\"30\""));
    // Each level above 1 adds a tenth: 30 + 4 * 3 = 42. Counted from MinLevel 3 it would be 36.
    EXPECT_EQ(unit->GetExpForKilling(), 42) << "counts levels above 1, whatever MinLevel is";
    // The price of the next level does count from MinLevel: level 5 is the third level from 3 on,
    // so it costs three steps of 100.
    EXPECT_EQ(unit->GetExperianceForNextLevel(), 300);

    unit->MaxHp = 120;
    unit->Hp = 100;
    unit->HealByDayBonusEffectValue = 10;
    // Ten percent of the 120 maximum is 12, and 20 points are missing, so the full share is
    // healed.
    EXPECT_EQ(unit->GetHpByDay(), 12);
    unit->Hp = 115;
    EXPECT_EQ(unit->GetHpByDay(), 5) << "never more than is missing";
    unit->HealByDayBonusEffectValue = 0;
    unit->Hp = 100;
    EXPECT_EQ(unit->GetHpByDay(), 1) << "at least one point";
    unit->MaxHp = 150;
    unit->HealByDayBonusEffectValue = 15;
    EXPECT_EQ(unit->GetHpByDay(), 22) << "22.5 truncated";
}

TEST(UnitePrices, HealingBuysWholePointsAndResurrectionNeedsTheFullPrice) {
    TestWorld world;
    UniteProperties* unit = LoadUnit(world, OneUnit("Level=\"3\" MaxHp=\"120\" Hp=\"100\""));
    EXPECT_EQ(unit->GetMoneyCostForHealingOnePoint(), 6);
    // The return value is the money left over. 50 buys 8 points at 6 each, which costs 48 and
    // leaves 2.
    EXPECT_EQ(unit->HealForMoney(50), 2);
    EXPECT_EQ(unit->Hp, 108);
    unit->Hp = 100;
    // Only the 20 missing points are bought, for 120, and the rest of the 500 comes back.
    EXPECT_EQ(unit->HealForMoney(500), 380);
    EXPECT_EQ(unit->Hp, 120);
    EXPECT_EQ(unit->HealForMoney(500), 500) << "nothing to heal costs nothing";

    unit->Hp = 0;
    EXPECT_EQ(unit->HealForMoney(500), 500) << "a dead unit is not healed";
    EXPECT_EQ(unit->Hp, 0);
    EXPECT_EQ(unit->GetMoneyCostForResurrection(), 360);
    // One coin short of the price: nothing is taken and the unit stays dead, unlike healing, which
    // sells as many points as the money allows.
    EXPECT_EQ(unit->ResurrectForMoney(359), 359);
    EXPECT_EQ(unit->Hp, 0);
    // The price is taken once, 400 - 360 = 40, and the unit returns with a single hit point, so
    // healing has to be paid for separately.
    EXPECT_EQ(unit->ResurrectForMoney(400), 40);
    EXPECT_EQ(unit->Hp, 1);
    EXPECT_EQ(unit->ResurrectForMoney(400), 400) << "a living unit is not resurrected";
}

TEST(UniteExperience, PlainLevelsCarryTheRestAndGrowHitPoints) {
    TestWorld world;
    // Few hit points at the start make the complete heal visible, and 95 is chosen so that both
    // growth steps are cut: 9.5 to 9 and 10.4 to 10.
    UniteProperties* unit = LoadUnit(world, OneUnit("MaxHp=\"95\" Hp=\"40\""));
    unit->SetExperiance(350);
    EXPECT_EQ(unit->Level, 3);
    EXPECT_EQ(unit->Experience, 50);
    EXPECT_EQ(unit->MaxHp, 114) << "95 -> 104 -> 114";
    EXPECT_EQ(unit->Hp, unit->MaxHp) << "a level-up heals completely";

    // Level and points are put back by hand, so the second award starts again from the price of
    // 100 for level 2.
    unit->Level = 1;
    unit->Experience = 0;
    unit->ExperienceBonusEffectValue = 20;
    unit->SetExperiance(150);
    EXPECT_EQ(unit->Level, 2);
    EXPECT_EQ(unit->Experience, 70) << "150 + 20 for one full hundred, 100 spent on level 2";

    unit->Level = 5;
    unit->Experience = 3;
    unit->SetExperiance(1000);
    EXPECT_EQ(unit->Experience, 3) << "the highest level collects nothing";

    unit->MaxHp = 9;
    // A tenth of 9 is cut to 0, so very small units gain no hit points from a level.
    unit->GetNextLevel();
    EXPECT_EQ(unit->MaxHp, 9);
}

TEST(UniteExperience, AUnitTypeWithoutAnExperienceStepNeverLevels) {
    TestWorld world;
    // A step of zero would make the next level free. It has to mean that the unit does not level,
    // while its points still add up.
    UniteProperties* unit = LoadUnit(world, OneUnit("NextExperience=\"0\""));
    unit->SetExperiance(50);
    EXPECT_EQ(unit->Level, 1);
    EXPECT_EQ(unit->Experience, 50);
}

TEST(UniteExperience, TheSquadSharesAmongItsLivingUnitsBelowTheHighestLevel) {
    TestWorld world;
    // The units a, b and c can collect. Their step of 1000 keeps a share from turning into a
    // level, so Experience shows exactly what each received. The other three are each left out for
    // a different reason: no hit points, the highest level, or having left the battle.
    auto loaded = world->LoadSceneFromText(R"(<Scene name="s"><Object name="squad"><UniteSquad/>
      <Object name="a"><UniteProperties Position="0" NextExperience="1000"/></Object>
      <Object name="b"><UniteProperties Position="1" NextExperience="1000"/></Object>
      <Object name="c"><UniteProperties Position="2" NextExperience="1000"/></Object>
      <Object name="dead"><UniteProperties Line="1" Hp="0"/></Object>
      <Object name="top"><UniteProperties Line="1" Position="1" Level="5"/></Object>
      <Object name="gone"><UniteProperties Line="1" Position="2" BattleUniteState="LiveBattle"/></Object>
    </Object></Scene>)");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    // 100 / 3 gives 33 each, and the odd point is lost. Dividing among all six would give only 16.
    squad->SetExperiance(100);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(world->Find(name)->GetComponent<UniteProperties>()->Experience, 33) << name;
    for (const char* name : {"dead", "top", "gone"})
        EXPECT_EQ(world->Find(name)->GetComponent<UniteProperties>()->Experience, 0) << name;
    // The sum covers only "dead" and "gone", 30 for each; the units still standing add nothing.
    EXPECT_EQ(squad->GetExpForKilling(), 60) << "the dead and the departed";
}

TEST(UniteEffects, AnEqualEffectReplacesTheOldOneAndUndoesItsDebuff) {
    TestWorld world;
    // The unit's own effect sets the accuracy bonus to 4, so an undone debuff must lead back to 4
    // and not to 0.
    UniteProperties* unit =
        LoadUnit(world, OneUnit("", "Damage=\"20\"", "", bonus_effect_scenes::Effect("Accuracy", 4)));
    Attack debuff;
    debuff.Name = "curse";
    debuff.Damage = 10;
    debuff.EffectType = Attack::EffectTypes::Debuf;
    debuff.BufDebufType = Attack::BufDebufTypes::Accuracy;
    debuff.MaxActionTimeInSteps = 2;
    debuff.SetOwner(unit);
    debuff.SetTarget(unit);
    // The first round takes the bonus from 4 to -6. The second finds an equal effect, undoes it
    // back to 4 and applies the new one, ending at -6 again. Each round passes a clone, and
    // Execute runs on the object that GetAttack returns.
    for (int i = 0; i < 2; ++i) {
        Attack& kept = unit->GetAttack(Attack::CloneAttack(debuff));
        kept.Execute();
    }
    EXPECT_EQ(unit->GettedAttacks.size(), 1u);
    EXPECT_EQ(unit->AccuracyBonusEffectValue, -6) << "applied once, not twice";
    EXPECT_EQ(unit->GettedAttacks.front()->ActionTimeInSteps(), 2) << "restarted with full duration";

    Attack other;
    // Only the name is changed after copying, and that alone makes the two effects different. Both
    // then count: -6 - 10 = -16.
    other.CopyFrom(debuff);
    other.Name = "hex";
    unit->GetAttack(Attack::CloneAttack(other)).Execute();
    EXPECT_EQ(unit->GettedAttacks.size(), 2u) << "different effects stack";
    EXPECT_EQ(unit->AccuracyBonusEffectValue, -16);
    // Undoing the oldest first jumps straight back to 4, although "hex" is still in the list. When
    // "hex" is undone next it puts back the -6 it saw, so the wrong order would leave the unit
    // with a lasting debuff.
    unit->GettedAttacks[0]->DestroyBufDebuf(*unit);
    EXPECT_EQ(unit->AccuracyBonusEffectValue, 4) << "each restores the value it saw when it was applied";
    unit->GettedAttacks[1]->DestroyBufDebuf(*unit);
    EXPECT_EQ(unit->AccuracyBonusEffectValue, -6);

    // Starts the sequence over from the value the unit's own effect gives, with no received
    // effects.
    unit->AccuracyBonusEffectValue = 4;
    unit->GettedAttacks.clear();
    unit->GetAttack(Attack::CloneAttack(debuff)).Execute();
    unit->GetAttack(Attack::CloneAttack(other)).Execute();
    // Newest first, "hex" restores -6 and then "curse" restores 4, which is the value from before
    // both.
    unit->CurrentUniteSquad()->ClearGettedAttacks();
    EXPECT_EQ(unit->AccuracyBonusEffectValue, 4) << "the battle's end undoes the newest first: nothing lingers";
    EXPECT_TRUE(unit->GettedAttacks.empty());
}

TEST(UniteNames, HeroesWithoutANameDrawOneFromTheirRaceOrTheHumanList) {
    const auto& human = UniteProperties::RandomNamesForHeroes.at(Races::Human);
    std::set<std::string> drawn;
    // Each round forces one index of the list, so together the rounds must draw every human name.
    // The squad's race is Dwarfs, which shows that the hero falls back to the human list.
    for (int i = 0; i < static_cast<int>(human.size()); ++i) {
        TestWorld world;
        // The number must be forced before loading, because the hero draws its name while the
        // scene is being loaded.
        Random::Force({i});
        auto loaded = world->LoadSceneFromText(
            R"(<Scene name="s"><Object name="squad"><UniteSquad Race="Dwarfs"/><Object name="hero"><UniteProperties IsHero="true"/></Object><Object name="soldier"><UniteProperties Position="1"/></Object></Object></Scene>)");
        ASSERT_TRUE(loaded) << loaded.Error();
        drawn.insert(world->Find("hero")->GetComponent<UniteProperties>()->Name);
        EXPECT_EQ(world->Find("soldier")->GetComponent<UniteProperties>()->Name, "") << "soldiers keep their name";
    }
    EXPECT_EQ(drawn, std::set<std::string>(human.begin(), human.end()));

    // These two checks fix the place of a name in its list, so reordering the lists of names
    // breaks them.
    Random::Force({12});
    EXPECT_EQ(UniteProperties::GetNewRandomNameForUnite(Races::Unholy), "Vitanes");
    Random::Force({0});
    EXPECT_EQ(UniteProperties::GetNewRandomNameForUnite(Races::Horde), "Urul");
    // Forced numbers are shared by the whole program and must be removed, or later tests could
    // draw them.
    Random::ClearForced();
}

TEST(UniteContent, ImmunitiesShieldsAndAttacksComeFromTheTemplate) {
    TestWorld world;
    // The recorder has to exist before the scene is loaded, since the complaint about the unknown
    // type is made during loading.
    LogRecorder log;
    auto loaded = world->LoadSceneFromText(R"(<Scene name="s"><Object name="squad"><UniteSquad/>
      <Object name="unit"><UniteProperties Immunity="Fire;Death" Shield="Weapon;Sparks"/>
        <Object name="first"><Attack Damage="5" AttackTypesList="Fire"/></Object>
        <Object name="second"><Attack Damage="7" EffectType="Paralysis"/></Object>
      </Object></Object></Scene>)");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto* unit = world->Find("unit")->GetComponent<UniteProperties>();
    EXPECT_EQ(unit->Immunity, (std::vector<AttackTypes>{AttackTypes::Fire, AttackTypes::Death}));
    // The unknown entry is dropped and reported, and the valid one before it is kept.
    EXPECT_EQ(unit->Shield, (std::vector<AttackTypes>{AttackTypes::Weapon}));
    EXPECT_TRUE(log.Contains("unknown attack type \"Sparks\""));
    // Attacks are collected from the unit's child objects in scene order, and the first of them is
    // the main attack. Swapping the two objects would change which one that is.
    ASSERT_EQ(unit->Attacks.size(), 2u);
    EXPECT_EQ(unit->MainAttack()->Damage, 5);
    EXPECT_EQ(unit->Attacks[1]->Owner(), unit);
}

TEST(UniteExperience, TheRunningGamesHighestLevelStopsTheCollecting) {
    // The rows compare a scene without a game object, where the limit is 5, with games that set it
    // lower or higher. Level 4 collects under a limit of 5 but not under 3, and level 6 collects
    // only because the game allows 7.
    struct Case {
        const char* Game;  // extra objects of the scene
        int Level;
        int Experience;  // after 50 points
        int MaxLevel;
    } cases[] = {
        {"", 4, 50, 5},
        {"<Object name=\"game\"><MainController MaxLevel=\"3\"/></Object>", 4, 0, 3},
        {"<Object name=\"game\"><MainController MaxLevel=\"3\"/></Object>", 2, 50, 3},
        {"<Object name=\"game\"><MainController MaxLevel=\"7\"/></Object>", 6, 50, 7},
    };
    for (const Case& c : cases) {
        TestWorld world;
        std::string scene = OneUnit("Level=\"" + std::to_string(c.Level) + "\"");
        // The extra text goes in before the first object, which makes it a neighbour of the squad
        // directly under the scene.
        scene.insert(scene.find("<Object"), c.Game);
        UniteProperties* unit = LoadUnit(world, scene);
        unit->SetExperiance(50);
        EXPECT_EQ(unit->Experience, c.Experience) << c.Game << " level " << c.Level;
        // The limit must be read while this row's world still exists, as it comes from the running
        // game.
        EXPECT_EQ(UniteProperties::MaxLevel(), c.MaxLevel) << c.Game;
    }
    // Each world ended with its round of the loop, so the limit set by the last game must not
    // remain.
    EXPECT_EQ(UniteProperties::MaxLevel(), UniteProperties::DEFAULT_MAX_LEVEL) << "no game runs any more";
}
