#pragma once

#include "support/TestWorld.h"

#include "HeadlessRunner.h"

#include "battle/BattleController.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapItem.h"
#include "missions/MissionController.h"
#include "platform/NavAgent.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

// A shipped mission played headless as a player would: heroes are sent with the map's two taps
// on a target, battles fight themselves (no battle screen), and the turn is ended while the goal
// is not reached. The computer players play their own turns in between.
class MissionPlay {
public:
    static constexpr double STEP = 1.0 / 30.0;
    static constexpr double LONGEST_WALK = 600.0;  // simulated seconds one order may take
    static constexpr int ORDERS_PER_DAY = 4;       // a trigger or a battle may stop a walk early

    MissionPlay(const std::string& scene, std::uint64_t seed) : _world(seed) {
        _loaded = static_cast<bool>(_world->LoadScene(scene));
        _world.Frames(10, STEP);
    }
    bool Loaded() const { return _loaded; }
    // Runs frames of the game, as the window would between two orders.
    void Frames(int count) { _world.Frames(count, STEP); }

    World& W() { return _world.Get(); }
    MainController* Game() { return MainController::CurrentMainController.Get(); }
    MissionController* Mission() { return MissionController::Current(); }
    PlayerController* Human() { return Game() ? Game()->UserPlayerController.Get() : nullptr; }
    SceneObject* Object(const std::string& name) { return _world->Find(name, true); }
    DrawPath* Hero(const std::string& name) {
        SceneObject* object = Object(name);
        return object ? object->GetComponent<DrawPath>() : nullptr;
    }
    int Day() { return Game() ? Game()->Day : 0; }
    // Whether a battle is being fought anywhere on the map.
    bool BattleRuns() {
        for (BattleController* battle : _world->FindAll<BattleController>(true))
            if (battle->BattleState == BattleController::BattleStates::Battle) return true;
        for (DrawPath* hero : _world->FindAll<DrawPath>())
            if (hero->InBattle) return true;
        return false;
    }

    // The player selects the hero (a tap on it), then taps the target twice: the first tap shows
    // the path, the second runs. A target that is no map site (a spot on the map) is tapped on the
    // ground beneath it.
    void Order(DrawPath& hero, SceneObject& target) {
        if (PlayerController* owner = hero.PlayerController.Get(); owner && owner->TargetMapHero.Get() != &hero)
            owner->SetTargetMapHero(&hero);
        _world.Frames(1, STEP);
        glm::vec3 at = target.GetTransform().Position();
        SceneObject* tapped = &target;
        if (!target.GetComponentInParent<MapItem>())
            if (SceneObject* ground = _world->Find("Map"); ground && ground->Tag == "Map") tapped = ground;
        hero.GoTo(*tapped, at);
        _world.Frames(3, STEP);  // the path is found and drawn
        hero.GoTo(*tapped, at);
    }

    // Frames until the hero stands still and no battle runs (or the walk takes too long).
    void PlayOrder(DrawPath& hero) {
        Ref<DrawPath> walker(&hero);
        double start = _world->Time();
        _world.Frames(2, STEP);
        while (_world->Time() - start < LONGEST_WALK) {
            bool moving = walker && walker->IsRunnig();
            if (!moving && !BattleRuns()) {
                _world.Frames(5, STEP);  // the result closes and the map comes back
                if (!BattleRuns() && !(walker && walker->IsRunnig())) return;
            }
            _world.Frames(1, STEP);
        }
    }

    // Ends the human player's turn; false when the day never comes back.
    bool EndDay() {
        std::string error;
        bool played = HeadlessRunner::PlayOneDay(*_world, false, error);
        if (!played) _error = error;
        return played;
    }

    // Sends the hero to the target day after day until `reached` holds, the hero is gone or `days`
    // turns have been ended; true when reached.
    bool Reach(const std::string& heroName, const std::string& targetName, const std::function<bool()>& reached,
               int days) {
        for (int day = 0; day <= days; ++day) {
            for (int order = 0; order < ORDERS_PER_DAY && !reached(); ++order) {
                DrawPath* hero = Hero(heroName);
                SceneObject* target = Object(targetName);
                if (!hero || !hero->Object().ActiveInHierarchy() || !target) return reached();
                if (hero->CurrentStrokeRange <= 0.0f) break;
                Order(*hero, *target);
                PlayOrder(*hero);
            }
            if (reached()) return true;
            if (day < days && !EndDay()) return false;
        }
        return reached();
    }

    const std::string& Error() const { return _error; }

private:
    TestWorld _world;
    bool _loaded = false;
    std::string _error;
};

// Where the game stands, for failure messages: the day, the mission's objective and outcome, every
// hero with its place and squad, and every battle fought so far.
inline std::string Trace(MissionPlay& play) {
    std::string text = "day " + std::to_string(play.Day());
    if (MissionController* mission = play.Mission())
        text += ", objective " + std::to_string(mission->SequentialActionsIndex) +
                (mission->IsFailed() ? ", failed" : "") + (mission->IsWon() ? ", won" : "");
    for (DrawPath* hero : play.W().FindAll<DrawPath>()) {
        glm::vec3 at = hero->GetTransform().Position();
        UniteSquad* squad = hero->CurrentUniteSquad();
        text += "; " + hero->Name + " at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.z)) + " with " +
                std::to_string(squad ? squad->GetAllAliveUnites().size() : 0) + " units";
    }
    for (BattleController* battle : play.W().FindAll<BattleController>(true))
        for (const BattleController::BattleRecord& record : battle->BattleRecords)
            text += "; day " + std::to_string(record.Day) + " " + record.Attacker + " against " + record.Defender +
                    ": " + record.Winner + " won";
    return text;
}

// Sir Roland calls at Westholm and takes a swordsman and an archer of its garrison along, as the
// castle screen moves them into the free cells of his squad; true when his squad is then full.
inline ::testing::AssertionResult RolandTakesTheGarrisonAlong(MissionPlay& play) {
    DrawPath* roland = play.Hero("HeroHuman1");
    MapCastle* westholm = play.Object("CastleHuman")->GetComponent<MapCastle>();
    if (!play.Reach(
            "HeroHuman1", "CastleHuman", [&] { return roland->LastCastle.Get() == westholm; }, 1))
        return ::testing::AssertionFailure() << "Westholm not reached; " << Trace(play);
    UniteSquad* squad = roland->CurrentUniteSquad();
    UniteSquad* garrison = westholm->CastleGarrisonUniteSquad.Get();
    if (!garrison) return ::testing::AssertionFailure() << "Westholm has no garrison";
    auto garrisonUnit = [&](const std::string& name) -> UniteProperties* {
        for (UniteProperties* unit : garrison->GetAllAliveUnites())
            if (unit->Name == name) return unit;
        return nullptr;
    };
    for (auto [name, line, position] : {std::tuple{"Swordsman", 0, 2}, std::tuple{"Archer", 1, 2}}) {
        UniteProperties* unit = garrisonUnit(name);
        if (!unit) return ::testing::AssertionFailure() << "no " << name << " in the garrison";
        if (SquadArrangement::Move(*unit, squad, line, position) != SquadArrangement::Refusals::None)
            return ::testing::AssertionFailure() << name << " refused";
    }
    if (squad->GetAllAliveUnites().size() != 6u) return ::testing::AssertionFailure() << "the squad is not full";
    return ::testing::AssertionSuccess();
}
