#include "map/PointIndicator.h"

#include "map/DrawPath.h"
#include "platform/ComponentRegistry.h"

void PointIndicator::DescribeFields(FieldTable<PointIndicator>& table) {
    table.Field("RedMaterial", &PointIndicator::RedMaterial);
}

BANNERET_COMPONENT(PointIndicator);
