#pragma once

#include <glm/glm.hpp>

class SceneObject;
class UiItemInventory;
class UiUniteIndication;
class World;

// A place on a screen that takes dragged things: a bag cell, an equipment cell, a unit cell.
// Each handler returns true when it took the thing (it may have destroyed or moved it); false
// sends the thing back to where it came from.
class DropTarget {
public:
    virtual ~DropTarget() = default;
    virtual bool OnItemDropped(UiItemInventory& /*icon*/) { return false; }
    virtual bool OnUniteDropped(UiUniteIndication& /*source*/) { return false; }

    // The drop target under the point: the topmost shown widget there that is, or stands inside,
    // a target; none when the topmost opaque widget there is no target. Widgets inside dragged are
    // passed over, so that a dragged thing never catches its own drop.
    static DropTarget* At(World& world, const glm::vec2& point, const SceneObject* dragged);
};
