#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class MainController;
class World;

// Checks that a running mission game holds together: every player's gold agrees with its gold
// ledger; every castle and gold mine is in at most one owner's list and its owner field names
// that owner (none when no list holds it); every squad's grid index agrees with where its units
// stand, giants included, within its position limit; no beaten hero stays on the map; every
// living hero stands on the navigation mesh. Check reads the game and changes nothing.
class GameInvariants {
public:
    // The process exit code of a run stopped by a broken invariant.
    static constexpr int EXIT_CODE = 3;
    // A hero counts as on the mesh within this horizontal distance of its nearest mesh point
    // (world units).
    static constexpr float ON_MESH_DISTANCE = 0.5f;

    // The names of the invariants, as messages name them.
    static constexpr const char* GOLD_LEDGER = "gold ledger";
    static constexpr const char* OWNER_LISTS = "owner lists";
    static constexpr const char* OWNER_FIELD = "owner field";
    static constexpr const char* SQUAD_GRID = "squad grid";
    static constexpr const char* DEAD_HERO = "dead hero on the map";
    static constexpr const char* HERO_ON_MESH = "hero on the navigation mesh";

    struct Broken {
        std::string Invariant;  // one of the names above
        std::string Object;     // the player, site, squad or hero, by name
        std::string Detail;     // what disagrees, with the numbers
        int Day = 0;
        // "invariant \"<name>\" broken on day <day>: <object>: <detail>"
        std::string Message() const;
    };

    // Every invariant broken in the game's world, in the order above; empty when all hold.
    static std::vector<Broken> Check(MainController& game);

    // Called with what broke when a day-change check finds something; none switches the check off.
    using BrokenHandler = std::function<void(const std::vector<Broken>& broken)>;
    // The check at every day change (MainController::NextDay) is off unless a handler is set: the
    // headless runner sets one with --check-invariants, the window in debug builds, tests through
    // their fixture. The handler stays until it is replaced.
    static void SetDayChangeCheck(BrokenHandler handler);
    static bool DayChangeCheckOn();
    // Runs the check when it is on and hands what broke to the handler. Returns what broke.
    static std::vector<Broken> CheckAtDayChange(MainController& game);

    // Sets the day-change check for as long as it lives, and switches it off again after.
    class ScopedDayChangeCheck {
    public:
        explicit ScopedDayChangeCheck(BrokenHandler handler) { SetDayChangeCheck(std::move(handler)); }
        ~ScopedDayChangeCheck() { SetDayChangeCheck(nullptr); }
        ScopedDayChangeCheck(const ScopedDayChangeCheck&) = delete;
        ScopedDayChangeCheck& operator=(const ScopedDayChangeCheck&) = delete;
    };

    // The handler of a run that stops on a broken invariant: every message goes to the error log
    // and standard error, the world is asked to quit and StopRequested() turns true.
    static BrokenHandler StopTheRun(World& world);
    // Some day-change check of StopTheRun found something since the last ClearStop.
    static bool StopRequested();
    static void ClearStop();
};
