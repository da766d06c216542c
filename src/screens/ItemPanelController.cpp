/*
 * Copies an item's icon, translated texts and price into the widgets of the information panel and
 * shows it. Widgets that are not linked are skipped, so a layout may leave some out.
 */
#include "screens/ItemPanelController.h"

#include "items/ItemInventory.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "turns/MainController.h"

#include <string>

void ItemPanelController::Init(ItemInventory* itemInventory) {
    // Stored before the null check, so Shown returns null after a call without an item, while the
    // texts and the visibility stay as they were.
    _itemInventory = itemInventory;
    if (!itemInventory) return;
    if (Image* picture = TargetItemSpriteImage.Get()) picture->Sprite = itemInventory->IconSprite();
    if (Text* name = UniteItemNameText.Get()) name->Value = MainController::LocalString(itemInventory->Name);
    if (Text* properties = UniteItemPropertiesText.Get())
        properties->Value = MainController::LocalString(itemInventory->Description);
    if (Text* cost = CostText.Get()) cost->Value = std::to_string(itemInventory->MoneyCost);
    // Shown last, once the widgets hold the new item's data.
    Object().SetActive(true);
}

// Only hides the panel; Shown keeps returning the last item.
void ItemPanelController::Close() { Object().SetActive(false); }

void ItemPanelController::ActionSoundPlay() { AudioDevice::PlayOnce(ACTION_SOUND); }

void ItemPanelController::DescribeFields(FieldTable<ItemPanelController>& table) {
    table.Field("TargetItemSpriteImage", &ItemPanelController::TargetItemSpriteImage)
        .Field("UniteItemNameText", &ItemPanelController::UniteItemNameText)
        .Field("UniteItemPropertiesText", &ItemPanelController::UniteItemPropertiesText)
        .Field("CostText", &ItemPanelController::CostText)
        .Action("Close", &ItemPanelController::Close);
}
