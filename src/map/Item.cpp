#include "map/Item.h"

#include "items/Inventory.h"

#include "platform/ComponentRegistry.h"

void Item::Awake() { Inventory = GetComponent<::Inventory>(); }

void Item::DescribeFields(FieldTable<Item>& table) { MapItem::DescribeFields(table); }

BANNERET_COMPONENT(Item);
