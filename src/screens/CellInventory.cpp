#include "screens/CellInventory.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "screens/UiItemInventory.h"

UiItemInventory* CellInventory::Icon() const {
    for (const auto& child : Object().Children()) {
        if (child->IsDestroying()) continue;
        if (UiItemInventory* icon = child->GetComponent<UiItemInventory>()) return icon;
    }
    return nullptr;
}

void CellInventory::Clear() {
    if (UiItemInventory* icon = Icon()) GetWorld().Destroy(&icon->Object());
}
