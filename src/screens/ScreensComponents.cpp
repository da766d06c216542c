/*
 * Makes the screens' component types known to ComponentRegistry, so that content can use them. One
 * function does it in a single pass, and a type needs both a header above that defines it and a
 * Register line below. The pass has to come before loading content that uses these types. Between
 * the registrations it also gives AudioManager a way to ask the current HelpfulTips about its
 * state.
 */
#include "screens/ScreensComponents.h"

#include "localization/AudioManager.h"

#include "screens/AllCarriersPanelController.h"
#include "screens/AvailableEffectsLine.h"
#include "screens/AvailableEffectsUiController.h"
#include "screens/BaseOkPanelController.h"
#include "screens/BtnCampaignController.h"
#include "screens/BtnMissionController.h"
#include "screens/ButtonMeasure.h"
#include "screens/CampaignsControllerPanelController.h"
#include "screens/CarreerNodePanel.h"
#include "screens/CarrierPanelController.h"
#include "screens/CastlePanelController.h"
#include "screens/CellInventory.h"
#include "screens/DayInfoPanelController.h"
#include "screens/DialogController.h"
#include "screens/EquipHeroCell.h"
#include "screens/EscapeMenuController.h"
#include "screens/ExportHeroPanelController.h"
#include "screens/FoundItemsController.h"
#include "screens/HelpfulTips.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/HeroPanelController.h"
#include "screens/HireHeroCellController.h"
#include "screens/HireUniteCellController.h"
#include "screens/HireUnitePanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/ItemPanelController.h"
#include "screens/MapHeroPanelController.h"
#include "screens/MissionInfoPanel.h"
#include "screens/MissionScreen.h"
#include "screens/MissionsPanelController.h"
#include "screens/OpenClose.h"
#include "screens/ResourcesPanelController.h"
#include "screens/SavesLine.h"
#include "screens/SavesUiController.h"
#include "screens/ScrollRect.h"
#include "screens/Scrollbar.h"
#include "screens/SettingsPanelController.h"
#include "screens/ShopPanelController.h"
#include "screens/SimpleInventoryPanelController.h"
#include "screens/StartMenuController.h"
#include "screens/TeamUnitesPanelController.h"
#include "screens/TextConsole.h"
#include "screens/Tip.h"
#include "screens/UiItemInventory.h"
#include "screens/UnitePanelController.h"
#include "screens/UnitePropertiesLine.h"
#include "screens/UniteTemplateRecords.h"
#include "screens/UserConsole.h"

#include "platform/ComponentRegistry.h"

// No names are passed here: a class brings its own TYPE_NAME and DescribeFields, as SavesLine
// does.
void RegisterScreensComponents() {
    ComponentRegistry::Register<AllCarriersPanelController>();
    ComponentRegistry::Register<AvailableEffectsLine>();
    ComponentRegistry::Register<AvailableEffectsUiController>();
    ComponentRegistry::Register<BaseOkPanelController>();
    ComponentRegistry::Register<BtnCampaignController>();
    // MissionsPanelController looks for this component on the buttons it makes; without it a
    // button gets no mission, name or lock.
    ComponentRegistry::Register<BtnMissionController>();
    ComponentRegistry::Register<CampaignsControllerPanelController>();
    ComponentRegistry::Register<ButtonMeasure>();
    ComponentRegistry::Register<CastlePanelController>();
    ComponentRegistry::Register<CarreerNodePanel>();
    ComponentRegistry::Register<CarrierPanelController>();
    ComponentRegistry::Register<CellInventory>();
    ComponentRegistry::Register<DayInfoPanelController>();
    ComponentRegistry::Register<DialogController>();
    ComponentRegistry::Register<EquipHeroCell>();
    ComponentRegistry::Register<FoundItemsController>();
    ComponentRegistry::Register<HeroEquipmentPanelController>();
    ComponentRegistry::Register<EscapeMenuController>();
    ComponentRegistry::Register<HelpfulTips>();
    // The reader captures nothing and looks up the current HelpfulTips at each call, so it keeps
    // no pointer that a scene change could leave dangling. Running this function again hands over
    // a reader that behaves the same.
    AudioManager::SetTipsReader([]() -> std::optional<bool> {
        HelpfulTips* tips = HelpfulTips::Current();
        // Three answers are possible: true or false from NeedsEnd, and no value when there is no
        // HelpfulTips, so that absence is not taken for false.
        return tips ? std::optional<bool>(tips->NeedsEnd) : std::nullopt;
    });
    ComponentRegistry::Register<HeroPanelController>();
    // This type has no header of its own name in the list above; it comes in through another of
    // the included ones.
    ComponentRegistry::Register<ExportHeroCellController>();
    ComponentRegistry::Register<ExportHeroPanelController>();
    ComponentRegistry::Register<HireHeroCellController>();
    ComponentRegistry::Register<HireUniteCellController>();
    ComponentRegistry::Register<HireUnitePanelController>();
    ComponentRegistry::Register<InventoryPanelController>();
    ComponentRegistry::Register<ItemPanelController>();
    ComponentRegistry::Register<MapHeroPanelController>();
    ComponentRegistry::Register<MissionInfoPanel>();
    ComponentRegistry::Register<MissionScreen>();
    ComponentRegistry::Register<MissionsPanelController>();
    ComponentRegistry::Register<OpenClose>();
    ComponentRegistry::Register<ResourcesPanelController>();
    // SavesUiController drops a line instance in which it finds no SavesLine, so without this type
    // the save list would stay empty.
    ComponentRegistry::Register<SavesLine>();
    // Its base BaseUnitePanel has no line here; the base's fields get in because
    // SavesUiController::DescribeFields calls the base's version first.
    ComponentRegistry::Register<SavesUiController>();
    // ScrollRect derives from Widget and puts the Widget fields in its own table, so its window
    // rectangle is set on this same component.
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<Scrollbar>();
    ComponentRegistry::Register<SettingsPanelController>();
    ComponentRegistry::Register<ShopPanelController>();
    ComponentRegistry::Register<SimpleInventoryPanelController>();
    ComponentRegistry::Register<StartMenuController>();
    ComponentRegistry::Register<TeamUnitesPanelController>();
    ComponentRegistry::Register<TextConsole>();
    ComponentRegistry::Register<Tip>();
    ComponentRegistry::Register<UiItemInventory>();
    ComponentRegistry::Register<UnitePanelController>();
    ComponentRegistry::Register<UnitePropertiesLine>();
    ComponentRegistry::Register<UniteTemplateRecords>();
    ComponentRegistry::Register<UserConsole>();
}
