#pragma once

class SceneObject;
class UiItemInventory;
class UiUniteIndication;

// A screen that owns squad grids (TeamUnitesPanelController) and decides what a tap or a drop on
// one of their unit cells does: the hero screen with its one grid, the castle screen with two.
class SquadGridScreen {
public:
    virtual ~SquadGridScreen() = default;
    // A tap on the cell, or a unit display dropped on it (the dragged unit's cell is then the
    // selected cell of its grid).
    virtual void OnUnitCellTapped(UiUniteIndication& cell) = 0;
    // A potion's icon dropped on a cell that shows a unit. The icon goes back to its cell unless
    // the screen destroys it.
    virtual void OnPotionDropped(UiItemInventory& icon, UiUniteIndication& cell) = 0;

    // The screen on the object or above it, or none.
    static SquadGridScreen* Of(const SceneObject& object);
};
