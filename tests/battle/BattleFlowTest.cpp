/*
 * Runs whole battles and checks their course: turn order, player commands, retreat, lasting
 * effects at the start of a turn, victory, losses, experience and the stalemate rules. Headless
 * battles run to their end in one call, while shown ones advance by frames and stop whenever the
 * player's unit must choose. A test then forces the draws for the coming rolls, gives a command
 * and runs on to the next stop. Forced draws are used in the order in which units act, so
 * initiative values are chosen to fix that order.
 */
#include "BattleFixture.h"

#include "battle/BattlePosition.h"
#include "units/Attack.h"

using battle_fixture::BattleWorld;
using battle_fixture::RecordingPresenter;
using battle_fixture::Squad;
using battle_fixture::Unit;
using States = UniteProperties::BattleUniteStates;

namespace {
// Reads the names from the controller's own turn list, so a test can compare the whole order at
// once.
std::vector<std::string> Order(BattleController& battle) {
    std::vector<std::string> names;
    for (const auto& unit : battle.SequenceOrder) names.push_back(unit->Object().Name);
    return names;
}
}  // namespace

// Units a2 and b1 tie at 70, as do a1 and b2 at 50, and in both ties the unit of Team1 comes
// first. a3 is capped at 95 before its penalty of 30, so it stands between the pairs at 65.
TEST(BattleFlow, TurnOrderFollowsInitiativeWithTheAttackerFirstOnTies) {
    BattleWorld battle(Squad("a", {Unit("a1", "Initiative=\"50\""), Unit("a2", "Initiative=\"70\" Position=\"1\""),
                                   Unit("a3", "Initiative=\"99\" Position=\"2\"")}),
                       Squad("b", {Unit("b1", "Initiative=\"70\""), Unit("b2", "Initiative=\"50\" Position=\"1\"")}));
    battle.Unit("a3")->InitiativeBonusEffectValue = -30;  // as its bonus effects leave it
    battle.Start();
    EXPECT_EQ(Order(*battle.Battle), (std::vector<std::string>{"a2", "b1", "a3", "a1", "b2"}))
        << "95 capped minus 30 gives 65";
    // a1 would now have 90 and lead the order if the list were sorted again during the battle.
    battle.Unit("a1")->InitiativeBonusEffectValue = 40;
    battle.Battle->RunPendingSteps();
    EXPECT_EQ(Order(*battle.Battle), (std::vector<std::string>{"a2", "b1", "a3", "a1", "b2"}))
        << "the order is fixed at the start";
}

// No draws are forced because the outcome does not hang on them: one blow of 40 kills a rat of 30,
// while a bite costs the knight at most 5 of his 300. Two kills at 50 points each make 100, which
// is one level with nothing left over.
TEST(BattleFlow, AHeadlessBattleRunsToItsEndAndTheWinnerGainsTheExperience) {
    BattleWorld battle(
        Squad("a", {Unit("knight", "Hp=\"300\" MaxHp=\"300\" Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"40\""})}),
        Squad("b",
              {Unit("rat", "Hp=\"30\" MaxHp=\"30\" ExperienceForKilling=\"50\"", {"Damage=\"5\""}),
               Unit("rat2", "Hp=\"30\" MaxHp=\"30\" Position=\"1\" ExperienceForKilling=\"50\"", {"Damage=\"5\""})}));
    battle.Fight();
    ASSERT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
    EXPECT_EQ(battle.Battle->LastResult().Winner, battle.A);
    EXPECT_FALSE(battle.B->IsAlive(true));
    EXPECT_EQ(battle.Unit("knight")->Level, 2) << "100 points: exactly one level";
    EXPECT_EQ(battle.Unit("knight")->Experience, 0);
    // Two rats need two blows, so the battle cannot take fewer than two unit turns; misses and the
    // rats' own turns add more.
    EXPECT_GE(battle.Battle->UnitTurns(), 2);
    EXPECT_EQ(battle.Battle->LastResult().TextKey, "") << "no human player: no result panel";
}

// The result's losses are the units that fell in this battle: a soldier who fell in an earlier
// one and was not raised stands dead in the squad from the start and is no loss of this battle.
TEST(BattleFlow, TheLossesOfABattleAreOnlyTheUnitsThatFellInIt) {
    struct Case {
        const char* Label;
        const char* Veteran;  // UniteProperties attributes of the winner's second unit
        std::vector<std::string> WinnerLosses;
    };
    // The veteran's attack does no damage, so he never decides the battle. Only his hit points
    // differ: already 0, 1 so that a single bite kills him, or 80 so that bites of 10 leave him
    // standing.
    const Case cases[] = {
        {"fallen before the battle", R"(Position="1" Hp="0" MaxHp="80" Initiative="1")", {}},
        {"falls in the battle", R"(Position="1" Hp="1" MaxHp="80" Initiative="1" Evasiveness="0")", {"veteran"}},
        {"lives through it", R"(Position="1" Hp="80" MaxHp="80" Initiative="1")", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        BattleWorld battle(
            Squad("a", {Unit("knight", R"(Hp="300" MaxHp="300" Initiative="90" Accuracy="95")", {R"(Damage="40")"}),
                        Unit("veteran", c.Veteran, {R"(Damage="0")"})}),
            // The rat's bite reaches the whole squad, so a veteran of 1 hit point falls at its turn.
            Squad("b",
                  {Unit("rat",
                        R"(Hp="60" MaxHp="60" Initiative="50" Accuracy="95" DamageAreaType="All" TargetCount="All")",
                        {R"(Damage="10")"})}));
        // The rat's 60 hit points survive the knight's first blow of 40, so it gets to bite at
        // least once before it dies. With initiative 50 it acts between the knight and the
        // veteran.
        battle.Fight();
        ASSERT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
        ASSERT_EQ(battle.Battle->LastResult().Winner, battle.A);
        EXPECT_EQ(battle.Battle->LastResult().WinnerLosses, c.WinnerLosses);
        EXPECT_EQ(battle.Battle->LastResult().LooserLosses, std::vector<std::string>{"rat"});
    }
}

// The orc is frozen for one of its turns. That turn is still announced to the presenter, which is
// why the count is 1 although the mage is unhurt. On its next turn the orc has its old state back
// and takes 10 from the mage.
TEST(BattleFlow, AParalysedUnitLosesItsTurnAndGetsItsStateBack) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("mage", "Initiative=\"90\" Accuracy=\"95\" DamageAreaType=\"All\" Hp=\"500\" MaxHp=\"500\"",
                         {"Name=\"freeze\" EffectType=\"Paralysis\" MaxActionTimeInSteps=\"1\""})}),
        Squad("b", {Unit("orc", "Initiative=\"50\" Accuracy=\"95\"", {"Damage=\"10\""})}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    // One draw is enough, since a paralysis takes a hit roll and no evasion roll.
    Random::Force({0});
    battle.Battle->SetBattlePositionForAction(battle.Unit("orc"));
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("mage")->Hp, 500) << "the orc lost its turn";
    EXPECT_EQ(presenter.Count("Turn orc"), 1);
    battle.Battle->Pass();
    // The draws can be queued after Pass because the orc acts in the frames that RunUntilWaiting
    // runs, not inside the command itself.
    Random::Force({0, 99});
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("mage")->Hp, 490) << "the orc acts again";
    EXPECT_EQ(presenter.Count("Turn orc"), 2);
    EXPECT_TRUE(presenter.Has("Icon Pass mage"));
}

// After the first strike the battle waits again with the same unit acting and no turn of the dummy
// in between. Two strikes of 10 leave 80. The dummy's attack does 0 damage, so its unforced rolls
// cannot change the result.
TEST(BattleFlow, ADoubleAttackerChoosesTwiceInOneTurn) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("twin", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"10\" EffectType=\"DoubleAttack\""})}),
        Squad("b", {Unit("dummy", "Initiative=\"10\" Hp=\"100\"", {"Damage=\"0\""})}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    Random::Force({0, 99});
    battle.Battle->SetBattlePositionForAction(battle.Unit("dummy"));
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Acting(), "twin");
    EXPECT_EQ(presenter.Count("Turn dummy"), 0) << "still the same turn";
    Random::Force({0, 99});
    battle.Battle->SetBattlePositionForAction(battle.Unit("dummy"));
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("dummy")->Hp, 80);
    EXPECT_EQ(presenter.Count("Turn dummy"), 1) << "the third choice is in the next turn";
}

// The same blow of 30 lands twice with the same draws: against the stance it costs 15 and leaves
// 85, after a pass it costs the full 30 and leaves 55. The guard acts first in each round, so the
// brute's blow falls between two of its turns.
TEST(BattleFlow, DefenceHalvesTheDamageUntilTheNextTurnAndPassDoesNothing) {
    RecordingPresenter presenter;
    BattleWorld battle(Squad("a", {Unit("guard", "Initiative=\"90\"", {"Damage=\"10\""})}),
                       Squad("b", {Unit("brute", "Initiative=\"50\" Accuracy=\"95\"", {"Damage=\"30\""})}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    battle.Battle->Defence();
    Random::Force({0, 99});
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("guard")->Hp, 85);
    // The stance has to be gone by the time the guard chooses again, or the second blow would be
    // halved as well.
    EXPECT_EQ(battle.Unit("guard")->BattleUniteState, States::Attack) << "the stance ends when its turn comes";
    EXPECT_TRUE(presenter.Has("Icon Block guard"));
    battle.Battle->Pass();
    Random::Force({0, 99});
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("guard")->Hp, 55);
    EXPECT_EQ(battle.Unit("brute")->Hp, 100) << "passing attacked nobody";
    battle.Battle->Pass();
    battle.Battle->Pass();  // ignored: the battle no longer waits
    EXPECT_FALSE(battle.Battle->IsWaitingForPlayer());
}

// A retreat is not immediate. The command puts the unit into StepBack, the enemy still gets its
// turn and hits for 10, and the unit leaves when its own turn comes round again. Its squad then
// loses although nobody has died.
TEST(BattleFlow, ARetreatingSquadLeavesLosesAndKeepsItsUnits) {
    RecordingPresenter presenter;
    BattleWorld battle(Squad("a", {Unit("scout", "Initiative=\"90\"", {"Damage=\"10\""})}),
                       Squad("b", {Unit("troll", "Initiative=\"50\" Accuracy=\"95\"", {"Damage=\"10\""})}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    battle.Battle->Retreat();
    EXPECT_EQ(battle.Unit("scout")->BattleUniteState, States::StepBack);
    Random::Force({0, 99});
    // False means that the battle ended without asking for another command; the departing unit
    // gets no choice on its last turn.
    EXPECT_FALSE(battle.RunUntilWaiting()) << "the scout leaves at its next turn without waiting";
    EXPECT_EQ(battle.Unit("scout")->Hp, 90) << "it could still be hit before leaving";
    EXPECT_EQ(battle.Unit("scout")->BattleUniteState, States::LiveBattle);
    EXPECT_EQ(battle.Battle->LastResult().Winner, battle.B);
    // The scout has left the battle but still counts as alive here, so a squad that got away is
    // not taken for a destroyed one.
    EXPECT_TRUE(battle.A->IsAlive(true));
    EXPECT_EQ(battle.Battle->LastResult().TextKey, "Fiasco!");
    EXPECT_TRUE(presenter.Has("Result Fiasco!"));
    EXPECT_EQ(battle.Unit("troll")->Experience, 30) << "experience for the departed unit";
    EXPECT_TRUE(presenter.Has("Left scout"));

    // Showing the result and clearing the battle are separate steps: closing the result is what
    // makes the presenter clear up.
    battle.Battle->CloseResult();
    EXPECT_TRUE(presenter.Has("Cleared"));
}

// The refused command must not use up the turn: the battle still waits for the same player, and
// the guard stays in Attack instead of StepBack.
TEST(BattleFlow, RetreatIsRefusedToACastleGarrison) {
    RecordingPresenter presenter;
    BattleWorld battle(Squad("a", {Unit("guard", "Initiative=\"90\"")}, "InCastle=\"true\""),
                       Squad("b", {Unit("troll", "Initiative=\"50\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    battle.Battle->Retreat();
    EXPECT_TRUE(battle.Battle->IsWaitingForPlayer());
    EXPECT_EQ(battle.Unit("guard")->BattleUniteState, States::Attack);
}

// The knight kills the rat with the first two draws. If he is wounded, the battle goes on for the
// priest, who uses the third draw and heals 50 to 70, making two unit turns. At full health there
// is nothing to heal and the count stays at one.
TEST(BattleFlow, AWoundedWinnerWithAHealerGetsOneMoreTurn) {
    struct Case {
        const char* Rule;
        const char* KnightHp;
        int HpAfter;
        int Turns;
    } cases[] = {{"wounded: the healer heals once more", "Hp=\"50\"", 70, 2},
                 {"at full health: the battle ends at once", "Hp=\"100\"", 100, 1}};
    for (const auto& c : cases) {
        BattleWorld battle(
            Squad("a",
                  {Unit("knight", std::string(c.KnightHp) + " Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"50\""}),
                   Unit("priest", "Initiative=\"10\" TargetType=\"MyOwn\" Accuracy=\"95\" Line=\"1\"",
                        {"Damage=\"20\" EffectType=\"Healing\""})}),
            Squad("b", {Unit("rat", "Hp=\"1\" Initiative=\"50\"")}));
        // The draws must be queued before Fight, which runs the whole headless battle in one call.
        Random::Force({0, 99, 0});
        battle.Fight();
        EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End) << c.Rule;
        EXPECT_EQ(battle.Unit("knight")->Hp, c.HpAfter) << c.Rule;
        EXPECT_EQ(battle.Battle->UnitTurns(), c.Turns) << c.Rule;
        // At full health the healer's draw is never used and would reach the next test if it
        // stayed queued.
        Random::ClearForced();
    }
}

// Both attacks do no damage, so only the poison can hurt the victim: 60 at each of its turns, 100
// to 40 and then to 0. That second turn falls in the round in which the runner leaves. Neither
// side then has a unit in the battle, and the side whose unit still lives wins.
TEST(BattleFlow, BothSidesOutAtOnceLeaveTheSideThatGotAwayStanding) {
    RecordingPresenter presenter;
    BattleWorld battle(Squad("a", {Unit("runner", "Initiative=\"90\"", {"Damage=\"0\""})}),
                       Squad("b", {Unit("victim", "Initiative=\"50\" Hp=\"100\"", {"Damage=\"0\""})}));
    Attack poison;
    poison.Name = "poison";
    poison.Damage = 60;
    poison.EffectType = Attack::EffectTypes::PeriodicDamage;
    poison.MaxActionTimeInSteps = 2;
    poison.SetOwner(battle.Unit("runner"));
    poison.SetTarget(battle.Unit("victim"));
    // The effect is given before the battle starts and stays in force through the start. The clone
    // is needed because poison is a local variable.
    battle.Unit("victim")->GetAttack(Attack::CloneAttack(poison));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    battle.Battle->Retreat();
    EXPECT_FALSE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("runner")->BattleUniteState, States::LiveBattle);
    EXPECT_EQ(battle.Unit("victim")->Hp, 0);
    EXPECT_EQ(battle.Battle->LastResult().Winner, battle.A);
    EXPECT_EQ(battle.Battle->LastResult().Looser, battle.B);
    // The survivor is on the winning side, but he had left the battle and so takes no share of the
    // experience.
    EXPECT_EQ(battle.Unit("runner")->Experience, 0) << "units out of the battle earn nothing";
}

// Three battles that neither side can win: nobody can be hurt, nobody attacks, or the damage is
// healed back. Each must still end, and always the same way: squad a, which is Team1, withdraws
// alive and squad b is the winner.
TEST(BattleFlow, NoBattleLastsForEverTheAttackerWithdraws) {
    struct Case {
        const char* Rule;
        std::string A, B;
    } cases[] = {
        {"mutual immunity",
         Squad("a",
               {Unit("a1", "Immunity=\"Weapon\" Accuracy=\"95\""), Unit("a2", "Immunity=\"Weapon\" Position=\"1\"")}),
         Squad("b", {Unit("b1", "Immunity=\"Weapon\" Accuracy=\"95\"")})},
        {"only healers", Squad("a", {Unit("a1", "TargetType=\"MyOwn\"", {"Damage=\"5\" EffectType=\"Healing\""})}),
         Squad("b", {Unit("b1", "TargetType=\"MyOwn\"", {"Damage=\"5\" EffectType=\"Healing\""})})},
        {"damage healed back every round",
         Squad("a", {Unit("a1", "Accuracy=\"95\" Initiative=\"90\" Evasiveness=\"95\"", {"Damage=\"10\""})}),
         Squad("b", {Unit("b1", "Hp=\"500\" MaxHp=\"500\" Initiative=\"50\" Accuracy=\"0\"", {"Damage=\"1\""}),
                     Unit("b2", "TargetType=\"MyOwn\" Accuracy=\"95\" Initiative=\"10\" Position=\"1\"",
                          {"Damage=\"10\" EffectType=\"Healing\""})})},
    };
    for (const auto& c : cases) {
        BattleWorld battle(c.A, c.B);
        Random::Force({});
        battle.Fight();
        ASSERT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End) << c.Rule;
        EXPECT_TRUE(battle.Battle->WasStalemate()) << c.Rule;
        EXPECT_TRUE(battle.Battle->LastResult().Stalemate) << c.Rule;
        EXPECT_EQ(battle.Battle->LastResult().Winner, battle.B) << c.Rule;
        // An upper bound is enough here, since the rounds in the third case depend on random hits.
        // The exact counts have tests of their own below.
        EXPECT_LE(battle.Battle->Rounds(), BattleController::MAX_ROUNDS) << c.Rule;
        // Withdrawal must look like a retreat and not like a defeat: each unit of the attacker is
        // out of the battle and keeps its hit points.
        for (const auto& unit : battle.A->Unites) {
            EXPECT_EQ(unit->BattleUniteState, States::LiveBattle) << c.Rule;
            EXPECT_GT(unit->Hp, 0) << c.Rule << ": nobody is destroyed";
        }
        EXPECT_TRUE(battle.B->IsAlive(false)) << c.Rule;
    }
}

// Immunity makes the battle quiet from its first round, so the number of rounds equals the limit
// exactly. Two units act in each round, which gives twice as many unit turns.
TEST(BattleFlow, TheStalemateCountsTenQuietRoundsInARow) {
    BattleWorld battle(Squad("a", {Unit("a1", "Immunity=\"Weapon\"")}),
                       Squad("b", {Unit("b1", "Immunity=\"Weapon\"")}));
    battle.Fight();
    EXPECT_EQ(battle.Battle->Rounds(), BattleController::STALEMATE_ROUNDS);
    EXPECT_EQ(battle.Battle->UnitTurns(), 2 * BattleController::STALEMATE_ROUNDS);
}

// A shown battle runs by frames and not in one call, so the stalemate rule is checked on that path
// too.
TEST(BattleFlow, AShownStalemateUnderAutomaticCombatEndsToo) {
    RecordingPresenter presenter;
    BattleWorld battle(Squad("a", {Unit("a1", "Immunity=\"Weapon\"")}),
                       Squad("b", {Unit("b1", "Immunity=\"Weapon\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    // Hands the player's side to the computer. Without it the battle would stop at each turn of
    // a1, and RunUntilWaiting would return true.
    battle.Battle->AutoBattle();
    EXPECT_FALSE(battle.RunUntilWaiting());
    EXPECT_TRUE(battle.Battle->WasStalemate());
    EXPECT_TRUE(presenter.Has("Result Fiasco!")) << "the attacking human player withdrew";
}

// The chosen target stands in the second line, yet the attack reaches each living enemy. b1 has 0
// hit points from the start: it takes no draws from the list and gets no turn, although its
// initiative of 80 would put it ahead of its whole squad.
TEST(BattleFlow, AMassAttackHitsEveryEnemyInTheBattleAndTheDeadNeverAct) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("mage", "Initiative=\"90\" Accuracy=\"95\" DamageAreaType=\"All\" TargetCount=\"All\"",
                         {"Damage=\"10\" AttackTypesList=\"Fire\""})}),
        Squad("b", {Unit("b0", "Initiative=\"10\""), Unit("b1", "Position=\"1\" Hp=\"0\" Initiative=\"80\""),
                    Unit("b2", "Position=\"2\" Initiative=\"10\" Immunity=\"Fire\""),
                    Unit("b3", "Line=\"1\" Initiative=\"10\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    // In order: b0 is hit and does not evade, b2 is hit but immune, b3 is hit and does not evade.
    // An extra roll anywhere would shift the later draws onto the wrong unit.
    Random::Force({0, 99, 0, 0, 99});  // hit and evasion rolls; the immune one needs no evasion roll
    battle.Battle->SetBattlePositionForAction(battle.Unit("b3"));
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("b0")->Hp, 90);
    EXPECT_EQ(battle.Unit("b2")->Hp, 100);
    EXPECT_TRUE(presenter.Has("Immunity b2 0"));
    EXPECT_EQ(battle.Unit("b3")->Hp, 90);
    EXPECT_EQ(battle.Unit("b1")->Hp, 0);
    EXPECT_EQ(presenter.Count("Turn b1"), 0) << "dead at the start: never acts";
    EXPECT_EQ(presenter.Count("Turn b0"), 1);
}

// Lasting effects are worked off before a retreating unit leaves. The curse takes 40 from a runner
// with 30 at the start of the turn on which he would have got away, so he is shown as dead and not
// as departed.
TEST(BattleFlow, ARetreatingUnitKilledByALastingEffectSimplyDies) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("runner", "Initiative=\"90\" Hp=\"30\""), Unit("mate", "Position=\"1\"")}),
        Squad("b", {Unit("witch", "Initiative=\"50\" DamageAreaType=\"All\" Accuracy=\"95\"",
                         {"Name=\"rot\" Damage=\"40\" EffectType=\"PeriodicDamage\" MaxActionTimeInSteps=\"2\""})}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    battle.Battle->Retreat();
    ASSERT_TRUE(battle.RunUntilWaiting());  // mate waits; the witch has cursed the runner (fewest hit points)
    battle.Battle->Pass();
    battle.RunUntilWaiting();
    EXPECT_EQ(battle.Unit("runner")->Hp, 0);
    EXPECT_TRUE(presenter.Has("Died runner"));
    EXPECT_FALSE(presenter.Has("Left runner"));
}

// Four unusual starts: one empty squad, two empty squads, a missing or doubled team, and a second
// start during a battle. Empty squads give a battle that ends, while a bad pair of teams is
// refused before it begins.
TEST(BattleFlow, BattlesWithMissingOrEmptySquadsEndOrAreRefusedWithAMessage) {
    {
        BattleWorld battle(Squad("a", {Unit("a1", "")}), Squad("b", {}));
        battle.Fight();
        EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
        EXPECT_EQ(battle.Battle->LastResult().Winner, battle.A);
    }
    {
        BattleWorld battle(Squad("a", {}), Squad("b", {}));
        battle.Fight();
        // With nobody on either side the only thing required is that the battle ends.
        EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
    }
    {
        BattleWorld battle(Squad("a", {Unit("a1", "")}), Squad("b", {Unit("b1", "")}));
        LogRecorder log;
        // The same squad on both sides and, further down, no second squad at all are refused with
        // the same message. The state stays at Start, so the controller can be tried again after
        // the first refusal.
        battle.Battle->Team2 = battle.A;
        battle.Fight();
        EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::Start);
        battle.Battle->Team2.Reset();
        battle.Fight();
        EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::Start);
        EXPECT_EQ(log.Count("two different squads"), 2);
    }
    {
        BattleWorld battle(Squad("a", {Unit("a1", "")}), Squad("b", {Unit("b1", "")}));
        battle.Start();
        // Created after the first start, so it records just what the second one logs. The second
        // call must leave the running battle alone, which is why that battle can still be run to
        // its end.
        LogRecorder log;
        battle.Start();
        EXPECT_TRUE(log.Contains("already running"));
        battle.Battle->RunPendingSteps();
        EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
    }
}

// The battle is waiting for the player when its presenter is taken away. Nobody can then give a
// command, so the controller stops waiting and plays the rest itself, within a few frames.
TEST(BattleFlow, ABattleWhosePresenterGoesAwayFinishesUnshown) {
    auto presenter = std::make_unique<RecordingPresenter>();
    BattleWorld battle(Squad("a", {Unit("hero", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"30\""})}),
                       Squad("b", {Unit("orc", "Initiative=\"10\" Accuracy=\"95\"")}));
    battle.WatchAsPlayer(*presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    // Detach before destroying: the controller was given a plain pointer, which would otherwise
    // dangle once the presenter is reset.
    battle.Battle->SetPresenter(nullptr);
    presenter.reset();
    battle.world.Frames(3);
    EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
    EXPECT_FALSE(battle.Battle->IsWaitingForPlayer());
}

// The twin acts first and kills the victim with one strike. Its second strike finds the archer out
// of reach, and a turn that went on waiting for a target would never end.
TEST(BattleFlow, ADoubleAttackerLeftWithoutASecondTargetEndsItsTurn) {
    BattleWorld battle(Squad("a", {Unit("front", "Position=\"2\" Initiative=\"10\" Accuracy=\"0\""),
                                   Unit("twin", "Line=\"1\" Position=\"2\" Initiative=\"90\" Accuracy=\"95\"",
                                        {"Damage=\"10\" EffectType=\"DoubleAttack\""})}),
                       Squad("b", {Unit("victim", "Position=\"1\" Hp=\"1\" Initiative=\"50\""),
                                   Unit("archer", "Position=\"0\" DamageAreaType=\"All\" Initiative=\"50\"")}));
    battle.Start();
    // These two draws cover the twin's first strike. Later rolls are left to chance, since the
    // test asks only that the battle reaches its end.
    Random::Force({0, 99});
    battle.Battle->RunPendingSteps();
    EXPECT_EQ(battle.Unit("victim")->Hp, 0);
    EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End)
        << "the turn ended (the archer is never within the twin's side reach) and the battle went on to its end";
}

// Progress is measured by the lowest hit points reached so far, not by change from one round to
// the next. The troll goes 500, 490, 500, 490 and so on, so only the first round counts as
// progress.
TEST(BattleFlow, HitPointsHealedBackAndLostAgainAreNoProgress) {
    BattleWorld battle(
        Squad("a", {Unit("knight", "Initiative=\"50\" Accuracy=\"95\"", {"Damage=\"10\""})}),
        Squad("b", {Unit("troll", "Initiative=\"90\" Hp=\"500\" MaxHp=\"500\" TargetType=\"MyOwn\" Accuracy=\"95\"",
                         {"Damage=\"10\" EffectType=\"Healing\""})}));
    battle.Start();
    // Each round the troll heals itself first; the knight hits in odd rounds and misses in even
    // ones, so every round starts with other hit points than the one before, but after the first
    // hit the troll never goes below 490 again.
    for (int round = 1; round <= BattleController::MAX_ROUNDS + 1; ++round) {
        // Draws are added to the end of the queue, one batch per round. An odd round has the
        // heal's hit roll, then the knight's hit and evasion rolls; an even round has the heal and
        // a knight's miss on 99. More batches are queued than the battle can have rounds, so the
        // pattern cannot run out.
        if (round % 2 == 1)
            Random::Force({0, 0, 99});
        else
            Random::Force({0, 99});
    }
    battle.Battle->RunPendingSteps();
    Random::ClearForced();
    EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
    EXPECT_TRUE(battle.Battle->WasStalemate());
    // Round 1 brings the low of 490 and the quiet rounds are counted from round 2. Comparing each
    // round with the one before would have kept the battle going far longer.
    EXPECT_EQ(battle.Battle->Rounds(), 1 + BattleController::STALEMATE_ROUNDS);
    EXPECT_EQ(battle.Unit("knight")->BattleUniteState, States::LiveBattle);
}

// Two events have to restart the quiet count: a death in the first block and a resurrection in the
// second. Both are placed late in a run of quiet rounds but before the limit, so a count that
// simply went on would end the battle too early.
TEST(BattleFlow, ADeathOrAResurrectionStartsTheQuietCountAfresh) {
    {
        // The knight misses the rat (1 hit point) for eight rounds and kills it in the ninth;
        // then only the immune troll is left. The rat and the troll only defend.
        BattleWorld battle(Squad("a", {Unit("knight", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"10\""})}),
                           Squad("b", {Unit("rat", "Hp=\"1\" Initiative=\"10\" TargetType=\"MyOwn\"", {}),
                                       Unit("troll", "Immunity=\"Weapon\" Position=\"1\" TargetType=\"MyOwn\"", {})}));
        battle.Start();
        // One draw per round is enough, because the knight's miss needs no evasion roll and the
        // two defenders roll nothing.
        for (int round = 1; round <= 8; ++round) Random::Force({99});
        Random::Force({0, 99});
        battle.Battle->RunPendingSteps();
        Random::ClearForced();
        EXPECT_EQ(battle.Unit("rat")->Hp, 0);
        EXPECT_TRUE(battle.Battle->WasStalemate());
        // The kill comes in round 9 and the full number of quiet rounds follows it. Without the
        // restart the battle would stop at the limit itself, one round after the kill.
        EXPECT_EQ(battle.Battle->Rounds(), 9 + BattleController::STALEMATE_ROUNDS);
    }
    {
        // The necromancer fails for five rounds and raises the fallen guard in the sixth: 0 to 1
        // hit point, no new low, yet progress. Nobody can harm anybody.
        BattleWorld battle(
            Squad("a", {Unit("ghost", "Immunity=\"Weapon\" Initiative=\"90\"", {"Damage=\"0\""})}),
            Squad("b", {Unit("guard", "Hp=\"0\" Immunity=\"Weapon\" Initiative=\"10\"", {"Damage=\"0\""}),
                        Unit("necromancer",
                             "Immunity=\"Weapon\" Line=\"1\" TargetType=\"MyOwn\" Initiative=\"50\" Accuracy=\"95\"",
                             {"Damage=\"0\" EffectType=\"Resurrection\" AttackTypesList=\"Life\""})}));
        battle.Start();
        // Each round: the ghost's accuracy roll, then the necromancer's.
        for (int round = 1; round <= 5; ++round) Random::Force({0, 99});
        // The sixth round differs from the five before only in the second draw: the necromancer's
        // 0 succeeds where 99 failed. The ghost's hit needs no evasion roll, as its target is
        // immune.
        Random::Force({0, 0});
        battle.Battle->RunPendingSteps();
        Random::ClearForced();
        EXPECT_EQ(battle.Unit("guard")->Hp, 1);
        EXPECT_TRUE(battle.Battle->WasStalemate());
        // Going from 0 to 1 hit point is a rise, so a rule that looks only for new lows would miss
        // it and end the battle at the first limit.
        EXPECT_EQ(battle.Battle->Rounds(), 6 + BattleController::STALEMATE_ROUNDS);
    }
}

// The other way to end without a winner by force: the troll loses 1 hit point in each round, so no
// round is quiet and only the overall round limit can stop the battle. His 100000 hit points are
// there to outlast it.
TEST(BattleFlow, SteadyDamageGoesOnUntilTheRoundLimit) {
    BattleWorld battle(
        Squad("a", {Unit("knight", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"1\""})}),
        Squad("b", {Unit("troll", "Initiative=\"10\" Hp=\"100000\" MaxHp=\"100000\"", {"Damage=\"0\""})}));
    battle.Start();
    // The knight hits (not evaded) every round; the troll's harmless blow needs its accuracy roll
    // and the knight's evasion roll.
    for (int round = 1; round <= BattleController::MAX_ROUNDS + 1; ++round) Random::Force({0, 99, 0, 99});
    battle.Battle->RunPendingSteps();
    Random::ClearForced();
    // The flag covers both endings, too many quiet rounds and reaching the round limit.
    EXPECT_TRUE(battle.Battle->WasStalemate());
    EXPECT_EQ(battle.Battle->Rounds(), BattleController::MAX_ROUNDS) << "every round was a new low";
    // One point lost per round confirms that the knight struck in each round, including the last,
    // and that none was played beyond the limit.
    EXPECT_EQ(battle.Unit("troll")->Hp, 100000 - BattleController::MAX_ROUNDS);
}
