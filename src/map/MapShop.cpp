#include "map/MapShop.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "screens/ShopPanelController.h"
#include "units/UniteSquad.h"

void MapShop::Awake() {
    Id = Guid::NewGuid();
    if (!Inventory) Inventory = GetComponent<::Inventory>();
}

bool MapShop::ReachTo(DrawPath* drawPath, SceneObject* /*target*/) {
    if (DistanceTo(drawPath, &Object()) >= REACH_DISTANCE) return false;
    UniteSquad* squad = drawPath->CurrentUniteSquad();
    ::Inventory* heroInventory = drawPath->GetComponent<::Inventory>();
    ShopPanelController* screen = ShopPanelController::Current();
    if (squad && squad->IsMine() && heroInventory && Inventory && screen) screen->Init(heroInventory, Inventory.Get());
    return true;
}

void MapShop::DescribeFields(FieldTable<MapShop>& table) {
    MapItem::DescribeFields(table);
    table.Field("Inventory", &MapShop::Inventory);
}
