#include "screens/ScreensComponents.h"

#include "screens/ButtonMeasure.h"
#include "screens/CarrierPanelController.h"
#include "screens/CellInventory.h"
#include "screens/DayInfoPanelController.h"
#include "screens/EquipHeroCell.h"
#include "screens/FoundItemsController.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/HeroPanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/ItemPanelController.h"
#include "screens/MapHeroPanelController.h"
#include "screens/ResourcesPanelController.h"
#include "screens/ShopPanelController.h"
#include "screens/SimpleInventoryPanelController.h"
#include "screens/TextConsole.h"
#include "screens/UiItemInventory.h"
#include "screens/UnitePanelController.h"
#include "screens/UnitePropertiesLine.h"
#include "screens/UniteTemplateRecords.h"
#include "screens/UserConsole.h"

#include "platform/ComponentRegistry.h"

void RegisterScreensComponents() {
    ComponentRegistry::Register<ButtonMeasure>();
    ComponentRegistry::Register<CarrierPanelController>();
    ComponentRegistry::Register<CellInventory>();
    ComponentRegistry::Register<DayInfoPanelController>();
    ComponentRegistry::Register<EquipHeroCell>();
    ComponentRegistry::Register<FoundItemsController>();
    ComponentRegistry::Register<HeroEquipmentPanelController>();
    ComponentRegistry::Register<HeroPanelController>();
    ComponentRegistry::Register<InventoryPanelController>();
    ComponentRegistry::Register<ItemPanelController>();
    ComponentRegistry::Register<MapHeroPanelController>();
    ComponentRegistry::Register<ResourcesPanelController>();
    ComponentRegistry::Register<ShopPanelController>();
    ComponentRegistry::Register<SimpleInventoryPanelController>();
    ComponentRegistry::Register<TextConsole>();
    ComponentRegistry::Register<UiItemInventory>();
    ComponentRegistry::Register<UnitePanelController>();
    ComponentRegistry::Register<UnitePropertiesLine>();
    ComponentRegistry::Register<UniteTemplateRecords>();
    ComponentRegistry::Register<UserConsole>();
}
