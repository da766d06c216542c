/*
 * Turns adventure map events into text for two readers: raw names and amounts go to the debug log,
 * localised sentences to the human player's message line. Captures and finds test IsUser before
 * writing to the message line, while the trade, garrison and out-of-sight entries write there
 * unasked, so their callers must pick the right moment. Message line texts are built by Text,
 * which localises the key and then lets Format fill in the markers.
 */
#include "map/MapEventLog.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "platform/SceneObject.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <cmath>

namespace {
// Falls back to the scene object's name when the site has none. The result is not localised;
// callers writing to the message line pass it through LocalString themselves.
std::string SiteName(const MapItem& site) { return site.Name.empty() ? site.Object().Name : site.Name; }

// Ground position as whole units of x and z, leaving out the height y. Rounding goes to the
// nearest, halves away from zero: x 2.5 and z -1.2 give "(3, -1)".
std::string Where(const glm::vec3& point) {
    return "(" + std::to_string(static_cast<int>(std::lround(point.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(point.z))) + ")";
}
}  // namespace

// Copies the text in one pass from left to right. Inserted arguments are not scanned again, so a
// name that happens to contain "{1}" comes out unchanged.
std::string MapEventLog::Format(const std::string& format, const std::vector<std::string>& args) {
    std::string text;
    for (std::size_t i = 0; i < format.size();) {
        std::size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
        // Accepts one or two characters between the braces: "{0}" spans 2 and "{12}" spans 3,
        // while "{}" and "{123}" stay as text. The short length also keeps stoi from overflowing.
        if (close != std::string::npos && close > i + 1 && close - i <= 3) {
            const std::string number = format.substr(i + 1, close - i - 1);
            bool digits = number.find_first_not_of("0123456789") == std::string::npos;
            // Anything but digits gets args.size(), an index that is out of range by definition,
            // so it takes the same path as a number without an argument.
            std::size_t index = digits ? static_cast<std::size_t>(std::stoi(number)) : args.size();
            if (index < args.size()) {
                text += args[index];
                i = close + 1;
                continue;
            }
        }
        // Only one character is copied before the search resumes, so a marker right after a stray
        // brace is still found: "{{0}" with the argument "x" becomes "{x".
        text += format[i++];
    }
    return text;
}

std::string MapEventLog::Text(const std::string& key, const std::vector<std::string>& args) {
    return Format(MainController::LocalString(key), args);
}

// Compares identity, not names; with no current human player this is false for every player.
bool MapEventLog::IsUser(const PlayerController& player) { return MainController::CurrentUserPlayer() == &player; }

std::string MapEventLog::PlayerName(const PlayerController* player) {
    // A null player is allowed because a former owner may be missing.
    if (!player) return "nobody";
    return player->Name.empty() ? player->Object().Name : player->Name;
}

void MapEventLog::TurnStarted(const PlayerController& player, int day) {
    MainController::DebugLog(Text(TURN_STARTED, {std::to_string(day), player.Object().Name}));
}

void MapEventLog::MineTaken(const PlayerController& player, const MapGoldMine& mine) {
    MainController::DebugLog(PlayerName(&player) + " takes the gold mine " + SiteName(mine) + " for " +
                             std::to_string(PlayerController::MINE_GOLD_COST) + " gold");
    // The price stands in the debug line, while the human player is told the daily income instead.
    if (IsUser(player))
        MainController::UserLog(Text(MINE_TAKEN, {std::to_string(PlayerController::MINE_GOLD_PER_DAY)}));
}

void MapEventLog::MineFreed(const PlayerController& player, const MapGoldMine& mine, const PlayerController* former) {
    MainController::DebugLog(PlayerName(&player) + " pays " + std::to_string(PlayerController::MINE_GOLD_COST) +
                             " gold: the gold mine " + SiteName(mine) + " no longer belongs to " + PlayerName(former));
    // At most one message appears: the payer's wording is tried first, and the driven-out owner's
    // only when the payer is someone else.
    if (IsUser(player))
        MainController::UserLog(Text(MINE_FREED, {std::to_string(PlayerController::MINE_GOLD_COST)}));
    else if (former && IsUser(*former))
        MainController::UserLog(Text(MINE_LOST));
}

void MapEventLog::MineTooDear(const PlayerController& player, const MapGoldMine& mine) {
    MainController::DebugLog(PlayerName(&player) + " has " + std::to_string(player.Gold()) +
                             " gold, too little for the gold mine " + SiteName(mine));
    if (IsUser(player))
        MainController::UserLog(Text(MINE_TOO_DEAR, {std::to_string(PlayerController::MINE_GOLD_COST)}));
}

void MapEventLog::CastleTaken(const PlayerController& player, const MapCastle& castle, const PlayerController* former) {
    MainController::DebugLog(PlayerName(&player) + " takes the castle " + SiteName(castle) +
                             (former ? " from " + PlayerName(former) : std::string()));
    // Localised here because Format inserts arguments as they are; the debug line above keeps the
    // raw name.
    const std::string name = MainController::LocalString(SiteName(castle));
    if (IsUser(player))
        MainController::UserLog(Text(CASTLE_TAKEN, {name}));
    else if (former && IsUser(*former))
        MainController::UserLog(Text(CASTLE_LOST, {name}));
}

std::string MapEventLog::GarrisonHolds(const MapCastle& castle) {
    MainController::DebugLog("The garrison of the castle " + SiteName(castle) + " still holds it");
    // Built once and used twice, so the battle's result shows the same words as the message line.
    std::string text = Text(GARRISON_HOLDS, {MainController::LocalString(SiteName(castle))});
    MainController::UserLog(text);
    return text;
}

void MapEventLog::BattleFought(const std::string& attacker, const std::string& defender, const std::string& winner,
                               const glm::vec3& where) {
    // An empty winner means the battle was undecided, and the line says so instead of naming a
    // side.
    MainController::DebugLog("Battle at " + Where(where) + ": " + attacker + " against " + defender + ", " +
                             (winner.empty() ? std::string("undecided") : winner + " wins"));
}

void MapEventLog::BattleOutOfSight(const std::string& attacker, const std::string& defender,
                                   const std::string& winner) {
    // Each name is looked up on its own, since the callers may pass either a text key or a plain
    // map name.
    auto local = [](const std::string& name) { return MainController::LocalString(name); };
    MainController::UserLog(Text(BATTLE_OUT_OF_SIGHT, {local(attacker), local(defender), local(winner)}));
}

void MapEventLog::ItemsFound(const DrawPath& hero, const std::vector<std::string>& names, bool bagFull) {
    const PlayerController* player = hero.PlayerController.Get();
    std::string heroName = hero.Name.empty() ? hero.Object().Name : hero.Name;
    MainController::DebugLog(heroName + " picks up " + std::to_string(names.size()) + " item(s)" +
                             (bagFull ? ", the bag is full" : ""));
    // A hero without a player, or with one that is not the human player, leaves only the debug
    // line.
    if (!player || !IsUser(*player)) return;
    std::string text;
    // One item is named, several are only counted. With no names the text stays empty, and unless
    // the bag is full nothing reaches the message line.
    if (names.size() == 1)
        text = Text(ONE_ITEM_FOUND, {MainController::LocalString(names.front())});
    else if (names.size() > 1)
        text = Text(ITEMS_FOUND, {std::to_string(names.size())});
    // The space goes in only after an earlier sentence, so a hero that could take nothing gets the
    // full-bag sentence alone.
    if (bagFull) text += (text.empty() ? "" : " ") + MainController::LocalString(BAG_FULL);
    if (!text.empty()) MainController::UserLog(text);
}

void MapEventLog::ItemBought(const std::string& name, int gold) {
    MainController::DebugLog("Bought " + name + " for " + std::to_string(gold) + " gold");
    MainController::UserLog(Text(ITEM_BOUGHT, {MainController::LocalString(name), std::to_string(gold)}));
}

void MapEventLog::ItemSold(const std::string& name, int gold) {
    MainController::DebugLog("Sold " + name + " for " + std::to_string(gold) + " gold");
    MainController::UserLog(Text(ITEM_SOLD, {MainController::LocalString(name), std::to_string(gold)}));
}

void MapEventLog::ItemTooDear(const std::string& name, int gold) {
    // The price comes first here, the reverse of the bought and sold texts, because in this key
    // {0} is the gold and {1} the item.
    MainController::UserLog(Text(ITEM_TOO_DEAR, {std::to_string(gold), MainController::LocalString(name)}));
}
