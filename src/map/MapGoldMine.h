#pragma once

#include "map/MapItem.h"

class PlayerController;

// A gold mine: ownerless or owned, earning its owner PlayerController::MINE_GOLD_PER_DAY a day.
// The owner's list (PlayerGoldMines) is kept by PlayerController::GetNewMine and RemoveMine.
class MapGoldMine : public MapItem {
public:
    static constexpr const char* TYPE_NAME = "MapGoldMine";
    static constexpr float REACH_DISTANCE = 6.0f;  // world units from the mine

    // In the human player's mine list.
    bool IsMine() const;
    PlayerController* GetOwner() const { return _owner.Get(); }
    bool IsEmpty() const { return !_owner; }
    bool IsMineForPlayer(const PlayerController* player) const { return player && _owner.Get() == player; }

    // The old owner drops the mine first; then the player (none: ownerless) owns it and its flag
    // shows. The caller adds the mine to the player's list.
    void SetNewOwner(PlayerController* player);
    // The owner drops the mine from its list; the mine is ownerless and shows no flag.
    void RemoveOldOwner();

    glm::vec3 FlagPosition{0.0f};  // where a race flag stands, relative to the mine

    // Reached within REACH_DISTANCE of the mine. Another player's mine is neutralised for
    // MINE_GOLD_COST (it becomes ownerless; taking it needs another visit), an ownerless one
    // taken for the same price; either spends the hero's allowance for the day. With too little
    // gold, or at the hero's own mine, nothing changes. The hero then stops.
    bool ReachTo(DrawPath* drawPath, SceneObject* target) override;

    void Awake() override;
    static void DescribeFields(FieldTable<MapGoldMine>& table);

private:
    Ref<PlayerController> _owner;
};
