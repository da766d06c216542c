/*
 * Answers a battle's questions about the map and carries the battle's end back to it. Answers are
 * looked up when asked, from the running MainController or from the map hero or castle above a
 * squad, with a fallback when there is none. The end comes in two steps: BattleEnded logs the
 * result and applies it to the map, then BattleCleared brings the map view back. The starting map
 * object is held by reference because the first step may remove it.
 */
#include "map/MapBattleSide.h"

#include "localization/AudioManager.h"
#include "localization/Singleton.h"
#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapCastle.h"
#include "map/MapEventLog.h"
#include "map/MapItem.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

namespace {
// The player of the squad's map hero, or none.
PlayerController* HeroPlayer(const UniteSquad& squad) {
    DrawPath* hero = MapBattle::HeroOf(&squad);
    return hero ? hero->PlayerController.Get() : nullptr;
}
}  // namespace

MapBattleSide::MapBattleSide(MapItem* startedBy) : _startedBy(startedBy), _startedOnMap(startedBy != nullptr) {}

// An empty result means that no game is running, which callers can tell apart from a stored false.
std::optional<bool> MapBattleSide::NeedsGrid() const {
    MainController* game = MainController::CurrentMainController.Get();
    return game ? std::optional<bool>(game->NeedsGrid) : std::nullopt;
}

void MapBattleSide::SetNeedsGrid(bool needsGrid) {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return;
    game->NeedsGrid = needsGrid;
    if (AudioManager* audio = Singleton<AudioManager>::Instance()) audio->SaveOthers();
}

int MapBattleSide::Day() const {
    MainController* game = MainController::CurrentMainController.Get();
    return game ? game->Day : 0;
}

std::string MapBattleSide::SideName(const UniteSquad& squad) const {
    MapItem* item = squad.GetComponentInParent<MapItem>();
    if (item && !item->Name.empty()) return item->Name;
    return item ? item->Object().Name : squad.Object().Name;
}

int MapBattleSide::SidePlayerIndex(const UniteSquad& squad) const {
    PlayerController* player = HeroPlayer(squad);
    // A hero's player comes first. Only when none is found, as for a garrison without a hero, does
    // the castle's owner answer, and -1 means that the squad belongs to nobody.
    if (!player)
        if (MapCastle* castle = squad.GetComponentInParent<MapCastle>()) player = castle->Owner.Get();
    return player ? player->MainControllerIndex : -1;
}

bool MapBattleSide::IsHumansHero(const UniteSquad& squad) const {
    PlayerController* player = HeroPlayer(squad);
    return player && player == MainController::CurrentUserPlayer();
}

bool MapBattleSide::IsComputersTurn() const {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return true;
    // The human player's turn counts too while the game plays itself.
    PlayerController* acting = game->TargetPlayerController.Get();
    // True when someone other than the human player acts, or when the computer plays for the
    // human. With neither player set both pointers are null and the answer is false.
    return acting != game->UserPlayerController.Get() || (acting && acting->IsComputerPlayed());
}

bool MapBattleSide::IsActingPlayers(const UniteSquad& squad) const {
    MainController* game = MainController::CurrentMainController.Get();
    PlayerController* player = HeroPlayer(squad);
    return player && game && player == game->TargetPlayerController.Get();
}

void MapBattleSide::ContinueTurn(const UniteSquad& squad) {
    if (PlayerController* player = HeroPlayer(squad)) player->WaitAndExecute(CONTINUE_TURN_DELAY);
}

void MapBattleSide::LeaveBattle(const UniteSquad& squad) {
    if (DrawPath* hero = MapBattle::HeroOf(&squad)) hero->InBattle = false;
}

void MapBattleSide::BattleEnded(UniteSquad* winner, UniteSquad* looser, bool humanWon) {
    if (winner && looser) {
        // The battle was started for the defender's map object; the other side attacked.
        MapItem* defenderItem = _startedBy.Get();
        // A looser standing under the starting object defended, so the winner attacked. Otherwise,
        // also when that object is gone, the looser counts as the attacker.
        bool looserDefended = defenderItem && looser->GetComponentInParent<MapItem>() == defenderItem;
        const UniteSquad& attacker = looserDefended ? *winner : *looser;
        const UniteSquad& defender = looserDefended ? *looser : *winner;
        glm::vec3 where = defenderItem ? defenderItem->GetTransform().Position() : looser->GetTransform().Position();
        // Logged before ApplyBattleEnd, which may take the beaten hero off the map and hand the
        // castle over: names, position and IsMine must still describe the sides as they fought.
        MapEventLog::BattleFought(SideName(attacker), SideName(defender), SideName(*winner), where);
        // Without the human player's hero or castle on either side, nobody watched the battle.
        if (!winner->IsMine() && !looser->IsMine())
            MapEventLog::BattleOutOfSight(SideName(attacker), SideName(defender), SideName(*winner));
    }
    if (humanWon)
        if (DrawPath* hero = MapBattle::HeroOf(winner)) hero->ClearMapPath();
    _resultNote.clear();
    MapCastle* held = MapBattle::ApplyBattleEnd(winner, looser);
    if (held && humanWon) _resultNote = MapEventLog::GarrisonHolds(*held);
}

void MapBattleSide::BattleCleared(BattleController& battle) {
    if (MapItem* item = _startedBy.Get())
        item->DeleteBattle();
    else if (_startedOnMap)
        MapBattle::Return(&battle);  // the beaten hero who was attacked is gone by now: the map comes back all the same
    // With both forgotten, neither branch above applies to a second call, so the view is brought
    // back once per battle.
    _startedBy.Reset();
    _startedOnMap = false;
}
