/*
 * Checks how one attack resolves: hit roll, evasion, block, defence, shield and immunity, healing
 * and draining, lasting effects, and the texts shown for them. Apart from the mass blessing, the
 * tests run no turns: they start a battle, make a unit the current one, queue its random draws and
 * call ExecuteAttack on a target, then compare hit points and bonus fields. The queue of forced
 * draws is shared state, so its order must match the rolls the attack makes, and leftovers must be
 * cleared before the next attack. RemoveGettedAttacks plays the start of a unit's turn when
 * lasting effects have to move on.
 */
#include "BattleFixture.h"

#include "battle/BattlePosition.h"
#include "units/Attack.h"

using battle_fixture::BattleWorld;
using battle_fixture::RecordingPresenter;
using battle_fixture::Squad;
using battle_fixture::Unit;

namespace {
// "atk" in squad a attacks "def" in squad b with the given attacks.
struct Duel {
    Duel(const std::string& attacker, std::initializer_list<std::string> attacks, const std::string& defender)
        : battle(Squad("a", {Unit("atk", attacker, attacks)}), Squad("b", {Unit("def", defender)})) {
        battle.Start();
        // ExecuteAttack takes only the target and uses the battle's current unit as the attacker.
        // Start stops before the first step, so the attacker is put in place by hand, whatever its
        // initiative.
        battle.Battle->SetCurrentUnite(Atk());
    }
    UniteProperties* Atk() { return battle.Unit("atk"); }
    UniteProperties* Def() { return battle.Unit("def"); }
    // Forced draws in order: hit roll, then per damaging attack its evasion and block rolls.
    bool Hit(std::initializer_list<int> draws) {
        // The draws are queued and taken one by one. An attack that misses or is evaded ends early
        // and leaves some behind, so the queue is emptied afterwards; otherwise the next Hit would
        // take an old evasion draw as its hit roll.
        Random::Force(draws);
        bool died = battle.Battle->ExecuteAttack(Def());
        Random::ClearForced();
        return died;
    }
    // Owns the loaded scene, so the pointers from Atk and Def are valid only as long as this Duel.
    BattleWorld battle;
};
}  // namespace

// A draw hits when it is not above the accuracy, so accuracy 95 lands on 95 and misses on 96, and
// accuracy 0 still lands on a draw of 0. The second draw, 99, keeps evasion out of the result: a
// hit of 10 leaves 90 and a miss leaves 100.
TEST(AttackResolution, AccuracyOfAHitsOnDrawsUpToA) {
    struct Case {
        const char* Accuracy;
        int Draw;
        bool Hits;
    } cases[] = {{"95", 95, true}, {"95", 96, false}, {"0", 0, true}, {"0", 1, false}, {"60", 60, true}};
    for (const auto& c : cases) {
        Duel duel(std::string("Accuracy=\"") + c.Accuracy + "\"", {"Damage=\"10\""}, "");
        duel.Hit({c.Draw, 99});
        EXPECT_EQ(duel.Def()->Hp, c.Hits ? 90 : 100) << c.Accuracy << " draw " << c.Draw;
    }
}

// Each row fixes the draws and the hit points left after one hit of 25. Halving truncates: 25
// becomes 12, leaving 88, both for a block and for the stance. The row with Block 0 forces a block
// draw of 0, which would pass a plain "up to" comparison, so 75 shows that no block happens. The
// stance row with Block 100 would leave more than 88 if both halvings applied.
TEST(AttackResolution, EvasionBlockDefenceAndTheDefenceStance) {
    struct Case {
        const char* Rule;
        const char* Defender;
        // The array behind such a list lives as long as the case that was initialised with it. A
        // copy of the list shares that array and must not outlive it.
        std::initializer_list<int> Draws;
        int HpLeft;
        bool Defending = false;
    } cases[] = {
        {"evaded on a draw up to the evasiveness", "Evasiveness=\"10\"", {0, 10}, 100},
        {"not evaded above it", "Evasiveness=\"10\"", {0, 11}, 75},
        {"a block halves on a draw up to Block", "Block=\"30\"", {0, 99, 30}, 88},
        {"no block above it", "Block=\"30\"", {0, 99, 31}, 75},
        {"a block of 0 never blocks (no draw)", "Block=\"0\"", {0, 99, 0}, 75},
        {"the defence stance halves and never blocks", "Block=\"100\"", {0, 99, 0}, 88, true},
        {"the defence stance halves an odd damage toward zero", "", {0, 99}, 88, true},
        {"defence takes its percent, truncated", "Defense=\"30\"", {0, 99}, 83},  // trunc(25 x 0.7) = 17
        {"defence is capped at 95", "Defense=\"100\"", {0, 99}, 99},              // trunc(25 x 0.05) = 1
    };
    for (const auto& c : cases) {
        Duel duel("Accuracy=\"95\"", {"Damage=\"25\""}, c.Defender);
        // Set directly on the unit because no turn runs here in which it could choose to defend.
        if (c.Defending) duel.Def()->BattleUniteState = UniteProperties::BattleUniteStates::Defense;
        duel.Hit(c.Draws);
        EXPECT_EQ(duel.Def()->Hp, c.HpLeft) << c.Rule;
    }
}

// Both attacks share one hit roll, and the absorbed one has no evasion draw in the list. The
// totals follow from that: 100 - 7 = 93, then 93 - 17 = 76 with the shield spent, then 76 - 7 = 69
// once the squad's received attacks are cleared.
TEST(AttackResolution, AShieldAbsorbsOneAttackOfItsTypePerBattleThenImmunityHolds) {
    Duel duel("Accuracy=\"95\"", {"Damage=\"10\"", "Damage=\"7\""}, "Shield=\"Weapon\"");
    duel.Hit({0, 99});
    EXPECT_EQ(duel.Def()->Hp, 93) << "the first weapon attack is absorbed, the second gets through";
    duel.Hit({0, 99, 99});
    EXPECT_EQ(duel.Def()->Hp, 76) << "the shield is spent";
    // The spent shield is remembered until this call, so clearing the squad's received attacks
    // stands in for the start of a new battle.
    duel.battle.B->ClearGettedAttacks();
    duel.Hit({0, 99});
    EXPECT_EQ(duel.Def()->Hp, 69) << "a new battle brings the shield back";

    // With shield and immunity against the same type, the shield takes the first attack and
    // immunity stops the second. Each must show its own text exactly once, and neither hurts the
    // unit.
    battle_fixture::RecordingPresenter presenter;
    BattleWorld both(
        Squad("a", {Unit("atk", "Accuracy=\"95\"",
                         {"Damage=\"10\" AttackTypesList=\"Fire\"", "Damage=\"7\" AttackTypesList=\"Fire\""})}),
        Squad("b", {Unit("def", "Shield=\"Fire\" Immunity=\"Fire\"")}));
    both.Battle->PlayerSquad = both.A;
    both.Battle->SetPresenter(&presenter);
    both.Start();
    both.Battle->SetCurrentUnite(both.Unit("atk"));
    // One hit roll is enough: neither a shielded nor an immune attack goes on to an evasion roll.
    // The roll uses up the queue, so nothing is left to clear.
    Random::Force({0});
    both.Battle->ExecuteAttack(both.Unit("def"));
    EXPECT_EQ(both.Unit("def")->Hp, 100);
    EXPECT_EQ(presenter.Count("Shield def 0"), 1);
    EXPECT_EQ(presenter.Count("Immunity def 0"), 1);
}

// A fifth of the damage is truncated: 24 / 5 gives 4, so 50 becomes 54. At 98 the same 4 points
// would give 102 and are cut to MaxHp, 100.
TEST(AttackResolution, LifeDrainingHealsTheOwnerAFifthUpToItsMaximum) {
    Duel duel("Accuracy=\"95\" Hp=\"50\" MaxHp=\"100\"", {"Damage=\"24\" EffectType=\"LifeDraining\""}, "");
    duel.Hit({0, 99});
    EXPECT_EQ(duel.Def()->Hp, 76);
    EXPECT_EQ(duel.Atk()->Hp, 54);
    // An evasion draw of 0 evades even without an Evasiveness attribute on the target, so no
    // damage is done and there is nothing to drain.
    duel.Hit({0, 0});
    EXPECT_EQ(duel.Atk()->Hp, 54) << "an evaded drain heals nothing";
    duel.Atk()->Hp = 98;
    duel.Hit({0, 99});
    EXPECT_EQ(duel.Atk()->Hp, 100) << "never above MaxHp";
}

// Healing and resurrection take just the hit roll. ExecuteAttack acts on the target it is handed,
// here a unit of the other squad despite TargetType MyOwn, so picking the side is not part of what
// is tested. Healing 30 on 80 stops at 100.
TEST(AttackResolution, HealingAndResurrectionOnlyActOnTheRightTargets) {
    Duel heal("Accuracy=\"95\" TargetType=\"MyOwn\"", {"Damage=\"30\" EffectType=\"Healing\""}, "Hp=\"80\"");
    heal.Hit({0});
    EXPECT_EQ(heal.Def()->Hp, 100) << "healed up to MaxHp";
    heal.Def()->Hp = 0;
    heal.Hit({0});
    EXPECT_EQ(heal.Def()->Hp, 0) << "a dead unit is not healed";
    EXPECT_TRUE(heal.Def()->GettedAttacks.empty()) << "healing leaves nothing behind";

    Duel raise("Accuracy=\"95\"", {"Damage=\"0\" EffectType=\"Resurrection\""}, "Hp=\"40\"");
    raise.Hit({0});
    EXPECT_EQ(raise.Def()->Hp, 40) << "a living unit is not resurrected";
    raise.Def()->Hp = 0;
    // The cell is hidden by hand so that the checks below can only pass if the resurrection shows
    // it again and the unit stands in it.
    raise.Def()->LastBattlePosition->SetShown(false);
    raise.Hit({0});
    EXPECT_EQ(raise.Def()->Hp, 1);
    EXPECT_TRUE(raise.Def()->LastBattlePosition->IsShown());
    EXPECT_EQ(raise.Def()->LastBattlePosition->CurrentUnite.Get(), raise.Def());
}

// The debuff of 10 turns the bonus of 5 into -5. A second application starts again from the value
// kept before the first, so the result is -5 and not -15, and one entry remains in the list.
TEST(AttackResolution, BuffsKeepASnapshotAndRepeatedDebuffsRestartWithoutDoubling) {
    Duel duel("Accuracy=\"95\"",
              {"Name=\"weak\" Damage=\"10\" EffectType=\"Debuf\" BufDebufType=\"Damage\" MaxActionTimeInSteps=\"2\""},
              "");
    duel.Def()->AttackBonusEffectValue = 5;  // as its bonus effects leave it
    duel.Hit({0});
    EXPECT_EQ(duel.Def()->AttackBonusEffectValue, -5);
    duel.Hit({0});
    EXPECT_EQ(duel.Def()->AttackBonusEffectValue, -5) << "not doubled";
    ASSERT_EQ(duel.Def()->GettedAttacks.size(), 1u);
    // Two turns in force, removed at the start of the third, restoring the value before the first.
    for (int turn = 0; turn < 2; ++turn) {
        // The result is true when the effects killed the unit, so a stat debuff must give false.
        EXPECT_FALSE(duel.battle.Battle->RemoveGettedAttacks(duel.Def()));
        EXPECT_EQ(duel.Def()->AttackBonusEffectValue, -5) << "turn " << turn;
    }
    // With MaxActionTimeInSteps 2 the first two calls keep the effect and this third one takes it
    // off, putting the saved 5 back.
    duel.battle.Battle->RemoveGettedAttacks(duel.Def());
    EXPECT_EQ(duel.Def()->AttackBonusEffectValue, 5);
    EXPECT_TRUE(duel.Def()->GettedAttacks.empty());
}

// Poison of 30 takes 50 hit points to 20 and then to 0, not to -10. Defence 90 would let only 3 of
// the 30 through if it counted. The accuracy debuff works at once, while the poison waits for the
// victim's turn.
TEST(AttackResolution, PeriodicDamageKillsAtTheStartOfTheVictimsTurnAndStopsTheOtherEffects) {
    Duel duel("Accuracy=\"95\"",
              {"Name=\"poison\" Damage=\"30\" EffectType=\"PeriodicDamage\" MaxActionTimeInSteps=\"3\"",
               "Name=\"slow\" Damage=\"20\" EffectType=\"Debuf\" BufDebufType=\"Accuracy\" MaxActionTimeInSteps=\"3\""},
              "Hp=\"50\" Defense=\"90\"");
    duel.Hit({0});
    EXPECT_EQ(duel.Def()->Hp, 50) << "periodic damage does nothing at once";
    EXPECT_EQ(duel.Def()->AccuracyBonusEffectValue, -20);
    EXPECT_FALSE(duel.battle.Battle->RemoveGettedAttacks(duel.Def()));
    EXPECT_EQ(duel.Def()->Hp, 20) << "defence is ignored";
    EXPECT_TRUE(duel.battle.Battle->RemoveGettedAttacks(duel.Def()));
    EXPECT_EQ(duel.Def()->Hp, 0);
    EXPECT_TRUE(duel.Def()->GettedAttacks.empty()) << "a dead unit's effects go";
    EXPECT_EQ(duel.Def()->AccuracyBonusEffectValue, -20) << "without undoing their stat changes";
    EXPECT_TRUE(duel.battle.Battle->EndBattle) << "its side has nobody left";
}

// The paralysis is given to the target directly, since the duel's own attack is the redemption.
// Three steps keep it in force, so the return to Attack can only come from the redemption and not
// from the effect running out.
TEST(AttackResolution, RedemptionClearsEffectsAndEndsParalysis) {
    Duel duel("Accuracy=\"95\" TargetType=\"MyOwn\"", {"Damage=\"0\" EffectType=\"Redemption\""}, "");
    Attack curse;
    curse.Name = "curse";
    curse.EffectType = Attack::EffectTypes::Paralysis;
    curse.MaxActionTimeInSteps = 3;
    curse.SetOwner(duel.Atk());
    curse.SetTarget(duel.Def());
    // Despite its name, GetAttack hands the unit an attack to carry. It is given a clone because
    // curse is a local variable of this test.
    duel.Def()->GetAttack(Attack::CloneAttack(curse));
    duel.battle.Battle->RemoveGettedAttacks(duel.Def());
    EXPECT_EQ(duel.Def()->BattleUniteState, UniteProperties::BattleUniteStates::Wait);
    duel.Hit({0});
    EXPECT_TRUE(duel.Def()->GettedAttacks.empty());
    EXPECT_EQ(duel.Def()->BattleUniteState, UniteProperties::BattleUniteStates::Attack);
}

// The first paralysis saves the current state, Defense, and puts the unit into Wait. The second is
// processed in the same call and must not save Wait over it, or the unit would come out of
// paralysis still waiting.
TEST(AttackResolution, ASecondParalysisInOneTurnKeepsTheStateToReturnTo) {
    Duel duel("Accuracy=\"95\"",
              {"Name=\"a\" EffectType=\"Paralysis\"", "Name=\"b\" EffectType=\"Paralysis\" MaxActionTimeInSteps=\"2\""},
              "");
    duel.Def()->BattleUniteState = UniteProperties::BattleUniteStates::Defense;
    duel.Hit({0});
    duel.battle.Battle->RemoveGettedAttacks(duel.Def());
    EXPECT_EQ(duel.Def()->BattleUniteState, UniteProperties::BattleUniteStates::Wait);
    EXPECT_EQ(duel.Def()->WaitBufUniteState, UniteProperties::BattleUniteStates::Defense);
}

// A blessing on the whole squad passes over a member who is already at 0 hit points. It must
// neither raise him nor report his death a second time, while the wounded member goes from 50 to
// 60.
TEST(AttackResolution, AMassBlessingOverTheDeadDoesNotKillThemAgain) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("priest", "Initiative=\"90\" Accuracy=\"95\" TargetType=\"MyOwn\" TargetCount=\"All\"",
                         {"Damage=\"10\" EffectType=\"Healing\""}),
                    Unit("fallen", "Hp=\"0\" Position=\"1\""), Unit("hurt", "Hp=\"50\" Position=\"2\"")}),
        Squad("b", {Unit("orc", "Initiative=\"10\"")}));
    // Making squad a the player's is what stops the battle at the priest's turn; without a player
    // it would fight on by itself.
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    Random::Force({0, 0, 0});
    battle.Battle->SetBattlePositionForAction(battle.Unit("hurt"));
    battle.RunUntilWaiting();
    EXPECT_EQ(battle.Unit("hurt")->Hp, 60);
    EXPECT_EQ(battle.Unit("fallen")->Hp, 0);
    EXPECT_FALSE(presenter.Has("Died fallen"));
}

// Runs through the outcomes of one hit by moving a single draw across its threshold: 51 against
// accuracy 50, 20 against evasiveness 20, 50 and 51 against block 50. The last two rows use the
// same draws because one draining hit shows two texts, the damage of 10 and the healing of 10 / 5
// = 2.
TEST(AttackResolution, WhatTheHitsShow) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("atk", "Accuracy=\"50\" Hp=\"50\"", {"Damage=\"10\" EffectType=\"LifeDraining\""})}),
        Squad("b", {Unit("def", "Block=\"50\" Evasiveness=\"20\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    battle.Battle->SetCurrentUnite(battle.Unit("atk"));
    struct Case {
        std::initializer_list<int> Draws;
        const char* Shown;
    } cases[] = {
        {{51}, "Fail atk 0"},           {{0, 20}, "Missing def 0"},     {{0, 21, 50}, "BlockedDamage def 5"},
        {{0, 21, 51}, "Damage def 10"}, {{0, 21, 51}, "Healing atk 2"},
    };
    for (const auto& c : cases) {
        // Needed for the last row: the row before it already shows the same healing text, so
        // without clearing the check would pass on an old call.
        presenter.Calls.clear();
        // The queue is not cleared between rows, so each list must hold exactly the draws its
        // outcome uses: one for a miss, two when evaded, three when the block is rolled.
        Random::Force(c.Draws);
        battle.Battle->ExecuteAttack(battle.Unit("def"));
        EXPECT_TRUE(presenter.Has(c.Shown)) << c.Shown;
    }
    presenter.Calls.clear();
    // Defence is capped at 95, so 10 x 0.05 = 0.5 truncates to 0. Block is set to 0 as well, which
    // takes away the block roll and makes two draws enough.
    battle.Unit("def")->Defense = 100;
    battle.Unit("def")->Block = 0;
    Random::Force({0, 99});
    battle.Battle->ExecuteAttack(battle.Unit("def"));
    // The search also matches BlockedDamage, so neither kind of damage text may appear.
    for (const auto& call : presenter.Calls)
        EXPECT_EQ(call.find("Damage"), std::string::npos) << "0 lost shows nothing";
    Random::ClearForced();
}

namespace {
// Of the 100 possible hit draws, how many land: the target's hit points are put back each time,
// and the evasion draw (99) never evades a target of evasiveness below 99.
int HittingDraws(BattleWorld& battle, UniteProperties* attacker, UniteProperties* target) {
    battle.Battle->SetCurrentUnite(attacker);
    int hits = 0;
    for (int draw = 0; draw < 100; ++draw) {
        target->Hp = 100;
        Random::Force({draw, 99});
        battle.Battle->ExecuteAttack(target);
        // A miss leaves the 99 unused, and it would otherwise become the hit roll of the next
        // pass.
        Random::ClearForced();
        // A hit is recognised by lost hit points, so the attacker needs an attack that does
        // immediate damage.
        hits += target->Hp < 100 ? 1 : 0;
    }
    return hits;
}
}  // namespace

// An accuracy of N lands on draws 0 to N, which makes N + 1 hits; 100 is capped at 95 and gives
// 96. The bonus is added before any limit applies: -1 + 11 = 10 gives 11 hits, and -100 + 100 = 0
// gives 1. Raising the base to 0 first would give 12 and 96.
TEST(AttackResolution, AccuracyBelowZeroNeverHitsAndBonusesMoveItThere) {
    const struct {
        const char* Accuracy;
        int Bonus;  // the accuracy bonus a debuff or an effect leaves
        int Hits;   // of 100 draws
    } cases[] = {
        {"-1", 0, 0},   {"-100", 0, 0}, {"0", 0, 1},   {"5", -6, 0},   {"5", -5, 1},
        {"5", -100, 0}, {"-1", 11, 11}, {"95", 0, 96}, {"100", 0, 96}, {"-100", 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("accuracy ") + c.Accuracy + " bonus " + std::to_string(c.Bonus));
        Duel duel(std::string("Accuracy=\"") + c.Accuracy + "\"", {"Damage=\"10\""}, "");
        duel.Atk()->AccuracyBonusEffectValue = c.Bonus;
        EXPECT_EQ(HittingDraws(duel.battle, duel.Atk(), duel.Def()), c.Hits);
    }
}

// Here the negative accuracy comes from a real debuff: 5 - 10 = -5. The weak shooter is measured
// before and after, so the 6 hits at first show that the later 0 is the debuff's work.
TEST(AttackResolution, AnAccuracyDebuffPushesAWeakShotBelowZeroWhereItNeverHits) {
    BattleWorld battle(Squad("a", {Unit("atk", "Accuracy=\"95\"",
                                        {"Name=\"blind\" Damage=\"10\" EffectType=\"Debuf\" BufDebufType=\"Accuracy\" "
                                         "MaxActionTimeInSteps=\"3\""})}),
                       Squad("b", {Unit("def", "Accuracy=\"5\"", {"Damage=\"10\""})}));
    battle.Start();
    UniteProperties* atk = battle.Unit("atk");
    UniteProperties* def = battle.Unit("def");
    ASSERT_EQ(HittingDraws(battle, def, atk), 6) << "accuracy 5 hits on draws 0 to 5";
    // HittingDraws left def as the current unit, so the attacker has to be set again.
    battle.Battle->SetCurrentUnite(atk);
    Random::Force({0});
    battle.Battle->ExecuteAttack(def);
    Random::ClearForced();
    ASSERT_EQ(def->GetAccuracy(), -5);
    EXPECT_EQ(HittingDraws(battle, def, atk), 0);

    // The same over many seeded draws of the real random source.
    Random::Seed(11);
    // No draws are forced from here on, as HittingDraws has emptied the queue. The debuff of three
    // steps cannot run out during the loop, because no turn starts in it.
    battle.Battle->SetCurrentUnite(def);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        atk->Hp = 100;
        battle.Battle->ExecuteAttack(atk);
        hits += atk->Hp < 100 ? 1 : 0;
    }
    EXPECT_EQ(hits, 0);
}

// The hit roll of 0 always lands, so unchanged hit points mean an evasion. As with accuracy, N
// evades on draws 0 to N: 94 gives 95, 100 is capped at 95 and gives 96, and 10 - 11 = -1 gives
// none.
TEST(AttackResolution, EvasivenessBelowZeroNeverEvades) {
    const struct {
        const char* Evasiveness;
        int Bonus;
        int Evaded;  // of 100 evasion draws
    } cases[] = {
        {"-1", 0, 0}, {"-100", 0, 0}, {"0", 0, 1}, {"10", -11, 0}, {"10", -10, 1}, {"94", 0, 95}, {"100", 0, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("evasiveness ") + c.Evasiveness + " bonus " + std::to_string(c.Bonus));
        Duel duel("Accuracy=\"95\"", {"Damage=\"10\""}, std::string("Evasiveness=\"") + c.Evasiveness + "\"");
        duel.Def()->EvasivenessBonusEffectValue = c.Bonus;
        int evaded = 0;
        for (int draw = 0; draw < 100; ++draw) {
            duel.Def()->Hp = 100;
            duel.Hit({0, draw});
            evaded += duel.Def()->Hp == 100 ? 1 : 0;
        }
        EXPECT_EQ(evaded, c.Evaded);
    }
}

// Damage is scaled by (100 - defence) percent without a floor at 0: defence -50 turns 20 into 30
// and leaves 70, -100 doubles it to 40 and leaves 60.
TEST(AttackResolution, DefenceBelowZeroAddsToTheDamageTaken) {
    const struct {
        const char* Defense;
        int HpLeft;  // after a hit of 20
    } cases[] = {{"-50", 70}, {"-100", 60}, {"0", 80}, {"50", 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("defence ") + c.Defense);
        Duel duel("Accuracy=\"95\"", {"Damage=\"20\""}, std::string("Defense=\"") + c.Defense + "\"");
        duel.Hit({0, 99});
        EXPECT_EQ(duel.Def()->Hp, c.HpLeft);
    }
}
