/*
 * Lists the child objects of a slots panel and empties those slots, so that a panel can refill
 * them.
 */
#include "screens/CellSlots.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

std::vector<SceneObject*> ChildSlots(SceneObject* slotsPanel) {
    std::vector<SceneObject*> slots;
    if (slotsPanel)
        for (const auto& child : slotsPanel->Children()) slots.push_back(child.get());
    return slots;
}

void DestroySlotCells(World& world, const std::vector<SceneObject*>& slots) {
    for (SceneObject* slot : slots) {
        // Gathered before anything is destroyed, so the second loop does not walk the slot's own
        // child list.
        std::vector<SceneObject*> cells;
        for (const auto& child : slot->Children()) cells.push_back(child.get());
        for (SceneObject* cell : cells) {
            cell->SetActive(false);
            world.Destroy(cell);
        }
    }
}
