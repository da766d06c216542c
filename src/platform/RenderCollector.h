#pragma once

#include "platform/RenderList.h"

class World;

// Gathers what the active scene shows: every active, enabled MeshRenderer with its world
// matrix and material, seen through the main camera.
class RenderCollector {
public:
    static RenderList Collect(World& world);
};
