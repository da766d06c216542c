#pragma once

#include "support/TestWorld.h"

#include "battle/BattleController.h"
#include "battle/BattlePresenter.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// Inline battles: two squads written as XML, a battle controller that fights them with cells
// of its own, and a presenter that records what the battle shows.
namespace battle_fixture {

// A unit object with the given UniteProperties attributes and one child object per attack.
inline std::string Unit(const std::string& name, const std::string& attributes,
                        std::initializer_list<std::string> attacks = {"Damage=\"10\""}) {
    std::string xml = "<Object name=\"" + name + "\"><UniteProperties " + attributes + "/>";
    int index = 0;
    for (const std::string& attack : attacks)
        xml += "<Object name=\"" + name + "-attack" + std::to_string(index++) + "\"><Attack " + attack + "/></Object>";
    return xml + "</Object>";
}

inline std::string Squad(const std::string& id, std::initializer_list<std::string> units,
                         const std::string& attributes = "") {
    std::string xml = "<Object name=\"" + id + "\" id=\"" + id + "\"><UniteSquad " + attributes + "/>";
    for (const std::string& unit : units) xml += unit;
    return xml + "</Object>";
}

// Records every call of the presenter as one line: "Name unit [value]".
class RecordingPresenter : public BattlePresenter {
public:
    std::vector<std::string> Calls;
    double AttackWait = 0.0;
    bool GridOn = false;  // as the last battle started
    int Count(const std::string& line) const {
        int count = 0;
        for (const auto& call : Calls) count += call == line;
        return count;
    }
    bool Has(const std::string& line) const { return Count(line) > 0; }

    void BattleStarted(BattleController&, bool gridOn) override {
        GridOn = gridOn;
        Calls.push_back("BattleStarted");
    }
    void UnitTurnStarted(UniteProperties& unit) override { Calls.push_back("Turn " + unit.Object().Name); }
    void WaitingForPlayer(UniteProperties& unit) override { Calls.push_back("Waiting " + unit.Object().Name); }
    void UnitMoved(UniteProperties& unit, BattlePosition*, BattlePosition&) override {
        Calls.push_back("Moved " + unit.Object().Name);
    }
    double AttackPlayed(UniteProperties& attacker, UniteProperties& target, const std::vector<UniteProperties*>&,
                        AttackAnimations) override {
        Calls.push_back("Attack " + attacker.Object().Name + " " + target.Object().Name);
        return AttackWait;
    }
    void HitText(UniteProperties& unit, HitTexts kind, int value) override {
        static const char* names[] = {"Damage",        "BlockedDamage", "Healing",  "Missing",
                                      "Fail",          "Shield",        "Immunity", "Resurrection",
                                      "EffectApplied", "Experience",    "LevelUp",  "StepsForward"};
        Calls.push_back(std::string(names[static_cast<int>(kind)]) + " " + unit.Object().Name + " " +
                        std::to_string(value));
    }
    void StatusIconChanged(UniteProperties& unit, StatusIcons icon, bool shown) override {
        static const char* names[] = {"Pass", "Block", "Flag"};
        if (shown) Calls.push_back(std::string("Icon ") + names[static_cast<int>(icon)] + " " + unit.Object().Name);
    }
    void UnitDied(UniteProperties& unit) override { Calls.push_back("Died " + unit.Object().Name); }
    void UnitLeftBattle(UniteProperties& unit) override { Calls.push_back("Left " + unit.Object().Name); }
    void AutoBattleChanged(bool on) override { Calls.push_back(on ? "Auto on" : "Auto off"); }
    void ResultShown(BattleController&, const BattleResult& result) override {
        Calls.push_back("Result " + result.TextKey);
    }
    void BattleCleared(BattleController&) override { Calls.push_back("Cleared"); }
};

// A world with squads "a" (Team1) and "b" (Team2) and a battle controller between them.
class BattleWorld {
public:
    BattleWorld(const std::string& squadA, const std::string& squadB, const std::string& extra = "") {
        std::string scene =
            "<Scene name=\"battle\"><Object name=\"battle\"><BattleController Team1=\"#a\" "
            "Team2=\"#b\"/></Object>" +
            squadA + squadB + extra + "</Scene>";
        auto loaded = world->LoadSceneFromText(scene);
        EXPECT_TRUE(loaded) << loaded.Error();
        Battle = world->Find("battle")->GetComponent<BattleController>();
        A = world->Find("a")->GetComponent<UniteSquad>();
        B = world->Find("b")->GetComponent<UniteSquad>();
    }
    UniteProperties* Unit(const std::string& name) {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<UniteProperties>() : nullptr;
    }
    // Starts the battle and runs it until it ends or waits for the player.
    void Fight() {
        Battle->StartBattle(nullptr);
        Battle->RunPendingSteps();
    }
    // Starts the battle and stops before the first step has run.
    void Start() { Battle->StartBattle(nullptr); }
    // Shown battle: the human player steers squad a and the recording presenter watches.
    void WatchAsPlayer(RecordingPresenter& presenter) {
        Battle->PlayerSquad = A;
        Battle->SetPresenter(&presenter);
    }
    // Runs frames until the battle waits for the human player (true) or has ended (false).
    bool RunUntilWaiting(int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (Battle->IsWaitingForPlayer()) return true;
            if (Battle->BattleState != BattleController::BattleStates::Battle) return false;
            world.Frames(1);
        }
        ADD_FAILURE() << "the battle neither waited nor ended";
        return false;
    }
    std::string Acting() const {
        UniteProperties* unit = Battle->CurrentUnite();
        return unit ? unit->Object().Name : "";
    }

    // Targets of a unit as if it were acting now (the battle must have started).
    std::vector<std::string> TargetsOf(const std::string& name) {
        Battle->SetCurrentUnite(Unit(name));
        UniteSquad* squad = nullptr;
        std::vector<std::string> names;
        for (UniteProperties* target : Battle->GetAvailableTargets2(squad)) names.push_back(target->Object().Name);
        return names;
    }

    TestWorld world;
    BattleController* Battle = nullptr;
    UniteSquad* A = nullptr;
    UniteSquad* B = nullptr;
};

}  // namespace battle_fixture
