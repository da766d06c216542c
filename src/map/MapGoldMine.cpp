#include "map/MapGoldMine.h"

#include "map/DrawPath.h"
#include "platform/ComponentRegistry.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <algorithm>

void MapGoldMine::Awake() { Id = Guid::NewGuid(); }

bool MapGoldMine::IsMine() const {
    PlayerController* user = MainController::CurrentUserPlayer();
    if (!user) return false;
    return std::any_of(user->PlayerGoldMines.begin(), user->PlayerGoldMines.end(),
                       [this](const Ref<MapGoldMine>& mine) { return mine.Get() == this; });
}

void MapGoldMine::SetNewOwner(PlayerController* player) {
    RemoveOldOwner();
    _owner = player;
    ShowFlag(player ? std::optional<glm::vec4>(player->Color) : std::nullopt);
}

void MapGoldMine::RemoveOldOwner() {
    if (PlayerController* owner = _owner.Get()) owner->RemoveMine(this);
    _owner.Reset();
    ShowFlag(std::nullopt);
}

bool MapGoldMine::ReachTo(DrawPath* drawPath, SceneObject* /*target*/) {
    return DistanceTo(drawPath, &Object()) < REACH_DISTANCE;
}

void MapGoldMine::DescribeFields(FieldTable<MapGoldMine>& table) { MapItem::DescribeFields(table); }

BANNERET_COMPONENT(MapGoldMine);
