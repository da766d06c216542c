#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class Image;
class ItemInventory;
class Text;

// The item information panel: the item's icon, name, description and price. The panel is this
// component's object.
class ItemPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "ItemPanelController";
    static constexpr const char* ACTION_SOUND = "Sounds/Click";

    Ref<Image> TargetItemSpriteImage;
    Ref<Text> UniteItemNameText;
    Ref<Text> UniteItemPropertiesText;
    Ref<Text> CostText;

    // Fills the panel from the item (texts in the player's language) and shows it; nothing
    // without an item.
    void Init(ItemInventory* itemInventory);
    void Close();
    void ActionSoundPlay();
    ItemInventory* Shown() const { return _itemInventory.Get(); }

    static void DescribeFields(FieldTable<ItemPanelController>& table);

private:
    Ref<ItemInventory> _itemInventory;
};
