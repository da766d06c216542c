// The end of a battle: the winner, experience, effects cleared, the result and the return to
// the map.
#include "battle/BattleController.h"

#include "items/Inventory.h"
#include "platform/SceneObject.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <vector>

namespace {
// Everything the beaten squad's map object carries, bag first, then what it wore, goes into the
// winner's bag. A castle garrison keeps the castle's items; a winner without an inventory takes
// nothing.
std::vector<Ref<SceneObject>> TakeLoot(UniteSquad* winner, UniteSquad* looser) {
    std::vector<Ref<SceneObject>> loot;
    if (!winner || !looser) return loot;
    if (looser->Castle()) return loot;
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
    for (auto slot :
         {Inventory::Slots::Flag, Inventory::Slots::Artifact1, Inventory::Slots::Artifact2, Inventory::Slots::Boots})
        from->SlotRef(slot).Reset();
    return loot;
}

// The names of the squad's units that fell in this battle, in squad order; those already dead
// when it began are no loss of it.
std::vector<std::string> Losses(const UniteSquad* squad, const std::vector<Ref<UniteProperties>>& fallenBefore) {
    std::vector<std::string> names;
    if (!squad) return names;
    auto fellBefore = [&fallenBefore](const UniteProperties* unit) {
        return std::any_of(fallenBefore.begin(), fallenBefore.end(),
                           [unit](const Ref<UniteProperties>& fallen) { return fallen.Get() == unit; });
    };
    for (const auto& member : squad->Unites)
        if (const UniteProperties* unit = member.Get(); unit && !unit->IsAlive(true) && !fellBefore(unit))
            names.push_back(unit->Name.empty() ? unit->Object().Name : unit->Name);
    return names;
}
}  // namespace

void BattleController::RecordBattle(UniteSquad* winner) {
    auto name = [this](UniteSquad* squad) -> std::string {
        if (!squad) return "";
        return _mapSide ? _mapSide->SideName(*squad) : squad->Object().Name;
    };
    auto player = [this](UniteSquad* squad) { return squad && _mapSide ? _mapSide->SidePlayerIndex(*squad) : -1; };
    BattleRecords.push_back({_mapSide ? _mapSide->Day() : 0, name(Team1.Get()), name(Team2.Get()), name(winner),
                             player(Team1.Get()), player(Team2.Get()), player(winner)});
}

bool BattleController::IsHumansHero(UniteSquad* squad) const {
    if (!squad) return false;
    if (squad == PlayerSquad.Get()) return true;
    return _mapSide && _mapSide->IsHumansHero(*squad);
}

bool BattleController::IsComputersTurn() const { return !_mapSide || _mapSide->IsComputersTurn(); }

void BattleController::LeaveBattle(UniteSquad* squad) {
    if (_mapSide && squad) _mapSide->LeaveBattle(*squad);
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
    _result = {};
    _result.WinnerLosses = Losses(winner, FallenBeforeBattle);
    _result.LooserLosses = Losses(looser, FallenBeforeBattle);

    if (winner) {
        bool iconReverse = winner == team2;
        int points = looser ? looser->GetExpForKilling() : 0;
        _result.Experience = points;
        std::vector<UniteProperties*> receivers = winner->GetAllAliveUnites();
        std::vector<std::pair<int, int>> before;
        before.reserve(receivers.size());
        for (UniteProperties* unit : receivers) before.emplace_back(unit->Level, unit->Experience);
        winner->SetExperiance(points, iconReverse);
        if (_shown) {
            for (std::size_t i = 0; i < receivers.size(); ++i) {
                UniteProperties* unit = receivers[i];
                // A profession change put another unit in this one's place (perhaps more than once).
                UniteProperties* now = unit;
                while (UniteProperties* replacement = now->ReplacedBy()) now = replacement;
                if (now != unit) {
                    _presenter->UnitReplaced(*unit, *now, iconReverse);
                    _presenter->HitText(*now, BattlePresenter::HitTexts::LevelUp, 0);
                } else if (unit->Level > before[i].first) {
                    _presenter->UnitRedrawn(*unit, iconReverse);
                    _presenter->HitText(*unit, BattlePresenter::HitTexts::LevelUp, 0);
                } else if (unit->Experience != before[i].second) {
                    // A unit held one point short of its level-up shows the waiting sign.
                    if (unit->Experience + 1 == unit->GetExperianceForNextLevel())
                        _presenter->UnitRedrawn(*unit, iconReverse);
                    _presenter->HitText(*unit, BattlePresenter::HitTexts::Experience,
                                        unit->Experience - before[i].second);
                }
            }
        }
        winner->ClearGettedAttacks();
    }
    if (looser && looser->IsAlive(true)) looser->ClearGettedAttacks();
    LeaveBattle(team1);
    LeaveBattle(team2);
    ShowBattleEndLog(winner, looser);
}

void BattleController::ShowBattleEndLog(UniteSquad* winner, UniteSquad* looser) {
    _result.Winner = winner;
    _result.Looser = looser;
    _result.Stalemate = _stalemate;
    // A squad of which something got away is not destroyed and keeps its items.
    if (looser && !looser->IsAlive(true)) _result.Loot = TakeLoot(winner, looser);
    RecordBattle(winner);
    bool humanWon = IsHumansHero(winner);
    if (_mapSide) {
        _mapSide->BattleEnded(winner, looser, humanWon);
        _result.Note = _mapSide->ResultNote();
    }
    bool humanLost = !humanWon && IsHumansHero(looser);
    if (humanWon || humanLost) {
        _result.IsWin = humanWon;
        _result.TextKey = humanWon ? "Victory!" : "Fiasco!";
        // A battle fought unseen at the player's choice still shows its result and loot.
        if (_shown || (_unseenByChoice && _presenter)) {
            _presenter->ResultShown(*this, _result);
            return;  // the result panel's OK (CloseResult) clears the battle
        }
        CloseResult();  // nobody watches: as if confirmed at once
        return;
    }
    // Without the human player nobody confirms a result: the map comes back at once, in whoever's
    // turn the battle ended (a battle left standing would hold every computer turn after it), and
    // during a computer turn the attacker's player goes on.
    ClearBattle();
    if (IsComputersTurn() && _mapSide && Team1) _mapSide->ContinueTurn(*Team1);
}

void BattleController::CloseResult() {
    if (BattleState != BattleStates::End) return;
    ClearBattle();
    if (!IsComputersTurn()) return;
    if (!_mapSide) return;
    for (UniteSquad* squad : {Team1.Get(), Team2.Get()})
        if (squad && _mapSide->IsActingPlayers(*squad)) _mapSide->ContinueTurn(*squad);
}

void BattleController::ClearBattle() {
    LeaveBattle(Team1.Get());
    LeaveBattle(Team2.Get());
    if (_shown || (_unseenByChoice && _presenter)) _presenter->BattleCleared(*this);
    if (_mapSide && !_returnedToMap) {
        _returnedToMap = true;
        _mapSide->BattleCleared(*this);
    }
}
