/*
 * Caches a light's squared radius beside the Radius it came from: 30 gives 900, and -5 gives 0.
 */
#include "map/FogOfWarObject.h"

float FogOfWarObject::RadiusSqr() {
    if (_radiusSqr < 0.0f || _radiusOfSqr != Radius) {
        _radiusSqr = Radius > 0.0f ? Radius * Radius : 0.0f;
        _radiusOfSqr = Radius;
    }
    return _radiusSqr;
}

void FogOfWarObject::DescribeFields(FieldTable<FogOfWarObject>& table) {
    table.Field("Radius", &FogOfWarObject::Radius, {-1e6, 1e6});  // 0 or less: no light
}
