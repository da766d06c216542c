#pragma once

#include "map/MapItem.h"

class Inventory;

// A shop on the map: a hero of the human player that comes within REACH_DISTANCE trades
// between its bag and the shop's goods.
class MapShop : public MapItem {
public:
    static constexpr const char* TYPE_NAME = "MapShop";
    static constexpr float REACH_DISTANCE = 4.0f;  // world units from the shop

    Ref<::Inventory> Inventory;  // the goods; the inventory on the shop when left empty

    // Reached within REACH_DISTANCE; the hero then stops.
    bool ReachTo(DrawPath* drawPath, SceneObject* target) override;

    void Awake() override;
    static void DescribeFields(FieldTable<MapShop>& table);
};
