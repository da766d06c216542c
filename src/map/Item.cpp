#include "map/Item.h"

#include "platform/ComponentRegistry.h"

void Item::DescribeFields(FieldTable<Item>& table) { MapItem::DescribeFields(table); }

BANNERET_COMPONENT(Item);
