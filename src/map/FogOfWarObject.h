#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

// A light that clears the fog of war around it: a child object of a hero, castle or neutral squad,
// placed above it. Its ray towards that parent object finds the spot on the fog it clears around.
class FogOfWarObject : public Component {
public:
    static constexpr const char* TYPE_NAME = "FogOfWarObject";

    float Radius = 30.0f;  // world units around the spot on the fog; 0 or less clears nothing

    // Radius squared, computed on first use and again whenever Radius has changed since.
    float RadiusSqr();

    static void DescribeFields(FieldTable<FogOfWarObject>& table);

private:
    float _radiusSqr = -1.0f;   // not yet computed
    float _radiusOfSqr = 0.0f;  // the Radius _radiusSqr was computed from
};
