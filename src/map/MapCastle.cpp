#include "map/MapCastle.h"

#include "map/DrawPath.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <algorithm>

void MapCastle::Awake() {
    Id = Guid::NewGuid();
    if (!CastleGarrisonUniteSquad) CastleGarrisonUniteSquad = UniteSquad::GetCurrentUniteSquad(&Object());
}

bool MapCastle::IsMine() const {
    PlayerController* user = MainController::CurrentUserPlayer();
    if (!user) return false;
    return std::any_of(user->MapCastles.begin(), user->MapCastles.end(),
                       [this](const Ref<MapCastle>& castle) { return castle.Get() == this; });
}

void MapCastle::SetNewOwner(PlayerController* player) {
    if (Owner.Get() != player) RemoveOldOwner();
    Owner = player;
    ShowFlag(player ? std::optional<glm::vec4>(player->Color) : std::nullopt);
}

void MapCastle::RemoveOldOwner() {
    if (PlayerController* owner = Owner.Get()) owner->RemoveCastle(this);
    ShowFlag(std::nullopt);
}

bool MapCastle::ReachTo(DrawPath* drawPath, SceneObject* target) {
    SceneObject* point = target ? target : GarrisonPoint.Get();
    return DistanceTo(drawPath, point) < REACH_DISTANCE;
}

void MapCastle::DescribeFields(FieldTable<MapCastle>& table) {
    MapItem::DescribeFields(table);
    table.Field("GarrisonPoint", &MapCastle::GarrisonPoint)
        .Field("GarrisonPrefab", &MapCastle::GarrisonPrefab)
        .Field("SpritePath", &MapCastle::SpritePath)
        .Field("HeroUniteSquad", &MapCastle::HeroUniteSquad)
        .Field("CastleGarrisonUniteSquad", &MapCastle::CastleGarrisonUniteSquad)
        .Field("IsCapitalCity", &MapCastle::IsCapitalCity);
}

BANNERET_COMPONENT(MapCastle);
