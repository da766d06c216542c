/*
 * Caches the pile's inventory on waking; its fields are just MapItem's.
 */
#include "map/Item.h"

#include "items/Inventory.h"

void Item::Awake() { Inventory = GetComponent<::Inventory>(); }

void Item::DescribeFields(FieldTable<Item>& table) { MapItem::DescribeFields(table); }
