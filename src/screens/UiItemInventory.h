#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/DraggedWidget.h"

#include <string>

class CellInventory;
class InventoryPanelController;
class ItemInventory;
class SceneObject;

// An item's icon in a cell. Its Button takes the taps; its child object "Selected" is the
// highlight, shown while the icon is selected. With a DragButton the icon can be dragged (except
// in a read-only list): it leaves its cell for the screen root, follows the pointer, and is
// offered to the drop target under the release (DropTarget); no target taking it sends it back.
class UiItemInventory : public Component {
public:
    static constexpr const char* TYPE_NAME = "UiItemInventory";
    static constexpr const char* HIGHLIGHT_NAME = "Selected";

    Ref<::ItemInventory> ItemInventory;
    Ref<CellInventory> OldParent;  // the cell the icon left when its drag started

    // Creates an icon for the item from the template inside the cell; none when the template is
    // missing or has no UiItemInventory (reported to the diagnostic log).
    static UiItemInventory* Create(const std::string& iconTemplate, ::ItemInventory* item, CellInventory& cell);

    // A tap: a read-only list shows the item's information; a bag display or equipment cells toggle
    // the selection.
    void Tap();
    void SetHighlighted(bool highlighted);
    // The cell the icon stands in, or while dragged the cell it left.
    CellInventory* HomeCell() const;
    // The bag display the icon belongs to (an equipment cell's is the bag display of its
    // equipment), or none.
    InventoryPanelController* SourceDisplay() const;
    bool IsDragged() const { return _drag.IsCarrying(); }
    // The drag as the pointer makes it (tests call these as the widget system does).
    bool BeginDrag(const glm::vec2& point);
    void DragTo(const glm::vec2& point);
    void EndDrag(const glm::vec2& point);
    bool IsHighlighted() const;

    void Awake() override;
    static void DescribeFields(FieldTable<UiItemInventory>& table);

private:
    DraggedWidget _drag;
};
