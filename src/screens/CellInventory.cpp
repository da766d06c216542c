#include "screens/CellInventory.h"

#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "screens/UiItemInventory.h"

UiItemInventory* CellInventory::Icon() const {
    for (const auto& child : Object().Children()) {
        if (child->IsDestroying()) continue;
        if (UiItemInventory* icon = child->GetComponent<UiItemInventory>()) return icon;
    }
    return nullptr;
}

BANNERET_COMPONENT(CellInventory);
