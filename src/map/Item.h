#pragma once

#include "map/MapItem.h"

class Inventory;

// A pile of one or more items lying on the map, picked up by the hero that targets it when it
// comes within 3 world units. Its Id stays the empty GUID: saves find map items by their
// place in the scene.
class Item : public MapItem {
public:
    static constexpr const char* TYPE_NAME = "Item";

    Ref<::Inventory> Inventory;  // what lies there: the inventory on the object, found when it wakes

    void Awake() override;
    static void DescribeFields(FieldTable<Item>& table);
};
