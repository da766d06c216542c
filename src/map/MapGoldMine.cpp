/*
 * Handles a hero's visit to a gold mine and the change of owner that may follow. ReachTo charges
 * the visiting player, frees a rival's mine or has GetNewMine take an ownerless one, and reports
 * the outcome to MapEventLog; _owner, the owner's mine list and the flag have to change together.
 */
#include "map/MapGoldMine.h"

#include "map/DrawPath.h"
#include "map/MapEventLog.h"
#include "platform/Log.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

void MapGoldMine::Awake() { Id = Guid::NewGuid(); }

bool MapGoldMine::IsMine() const {
    PlayerController* user = MainController::CurrentUserPlayer();
    return user && user->Owns(this);
}

void MapGoldMine::SetNewOwner(PlayerController* player) {
    RemoveOldOwner();
    _owner = player;
    PlaceFlag(player, FlagPosition);
}

void MapGoldMine::RemoveOldOwner() {
    // The owner is told while _owner still refers to it; resetting first would leave the mine in
    // its list.
    if (PlayerController* owner = _owner.Get()) owner->RemoveMine(this);
    _owner.Reset();
    RemoveFlag();
}

bool MapGoldMine::ReachTo(DrawPath* drawPath, SceneObject* /*target*/) {
    if (DistanceTo(drawPath, &Object()) >= REACH_DISTANCE) return false;
    PlayerController* player = drawPath->PlayerController.Get();
    // A hero without a player counts as arrived, but nothing is paid and its target stays.
    if (!player) return true;
    bool paid = false;
    if (PlayerController* owner = _owner.Get(); owner && owner != player) {
        if (player->TryGetGold(PlayerController::MINE_GOLD_COST)) {
            Log::Info(MainController::LocalString("Рудник теперь ничей"));
            RemoveOldOwner();
            paid = true;
            // The local owner pointer still names the former owner, although RemoveOldOwner has
            // already cleared _owner.
            MapEventLog::MineFreed(*player, *this, owner);
        } else {
            MapEventLog::MineTooDear(*player, *this);
        }
    } else if (!owner) {
        paid = player->GetNewMine(this);
        if (paid)
            MapEventLog::MineTaken(*player, *this);
        else
            MapEventLog::MineTooDear(*player, *this);
    }
    if (paid) {
        // Only a payment ends the hero's movement for the day; a refused one, or a visit to its
        // own mine, leaves the range alone.
        drawPath->CurrentStrokeRange = 0.0f;
        drawPath->SetUiSteps();
    }
    // One arrival is one visit, also for a hero that stays standing at the mine.
    drawPath->ResetTarget();
    if (player->IsComputerPlayed()) player->WaitAndExecute(PlayerController::EXECUTE_DELAY);
    return true;
}

void MapGoldMine::DescribeFields(FieldTable<MapGoldMine>& table) {
    MapItem::DescribeFields(table);
    table.Field("FlagPosition", &MapGoldMine::FlagPosition, field_ranges::WORLD_POSITION);
}
