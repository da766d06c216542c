/*
 * Turns each presenter call into one string appended to a shared vector, so a test can compare
 * what the screen was told as plain text. The overrides write to that vector; the queries read it
 * by prefix, by whole line or by position, and Clear empties it between set-up and the action
 * under test. Values a call does not carry, such as gold and day, are read from the current main
 * controller and user player during the call, so later play does not alter a line already written.
 */
#pragma once

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapPresenter.h"
#include "map/MapUnite.h"
#include "platform/SceneObject.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <algorithm>
#include <string>
#include <vector>

// A map presenter that writes down what the rules told the screen, one line an event, with the
// values the screen would show at that moment ("DayStarted human day=2 income=200 castles=1
// mines=1"). Attach it with MainController::SetPresenter after loading the scene; it must outlive
// the world it is attached to.
class MapEventRecorder : public MapPresenter {
public:
    // The reference shows the live list: later events appear in it, and adding one can invalidate
    // iterators held into it.
    const std::vector<std::string>& Events() const { return _events; }
    void Clear() { _events.clear(); }
    // Events that begin with the prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const {
        // Copies the matches, so the result survives Clear. Searching backwards from position 0
        // can match only at the start of the event, and an empty prefix matches every event.
        std::vector<std::string> found;
        for (const auto& event : _events)
            if (event.rfind(prefix, 0) == 0) found.push_back(event);
        return found;
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(_events.begin(), _events.end(), event));
    }
    // Position of the first event equal to `event`, or -1.
    int IndexOf(const std::string& event) const {
        auto it = std::find(_events.begin(), _events.end(), event);
        return it == _events.end() ? -1 : static_cast<int>(it - _events.begin());
    }

    // Writes "-" for a value whose owner is missing, as in "gold=- day=2" when there is no user
    // player.
    void ResourcesChanged() override {
        MainController* main = MainController::CurrentMainController.Get();
        PlayerController* user = MainController::CurrentUserPlayer();
        _events.push_back("ResourcesChanged gold=" + (user ? std::to_string(user->Gold()) : std::string("-")) +
                          " day=" + (main ? std::to_string(main->Day) : std::string("-")));
    }
    // A null player is a valid call and must be handled before the lists are read.
    void DayStarted(PlayerController* acting) override {
        MainController* main = MainController::CurrentMainController.Get();
        if (!acting) {
            _events.push_back("DayStarted none");
            return;
        }
        // Empty entries in the lists are skipped: two castle slots with one empty give castles=1.
        int castles = 0, mines = 0;
        for (const auto& castle : acting->MapCastles) castles += castle ? 1 : 0;
        for (const auto& mine : acting->PlayerGoldMines) mines += mine ? 1 : 0;
        _events.push_back("DayStarted " + acting->Object().Name + " day=" + std::to_string(main ? main->Day : -1) +
                          " income=" + std::to_string(acting->GoldPerDay()) + " castles=" + std::to_string(castles) +
                          " mines=" + std::to_string(mines));
    }
    // The std::string wrapper is needed because two character pointers cannot be joined with +.
    void EnemyTurnShown(bool shown) override {
        _events.push_back(std::string("EnemyTurnShown ") + (shown ? "on" : "off"));
    }
    void EndTurnPulse(bool on) override { _events.push_back(std::string("EndTurnPulse ") + (on ? "on" : "off")); }
    void PlusButtonShown(bool shown) override {
        _events.push_back(std::string("PlusButtonShown ") + (shown ? "on" : "off"));
    }
    void HeroPortraitShown(const std::string& sprite) override { _events.push_back("HeroPortraitShown " + sprite); }
    void HeroNameShown(const std::string& name) override { _events.push_back("HeroNameShown " + name); }
    void CastlePictureShown(const std::string& sprite) override { _events.push_back("CastlePictureShown " + sprite); }
    void AllowanceShown(int left, int full) override {
        _events.push_back("AllowanceShown " + std::to_string(left) + "/" + std::to_string(full));
    }
    // The line is recorded whatever the answer is, so switching DebugLogShown off does not hide it
    // from a test.
    bool DebugLine(const std::string& line) override {
        _events.push_back("DebugLine " + line);
        return DebugLogShown;
    }
    void UserLine(const std::string& text) override { _events.push_back("UserLine " + text); }
    void ShopOpened(Inventory& hero, Inventory& shop) override {
        _events.push_back("ShopOpened " + hero.Object().Name + " " + shop.Object().Name);
    }
    // The suffix is part of the line, so Count and IndexOf tell "SquadTargeted bandits now" from
    // "SquadTargeted bandits".
    void SquadTargeted(MapUnite* squad, bool showNow) override {
        _events.push_back("SquadTargeted " + (squad ? squad->Object().Name : std::string("none")) +
                          (showNow ? " now" : ""));
    }
    // The pointer is only tested for null, so the line cannot tell one catacombs from another.
    void CatacombsTargeted(MapCatacombs* catacombs) override {
        _events.push_back(std::string("CatacombsTargeted ") + (catacombs ? "some" : "none"));
    }
    void TargetLabelsShown() override { _events.push_back("TargetLabelsShown"); }
    void OpenCastle(MapCastle& castle) override { _events.push_back("OpenCastle " + castle.Object().Name); }
    void OpenTwoHeroes(DrawPath& hero1, DrawPath& hero2) override {
        _events.push_back("OpenTwoHeroes " + hero1.Object().Name + " " + hero2.Object().Name);
    }
    void SquadLabelHidden() override { _events.push_back("SquadLabelHidden"); }

    bool DebugLogShown = true;  // what DebugLine answers

private:
    // Kept in order of arrival, which IndexOf relies on; only Clear shortens it.
    std::vector<std::string> _events;
};
