#pragma once

#include <vector>

class SceneObject;
class World;

// The slots of a panel that shows one cell a slot (the hire panel, the export panel): the child
// objects of the slots panel, in scene order.
std::vector<SceneObject*> ChildSlots(SceneObject* slotsPanel);
// Hides and destroys every cell inside the slots; the slots stay.
void DestroySlotCells(World& world, const std::vector<SceneObject*>& slots);
