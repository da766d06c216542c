#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

class DrawPath;
class MapCastle;
class MapGoldMine;
class PlayerController;
class UniteSquad;

// What happens on the adventure map, told twice: the human player reads its own captures, finds
// and trades on the message line (MainController::UserLog, in the player's language), and the
// debug log (MainController::DebugLog) gets a line for every player's turn, capture and battle.
// A player that is not the running game's human player never writes to the message line.
class MapEventLog {
public:
    // The format with "{0}", "{1}", ... replaced by the arguments; a marker without an argument
    // stays as it is.
    static std::string Format(const std::string& format, const std::vector<std::string>& args);
    // The text of the key in the player's language, formatted.
    static std::string Text(const std::string& key, const std::vector<std::string>& args = {});

    // A player's turn begins on the given day.
    static void TurnStarted(const PlayerController& player, int day);
    // The player took the ownerless mine (and paid for it).
    static void MineTaken(const PlayerController& player, const MapGoldMine& mine);
    // The player paid to drive the former owner out of the mine, which is now ownerless. The human
    // player hears of it as the one who paid or as the one driven out.
    static void MineFreed(const PlayerController& player, const MapGoldMine& mine, const PlayerController* former);
    // The player reached a mine it cannot pay for.
    static void MineTooDear(const PlayerController& player, const MapGoldMine& mine);
    // The player took the castle (on arrival or after a won battle) from its former owner (none:
    // it had none). The human player hears of it as the taker or as the former owner.
    static void CastleTaken(const PlayerController& player, const MapCastle& castle, const PlayerController* former);
    // The human player's hero beat the hero standing in the castle, whose own garrison still
    // holds it: the message line says so, and the text is returned for the battle's result.
    static std::string GarrisonHolds(const MapCastle& castle);
    // A battle on the map ended. The names are the sides' map names.
    static void BattleFought(const std::string& attacker, const std::string& defender, const std::string& winner,
                             const glm::vec3& where);
    // A battle the human player took no part in was fought out of sight: the human player reads
    // who fought and who won (the names are the sides' map names or their text keys).
    static void BattleOutOfSight(const std::string& attacker, const std::string& defender, const std::string& winner);
    // The hero picked up items (their name keys); bagFull: some stayed where they lay.
    static void ItemsFound(const DrawPath& hero, const std::vector<std::string>& names, bool bagFull);
    // The human player bought or sold an item (its name key) for the gold given.
    static void ItemBought(const std::string& name, int gold);
    static void ItemSold(const std::string& name, int gold);
    // The human player lacks the gold for the item.
    static void ItemTooDear(const std::string& name, int gold);

    // Keys of the message line.
    static constexpr const char* MINE_TAKEN = "The gold mine is yours. It brings in {0} gold a day.";
    static constexpr const char* MINE_FREED =
        "You paid {0} gold and drove the enemy out of the gold mine. Visit it again to take it.";
    static constexpr const char* MINE_TOO_DEAR = "You need {0} gold to take the gold mine.";
    static constexpr const char* CASTLE_TAKEN = "The castle {0} is yours.";
    static constexpr const char* BATTLE_OUT_OF_SIGHT = "Out of sight: {0} against {1}, {2} won.";
    static constexpr const char* CASTLE_LOST = "The enemy has taken your castle {0}.";
    static constexpr const char* GARRISON_HOLDS = "The garrison still holds {0}: its walls are not yet yours.";
    static constexpr const char* MINE_LOST = "The enemy has driven you out of a gold mine.";
    static constexpr const char* ONE_ITEM_FOUND = "You have found {0}.";
    static constexpr const char* ITEMS_FOUND = "You have found {0} items.";
    static constexpr const char* BAG_FULL = "The bag is full: some things are left where they lay.";
    static constexpr const char* ITEM_BOUGHT = "You bought {0} for {1} gold.";
    static constexpr const char* ITEM_SOLD = "You sold {0} for {1} gold.";
    static constexpr const char* ITEM_TOO_DEAR = "You need {0} gold to buy {1}.";
    static constexpr const char* SELECT_ITEM_FIRST = "Select an item first.";
    // Key of the debug log's line for a player's turn on a day: {0} the day, {1} the player. It is
    // the developers' own Russian wording, which the Russian file keeps as it stands.
    static constexpr const char* TURN_STARTED = "День {0}. Ход игрока {1}";

private:
    static bool IsUser(const PlayerController& player);
    static std::string PlayerName(const PlayerController* player);
};
