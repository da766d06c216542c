/*
 * Makes an item's icon respond to taps and drags. Create builds the icon under a cell and binds it
 * to the item, while Awake connects the button and drag callbacks. The outcome is decided
 * elsewhere: a tap goes to the panel above the icon, a drop to the DropTarget at the pointer.
 * During a drag the home cell is taken from OldParent instead of the icon's parent.
 */
#include "screens/UiItemInventory.h"

#include "items/ItemInventory.h"
#include "platform/DragButton.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/CellInventory.h"
#include "screens/DropTarget.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/SimpleInventoryPanelController.h"

UiItemInventory* UiItemInventory::Create(const std::string& iconTemplate, ::ItemInventory* item, CellInventory& cell) {
    auto created = cell.GetWorld().Instantiate(iconTemplate, &cell.Object());
    if (!created) {
        Log::Warning("item icon: " + created.Error());
        return nullptr;
    }
    UiItemInventory* icon = (*created)->GetComponent<UiItemInventory>();
    if (!icon) {
        Log::Warning("item icon template \"" + iconTemplate + "\" has no UiItemInventory");
        // The object already sits under the cell, so it has to be destroyed here or it would stay
        // there as a stray.
        cell.GetWorld().Destroy(*created);
        return nullptr;
    }
    icon->ItemInventory = item;
    // The item is used without a null check, so callers must pass a real one.
    if (Image* picture = (*created)->GetComponentInChildren<Image>(true)) picture->Sprite = item->IconSprite();
    icon->SetHighlighted(false);
    return icon;
}

void UiItemInventory::Awake() {
    if (Button* button = GetComponent<Button>()) {
        // The callbacks hold a reference instead of this, so one that fires after the icon is gone
        // does nothing.
        Ref<UiItemInventory> self = this;
        button->OnClick = [self] {
            if (UiItemInventory* icon = self.Get()) icon->Tap();
        };
    }
    if (auto* drag = GetComponent<DragButton>()) {
        Ref<UiItemInventory> self = this;
        drag->OnDragBegin = [self](const glm::vec2& point) {
            UiItemInventory* icon = self.Get();
            return icon && icon->BeginDrag(point);
        };
        drag->OnDragMove = [self](const glm::vec2& point) {
            if (UiItemInventory* icon = self.Get()) icon->DragTo(point);
        };
        drag->OnDragEnd = [self](const glm::vec2& point) {
            if (UiItemInventory* icon = self.Get()) icon->EndDrag(point);
        };
    }
}

CellInventory* UiItemInventory::HomeCell() const {
    if (_drag.IsCarrying()) return OldParent.Get();
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<CellInventory>() : nullptr;
}

InventoryPanelController* UiItemInventory::SourceDisplay() const {
    CellInventory* cell = HomeCell();
    if (!cell) return nullptr;
    // Equipment is checked first, because its icons belong to the inventory display that the
    // equipment panel refers to, which needn't be one of their parents.
    if (auto* equipment = cell->GetComponentInParent<HeroEquipmentPanelController>())
        return equipment->InventoryPanelController.Get();
    return cell->GetComponentInParent<InventoryPanelController>();
}

bool UiItemInventory::BeginDrag(const glm::vec2& point) {
    // Icons in the read-only list can't be dragged, nor can an icon without an item.
    if (!ItemInventory || GetComponentInParent<SimpleInventoryPanelController>()) return false;
    auto* widget = GetComponent<Widget>();
    CellInventory* cell = HomeCell();
    if (!widget || !cell) return false;
    // The cell must be noted before Lift, because HomeCell answers from OldParent as soon as the
    // icon is carried.
    OldParent = cell;
    _drag.Lift(*widget, point);
    return _drag.IsCarrying();
}

void UiItemInventory::DragTo(const glm::vec2& point) { _drag.Follow(point); }

void UiItemInventory::EndDrag(const glm::vec2& point) {
    if (!_drag.IsCarrying()) return;
    DropTarget* target = DropTarget::At(GetWorld(), point, &Object());
    bool taken = target && target->OnItemDropped(*this);
    // Being taken isn't enough to keep the icon away from home: it stays out only if the target
    // also destroyed it. A target that accepts the drop but leaves the icon alive gets it put
    // back.
    if (!taken || !Object().IsDestroying()) _drag.PutBack();
}

void UiItemInventory::Tap() {
    if (!ItemInventory) return;
    // The first panel found takes the tap and the rest aren't asked: the read-only list, then the
    // equipment, then the inventory display.
    if (SimpleInventoryPanelController* list = GetComponentInParent<SimpleInventoryPanelController>()) {
        list->ShowItemInfo(ItemInventory.Get());
        return;
    }
    if (HeroEquipmentPanelController* equipment = GetComponentInParent<HeroEquipmentPanelController>()) {
        equipment->IconTapped(this);
        return;
    }
    if (InventoryPanelController* display = GetComponentInParent<InventoryPanelController>()) display->IconTapped(this);
}

void UiItemInventory::SetHighlighted(bool highlighted) {
    // A template without a child of this name is accepted: nothing is switched, and IsHighlighted
    // reports false.
    if (SceneObject* highlight = Object().FindChild(HIGHLIGHT_NAME)) highlight->SetActive(highlighted);
}

bool UiItemInventory::IsHighlighted() const {
    SceneObject* highlight = Object().FindChild(HIGHLIGHT_NAME);
    return highlight && highlight->ActiveSelf();
}

void UiItemInventory::DescribeFields(FieldTable<UiItemInventory>& table) {
    table.Field("ItemInventory", &UiItemInventory::ItemInventory);
}
