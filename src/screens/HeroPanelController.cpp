#include "screens/HeroPanelController.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/InventoryPanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

HeroPanelController* HeroPanelController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<HeroPanelController>(true) : nullptr;
}

SceneObject& HeroPanelController::ScreenObject() const {
    SceneObject* screen = Screen.Get();
    return screen ? *screen : Object();
}

void HeroPanelController::Init(UniteSquad* heroUniteSquad, Inventory* heroInventory) {
    _heroUniteSquad = heroUniteSquad;
    _heroInventory = heroInventory;
    ScreenObject().SetActive(true);
    Reload();
}

void HeroPanelController::Reload() {
    _HeroUnite.Reset();
    if (UniteSquad* squad = _heroUniteSquad.Get()) {
        for (const Ref<UniteProperties>& unit : squad->Unites) {
            if (unit && unit->IsHero) {
                _HeroUnite = unit;
                break;
            }
        }
    }
    UniteProperties* hero = _HeroUnite.Get();
    if (Image* portrait = TargetUniteImage.Get()) portrait->Sprite = hero ? hero->UniteSpritePath : "";
    if (Text* name = UniteNameText.Get()) name->Value = hero ? MainController::LocalString(hero->Name) : "";
    InitHeroUnitePropertiesPanel(UnitePropertiesPanel.Get(), hero);
    if (::InventoryPanelController* bag = InventoryPanelController.Get()) bag->Init(_heroInventory.Get());
}

void HeroPanelController::OpenSelectedHero() {
    PlayerController* user = MainController::CurrentUserPlayer();
    DrawPath* hero = user ? user->TargetMapHero.Get() : nullptr;
    Inventory* inventory = hero ? hero->GetComponent<Inventory>() : nullptr;
    if (!inventory) return;
    Init(hero->CurrentUniteSquad(), inventory);
}

void HeroPanelController::Close() {
    if (::InventoryPanelController* bag = InventoryPanelController.Get()) {
        bag->Clear();
        bag->ResetSelectedItemInventory();
        if (HeroEquipmentPanelController* equipment = bag->HeroEquipmentPanelController.Get())
            equipment->ClearAllCells();
    }
    if (Image* portrait = TargetUniteImage.Get()) portrait->Sprite.clear();
    ScreenObject().SetActive(false);
}

void HeroPanelController::DescribeFields(FieldTable<HeroPanelController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("Screen", &HeroPanelController::Screen)
        .Field("TargetUniteImage", &HeroPanelController::TargetUniteImage)
        .Field("UniteNameText", &HeroPanelController::UniteNameText)
        .Field("InventoryPanelController", &HeroPanelController::InventoryPanelController)
        .Field("UnitePropertiesPanel", &HeroPanelController::UnitePropertiesPanel)
        .Action("OpenSelectedHero", &HeroPanelController::OpenSelectedHero);
}
