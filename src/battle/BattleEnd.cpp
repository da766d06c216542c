// The end of a battle: the winner, experience, effects cleared, the result and the return to
// the map.
#include "battle/BattleController.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapCastle.h"
#include "map/MapItem.h"
#include "platform/SceneObject.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

namespace {
constexpr double CONTINUE_TURN_DELAY = 0.01;  // seconds before a computer player goes on

PlayerController* HeroPlayer(UniteSquad* squad) { return squad ? squad->HeroPlayer() : nullptr; }
// The acting player is a computer player; so it is without a running mission game.
bool IsComputersTurn() {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return true;
    return game->TargetPlayerController.Get() != game->UserPlayerController.Get();
}
void SetInBattle(UniteSquad* squad, bool inBattle) {
    if (DrawPath* hero = squad ? squad->DrawPath() : nullptr) hero->InBattle = inBattle;
}

// Everything the beaten squad's map object carries, bag first, then what it wore, goes into the
// winner's bag. A castle garrison keeps the castle's items; a winner without an inventory takes
// nothing.
std::vector<Ref<SceneObject>> TakeLoot(UniteSquad* winner, UniteSquad* looser) {
    std::vector<Ref<SceneObject>> loot;
    if (!winner || !looser) return loot;
    if (dynamic_cast<MapCastle*>(looser->GetComponentInParent<MapItem>())) return loot;
    Inventory* from = looser->Inventory();
    Inventory* to = winner->Inventory();
    if (!from || !to || from == to) return loot;
    for (auto* list : {&from->Items, &from->EquipedItems}) {
        for (const auto& ref : *list) {
            ItemInventory* item = ref.Get();
            if (!item) continue;
            item->Object().SetParent(&to->Object());
            to->Items.emplace_back(item);
            loot.emplace_back(&item->Object());
        }
    }
    from->Items.clear();
    from->EquipedItems.clear();
    for (auto slot : {Inventory::Slots::Flag, Inventory::Slots::Artifact1, Inventory::Slots::Artifact2,
                      Inventory::Slots::Boots})
        from->SlotRef(slot).Reset();
    return loot;
}

// The name a side goes by: its hero's, else its map object's (neutral squad, castle, catacombs).
std::string SideName(UniteSquad* squad) {
    if (!squad) return "";
    MapItem* item = squad->GetComponentInParent<MapItem>();
    if (item && !item->Name.empty()) return item->Name;
    return item ? item->Object().Name : squad->Object().Name;
}
}  // namespace

void BattleController::RecordBattle(UniteSquad* winner) {
    MainController* game = MainController::CurrentMainController.Get();
    BattleRecords.push_back({game ? game->Day : 0, SideName(Team1.Get()), SideName(Team2.Get()), SideName(winner)});
}

bool BattleController::IsHumansHero(UniteSquad* squad) {
    if (!squad) return false;
    if (squad == PlayerSquad.Get()) return true;
    PlayerController* player = HeroPlayer(squad);
    return player && player == MainController::CurrentUserPlayer();
}

void BattleController::BattleEnd() {
    BattleState = BattleStates::End;
    _waitingForPlayer = false;
    _stepPending = false;
    UniteSquad* team1 = Team1.Get();
    UniteSquad* team2 = Team2.Get();
    UniteSquad* winner = nullptr;
    // The tests run in order of precedence, so two of them name the same side.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (team1 && team1->IsAlive(false))
        winner = team1;
    else if (team2 && team2->IsAlive(false))
        winner = team2;
    else if (team1 && team1->IsAlive(true))
        winner = team1;  // both out at once: the side that got away stands
    else
        winner = team2;
    // NOLINTEND(bugprone-branch-clone)
    UniteSquad* looser = winner == team1 ? team2 : team1;

    if (winner) {
        bool iconReverse = winner == team2;
        int points = looser ? looser->GetExpForKilling() : 0;
        std::vector<UniteProperties*> receivers = winner->GetAllAliveUnites();
        std::vector<std::pair<int, int>> before;
        before.reserve(receivers.size());
        for (UniteProperties* unit : receivers) before.emplace_back(unit->Level, unit->Experience);
        winner->SetExperiance(points);
        if (_shown) {
            for (std::size_t i = 0; i < receivers.size(); ++i) {
                UniteProperties* unit = receivers[i];
                if (unit->Level > before[i].first) {
                    _presenter->UnitRedrawn(*unit, iconReverse);
                    _presenter->HitText(*unit, BattlePresenter::HitTexts::LevelUp, 0);
                } else if (unit->Experience != before[i].second) {
                    _presenter->HitText(*unit, BattlePresenter::HitTexts::Experience,
                                        unit->Experience - before[i].second);
                }
            }
        }
        winner->ClearGettedAttacks();
        if (IsHumansHero(winner))
            if (DrawPath* hero = winner->DrawPath()) hero->ClearMapPath();
    }
    if (looser && looser->IsAlive(true)) looser->ClearGettedAttacks();
    SetInBattle(team1, false);
    SetInBattle(team2, false);
    ShowBattleEndLog(winner, looser);
}

void BattleController::ShowBattleEndLog(UniteSquad* winner, UniteSquad* looser) {
    _result = {};
    _result.Winner = winner;
    _result.Looser = looser;
    _result.Stalemate = _stalemate;
    // A squad of which something got away is not destroyed and keeps its items.
    if (looser && !looser->IsAlive(true)) _result.Loot = TakeLoot(winner, looser);
    RecordBattle(winner);
    MapBattle::ApplyBattleEnd(winner, looser);
    bool humanWon = IsHumansHero(winner);
    bool humanLost = !humanWon && IsHumansHero(looser);
    if (humanWon || humanLost) {
        _result.IsWin = humanWon;
        _result.TextKey = humanWon ? "Victory!" : "Fiasco!";
        if (_shown) {
            _presenter->ResultShown(*this, _result);
            return;  // the result panel's OK (CloseResult) clears the battle
        }
        CloseResult();  // nobody watches: as if confirmed at once
        return;
    }
    if (IsComputersTurn()) {
        ClearBattle();
        if (PlayerController* player = HeroPlayer(Team1.Get())) player->WaitAndExecute(CONTINUE_TURN_DELAY);
    }
}

void BattleController::CloseResult() {
    if (BattleState != BattleStates::End) return;
    ClearBattle();
    if (!IsComputersTurn()) return;
    MainController* game = MainController::CurrentMainController.Get();
    PlayerController* acting = game ? game->TargetPlayerController.Get() : nullptr;
    for (UniteSquad* squad : {Team1.Get(), Team2.Get()}) {
        PlayerController* player = HeroPlayer(squad);
        if (player && player == acting) player->WaitAndExecute(CONTINUE_TURN_DELAY);
    }
}

void BattleController::ClearBattle() {
    SetInBattle(Team1.Get(), false);
    SetInBattle(Team2.Get(), false);
    if (_shown) _presenter->BattleCleared(*this);
    if (MapItem* item = _lastMapItem.Get())
        item->DeleteBattle();
    else if (_startedOnMap)
        MapBattle::Return(this);  // the beaten hero who was attacked is gone by now: the map comes back all the same
    _lastMapItem.Reset();
    _startedOnMap = false;
}
