#include "map/MapShop.h"

#include "map/DrawPath.h"
#include "platform/ComponentRegistry.h"

void MapShop::Awake() {
    Id = Guid::NewGuid();
    // The goods' inventory is looked up here once sites carry inventories.
}

bool MapShop::ReachTo(DrawPath* drawPath, SceneObject* /*target*/) {
    if (DistanceTo(drawPath, &Object()) >= REACH_DISTANCE) return false;
    // The shop screen opens here on the hero's and the shop's inventories, for the human
    // player's squads, once heroes carry inventories.
    return true;
}

void MapShop::DescribeFields(FieldTable<MapShop>& table) { MapItem::DescribeFields(table); }

BANNERET_COMPONENT(MapShop);
