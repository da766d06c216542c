#pragma once

#include "platform/Ref.h"

#include <vector>

class ItemInventory;

// Shows the human player what a hero of theirs has just picked up from the map. The map screen
// implements it; a world without one (headless runs, most tests) shows nothing.
class FoundItemsPresenter {
public:
    // One item or more, in the pile's order; never called with none.
    virtual void ShowFound(const std::vector<Ref<ItemInventory>>& items) = 0;

protected:
    ~FoundItemsPresenter() = default;
};
