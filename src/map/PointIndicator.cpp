/*
 * Publishes the marker's threatened-path colour as a content field; its indices, allowance flag
 * and owner are not listed.
 */
#include "map/PointIndicator.h"

#include "map/DrawPath.h"

void PointIndicator::DescribeFields(FieldTable<PointIndicator>& table) {
    table.Field("RedMaterial", &PointIndicator::RedMaterial, field_ranges::COLOUR);
}
