/*
 * Checks the running game for contradictions in its own state and reports each as a Broken record
 * instead of repairing it. A Checker gathers the players, then compares gold with its ledger, site
 * owners with the players' lists, squad grids with their units, and heroes with their squads and
 * the navigation mesh. Check does this on request; CheckAtDayChange does it only while a handler
 * is installed and passes it what was found. StopTheRun makes a handler that logs the breaks,
 * raises a process-wide stop flag and quits the world.
 */
#include "turns/GameInvariants.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>

namespace {
// The static lives inside the function, so it is constructed on first use. An empty handler is the
// off state that DayChangeCheckOn reads.
GameInvariants::BrokenHandler& Handler() {
    static GameInvariants::BrokenHandler handler;
    return handler;
}

// Kept apart from any world, so the request can still be read after Quit; it stays set until
// ClearStop.
bool& Stop() {
    static bool stop = false;
    return stop;
}

template <class T>
std::string NameOf(const T& thing) {
    const std::string& name = thing.Name.empty() ? thing.Object().Name : thing.Name;
    return "\"" + name + "\"";
}

// Accepts null because the ownership check prints "nobody" for a site without an owner or a
// holder.
std::string PlayerName(const PlayerController* player) {
    if (!player) return "nobody";
    std::string name = player->Name.empty() ? player->Object().Name : player->Name;
    return "player " + std::to_string(player->MainControllerIndex) + " \"" + name + "\"";
}

// World units with one decimal.
std::string Units(float value) {
    // snprintf cuts off whatever exceeds the buffer; 12.34 becomes "12.3".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

std::string Cell(int line, int position) { return "(" + std::to_string(line) + "," + std::to_string(position) + ")"; }

// The name of a squad: its map hero's, else its castle's, else its map object's, else its own.
std::string SquadName(const UniteSquad& squad) {
    if (const MapItem* item = squad.GetComponentInParent<MapItem>()) return "squad of " + NameOf(*item);
    return "squad \"" + squad.Object().Name + "\"";
}

// One pass over one game. Run fills _players before the checks that read it and moves the results
// out at the end, so a Checker serves for a single Run. The checks do not stop at the first break;
// they append to _broken in the order Run calls them.
class Checker {
public:
    explicit Checker(MainController& game) : _game(game) {}

    std::vector<GameInvariants::Broken> Run() {
        // Emptied entries are dropped here, so the checks can dereference each player without a
        // test.
        for (const auto& entry : _game.PlayerControllers)
            if (PlayerController* player = entry.Get()) _players.push_back(player);
        GoldLedgers();
        // The list lambda returns a reference, so the player's list is read in place and not
        // copied; the second lambda gives the owner the site itself names. Sites compares the two.
        Sites<MapCastle>(
            [](const PlayerController& p) -> const auto& { return p.MapCastles; },
            [](const MapCastle& c) { return c.Owner.Get(); }, "castle");
        Sites<MapGoldMine>(
            [](const PlayerController& p) -> const auto& { return p.PlayerGoldMines; },
            [](const MapGoldMine& m) { return m.GetOwner(); }, "mine");
        for (UniteSquad* squad : _game.GetWorld().FindAll<UniteSquad>()) SquadGrid(*squad);
        Heroes();
        return std::move(_broken);
    }

private:
    void Break(const char* invariant, std::string object, std::string detail) {
        _broken.push_back({invariant, std::move(object), std::move(detail), _game.Day});
    }

    void GoldLedgers() {
        for (const PlayerController* player : _players) {
            // Widened before the addition, so the sum is made in long long. Starting with 100,
            // earning 50 and spending 30 must leave exactly 120.
            long long expected =
                static_cast<long long>(player->StartGold()) + player->GoldIncome() - player->GoldSpending();
            if (expected == player->Gold()) continue;
            Break(GameInvariants::GOLD_LEDGER, PlayerName(player),
                  "gold " + std::to_string(player->Gold()) + " but the ledger says " +
                      std::to_string(player->StartGold()) + " + " + std::to_string(player->GoldIncome()) +
                      " income - " + std::to_string(player->GoldSpending()) + " spent = " + std::to_string(expected));
        }
    }

    // Each site is in at most one player's list, and its owner field names that player (none when
    // no list holds it).
    template <class Site, class ListOf, class OwnerOf>
    void Sites(ListOf listOf, OwnerOf ownerOf, const char* kind) {
        World& world = _game.GetWorld();
        std::vector<Site*> sites = world.FindAll<Site>();
        // A list may also name a site the scene no longer holds actively: check those too.
        for (const PlayerController* player : _players)
            for (const auto& ref : listOf(*player))
                if (Site* site = ref.Get(); site && std::find(sites.begin(), sites.end(), site) == sites.end())
                    sites.push_back(site);
        for (const Site* site : sites) {
            // Gets one entry per occurrence, not per player, so a site listed twice by the same
            // player is a break as well. Once in A's list and twice in B's gives three holders,
            // reported as A, B, B.
            std::vector<const PlayerController*> holders;
            for (const PlayerController* player : _players) {
                const auto& list = listOf(*player);
                auto count = std::count_if(list.begin(), list.end(), [site](const auto& r) { return r.Get() == site; });
                for (long i = 0; i < count; ++i) holders.push_back(player);
            }
            std::string object = std::string(kind) + " " + NameOf(*site);
            if (holders.size() > 1) {
                std::string names;
                for (const PlayerController* holder : holders)
                    names += (names.empty() ? "" : ", ") + PlayerName(holder);
                Break(GameInvariants::OWNER_LISTS, object,
                      "in " + std::to_string(holders.size()) + " owner lists: " + names);
                // With several holders there is no single player to compare the owner field with,
                // so that comparison is left out.
                continue;
            }
            const PlayerController* owner = ownerOf(*site);
            const PlayerController* holder = holders.empty() ? nullptr : holders.front();
            // Two nulls agree: a site that no list holds and that names no owner is in order. A
            // listed site without an owner and an owned site without a list both break the rule.
            if (owner != holder)
                Break(GameInvariants::OWNER_FIELD, object,
                      "owner field names " + PlayerName(owner) + " but it is in the list of " + PlayerName(holder));
        }
    }

    // Searches the whole grid whatever Line and Position the unit claims. The unit must not be
    // null, since an empty cell would match it.
    static bool InIndex(const UniteSquad& squad, const UniteProperties* unit) {
        for (const auto& line : squad.Lines)
            for (const auto& cell : line)
                if (cell.Get() == unit) return true;
        return false;
    }

    // Checks the grid from both sides: from each cell to the unit it holds, then from each unit to
    // its cell. The second pass also applies the rules for giants, and the size limit comes last.
    // Inactive units are ignored in both passes.
    void SquadGrid(UniteSquad& squad) {
        std::string name = SquadName(squad);
        for (int line = 0; line < UniteSquad::COUNT_LINES; ++line) {
            for (int position = 0; position < UniteSquad::MAX_COUNT_UNITES_IN_LINE; ++position) {
                const UniteProperties* unit = squad.Lines[line][position].Get();
                if (!unit || !unit->Object().ActiveInHierarchy()) continue;
                if (unit->Line != line || unit->Position != position)
                    Break(GameInvariants::SQUAD_GRID, name,
                          "cell " + Cell(line, position) + " holds \"" + unit->Object().Name + "\", which stands at " +
                              Cell(unit->Line, unit->Position));
                else if (std::none_of(squad.Unites.begin(), squad.Unites.end(),
                                      [unit](const auto& r) { return r.Get() == unit; }))
                    Break(GameInvariants::SQUAD_GRID, name,
                          "cell " + Cell(line, position) + " holds \"" + unit->Object().Name +
                              "\", which is not among its units");
            }
        }
        for (const auto& ref : squad.Unites) {
            const UniteProperties* unit = ref.Get();
            if (!unit || !unit->Object().ActiveInHierarchy()) continue;
            std::string who = "\"" + unit->Object().Name + "\"";
            // Reached from the unit's side, this finds units that the cell pass cannot see because
            // no cell refers to them.
            if (!squad.StandsInGrid(*unit)) {
                // A unit the index holds at another cell is named by that cell above.
                if (InIndex(squad, unit)) continue;
                Break(GameInvariants::SQUAD_GRID, name,
                      who + " stands at " + Cell(unit->Line, unit->Position) + " but the grid holds it nowhere");
                continue;
            }
            if (!unit->IsGiant) continue;
            if (unit->Line != 0) {
                Break(GameInvariants::SQUAD_GRID, name,
                      "giant " + who + " stands in line " + std::to_string(unit->Line));
                continue;
            }
            // The cell behind a giant is taken by the giant: nobody else stands there.
            for (const auto& otherRef : squad.Unites) {
                const UniteProperties* other = otherRef.Get();
                // For a giant at (0,2) this finds every other active unit of the squad whose own
                // coordinates are (1,2), whether or not the grid holds it there.
                if (other && other != unit && other->Object().ActiveInHierarchy() && other->Line == 1 &&
                    other->Position == unit->Position)
                    Break(GameInvariants::SQUAD_GRID, name,
                          "\"" + other->Object().Name + "\" stands behind giant " + who + " at " +
                              Cell(1, unit->Position));
            }
        }
        int employed = squad.GetCountEmployedPositions();
        const UniteProperties* hero = squad.Hero.Get();
        bool led = hero && hero->IsHero;
        // A hero's limit replaces the squad's own instead of adding to it, and MAX_COUNT_UNITES
        // caps either. With 5 from the hero and 3 from the squad the limit is 5, unless the cap is
        // lower. A unit in the Hero field without IsHero set does not count as a leader.
        int limit = std::min(led ? hero->MaxCountUnites : squad.MaxCountUnites, UniteSquad::MAX_COUNT_UNITES);
        if (employed > limit)
            Break(GameInvariants::SQUAD_GRID, name,
                  std::to_string(employed) + " positions taken, over its limit of " + std::to_string(limit) +
                      (led ? " (its hero's)" : ""));
    }

    // Takes the heroes found in the scene plus those only a player's list still names, so that a
    // dead hero left in a list is noticed although its object is hidden.
    void Heroes() {
        World& world = _game.GetWorld();
        std::vector<DrawPath*> heroes = world.FindAll<DrawPath>();
        for (const PlayerController* player : _players)
            for (const auto& ref : player->MapHeroes)
                if (DrawPath* hero = ref.Get(); hero && std::find(heroes.begin(), heroes.end(), hero) == heroes.end())
                    heroes.push_back(hero);
        const NavMesh* mesh = world.GetNavigation().Mesh();
        for (DrawPath* hero : heroes) {
            std::string name = "hero " + NameOf(*hero);
            UniteSquad* squad = hero->CurrentUniteSquad();
            bool active = hero->Object().ActiveInHierarchy();
            bool listed = false;
            for (const PlayerController* player : _players)
                for (const auto& ref : player->MapHeroes) listed |= ref.Get() == hero;
            // A hero without a living squad must be both off the map and out of the players'
            // lists. If it is in both places, the message names the map. Either way its position
            // is not examined.
            if (!squad || !squad->IsAlive(true)) {
                if (active || listed)
                    Break(GameInvariants::DEAD_HERO, name,
                          std::string(squad ? "its squad has no living unit" : "it has no squad") + " but it is " +
                              (active ? "on the map" : "in its player's heroes"));
                continue;
            }
            // Only a hero on the map has a position worth checking, and without a mesh there is
            // nothing to measure against.
            if (!active || !mesh) continue;
            glm::vec3 at = hero->GetTransform().Position();
            std::optional<glm::vec3> nearest = mesh->NearestPoint(at);
            // Measures on the ground plane only, so a height difference does not count; offsets of
            // 3 in x and 4 in z give 5. With no nearest point the distance is infinite, which
            // exceeds the finite limit and is reported.
            float off = nearest ? std::hypot(nearest->x - at.x, nearest->z - at.z) : INFINITY;
            if (off > GameInvariants::ON_MESH_DISTANCE)
                Break(GameInvariants::HERO_ON_MESH, name,
                      "stands at (" + Units(at.x) + ", " + Units(at.z) + "), " +
                          (nearest ? Units(off) + " units from the mesh" : "with no mesh near"));
        }
    }

    MainController& _game;
    // Plain pointers suffice because they are used within a single Run.
    std::vector<const PlayerController*> _players;
    std::vector<GameInvariants::Broken> _broken;
};
}  // namespace

std::string GameInvariants::Broken::Message() const {
    return "invariant \"" + Invariant + "\" broken on day " + std::to_string(Day) + ": " + Object + ": " + Detail;
}

std::vector<GameInvariants::Broken> GameInvariants::Check(MainController& game) { return Checker(game).Run(); }

// Passing an empty handler turns the day change check off again.
void GameInvariants::SetDayChangeCheck(BrokenHandler handler) { Handler() = std::move(handler); }

bool GameInvariants::DayChangeCheckOn() { return static_cast<bool>(Handler()); }

std::vector<GameInvariants::Broken> GameInvariants::CheckAtDayChange(MainController& game) {
    // Leaves before the scan, so a game without a handler pays nothing for it. An empty result
    // therefore does not prove that the state was checked.
    if (!DayChangeCheckOn()) return {};
    std::vector<Broken> broken = Check(game);
    // The handler is called once with all breaks together, and not at all when there are none; the
    // caller gets the same list back.
    if (!broken.empty()) Handler()(broken);
    return broken;
}

// The handler keeps a reference to the world, so it must be replaced or removed before that world
// is destroyed.
GameInvariants::BrokenHandler GameInvariants::StopTheRun(World& world) {
    return [&world](const std::vector<Broken>& broken) {
        for (const Broken& b : broken) {
            Log::Error(b.Message());
            std::cerr << "banneret: " << b.Message() << "\n";
        }
        // Raised before Quit, so the request is already visible to whatever runs as the world
        // quits.
        Stop() = true;
        world.Quit();
    };
}

bool GameInvariants::StopRequested() { return Stop(); }

// The flag is shared by the whole process, so a later run would still see the old request without
// this.
void GameInvariants::ClearStop() { Stop() = false; }
