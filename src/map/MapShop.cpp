/*
 * Opens trade between a visiting hero's bag and the shop's goods, handing both inventories to the
 * presenter and changing neither itself.
 */
#include "map/MapShop.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapPresenter.h"
#include "turns/MainController.h"
#include "units/UniteSquad.h"

void MapShop::Awake() {
    Id = Guid::NewGuid();
    // Goods already assigned are kept; the component on the shop only fills an empty reference.
    if (!Inventory) Inventory = GetComponent<::Inventory>();
}

bool MapShop::ReachTo(DrawPath* drawPath, SceneObject* /*target*/) {
    if (DistanceTo(drawPath, &Object()) >= REACH_DISTANCE) return false;
    UniteSquad* squad = drawPath->CurrentUniteSquad();
    ::Inventory* heroInventory = drawPath->GetComponent<::Inventory>();
    MapPresenter* presenter = MainController::CurrentPresenter();
    if (squad && squad->IsMine() && heroInventory && Inventory && presenter)
        presenter->ShopOpened(*heroInventory, *Inventory);
    // The hero has arrived even if no screen opened, as for a computer player's hero.
    return true;
}

void MapShop::DescribeFields(FieldTable<MapShop>& table) {
    MapItem::DescribeFields(table);
    table.Field("Inventory", &MapShop::Inventory);
}
