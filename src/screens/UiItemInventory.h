#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class CellInventory;
class ItemInventory;
class SceneObject;

// An item's icon in a cell. Its Button takes the taps; its child object "Selected" is the
// highlight, shown while the icon is selected.
class UiItemInventory : public Component {
public:
    static constexpr const char* TYPE_NAME = "UiItemInventory";
    static constexpr const char* HIGHLIGHT_NAME = "Selected";

    Ref<::ItemInventory> ItemInventory;

    // Creates an icon for the item from the template inside the cell; none when the template is
    // missing or has no UiItemInventory (reported to the diagnostic log).
    static UiItemInventory* Create(const std::string& iconTemplate, ::ItemInventory* item, CellInventory& cell);

    // A tap: a read-only list shows the item's information; a bag display or equipment cells toggle
    // the selection.
    void Tap();
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const;

    void Awake() override;
    static void DescribeFields(FieldTable<UiItemInventory>& table);
};
