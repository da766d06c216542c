#pragma once

#include "platform/NavMesh.h"

// A component whose shape goes into the scene's navigation mesh: walkable ground
// (terrain, bridges) or areas cut out of it (forests, houses).
class NavGeometrySource {
public:
    virtual ~NavGeometrySource() = default;
    virtual void AddNavGeometry(NavGeometry& geometry) const = 0;
};
