#include "screens/HeroPanelController.h"

#include "battle/presentation/UiUniteIndication.h"
#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/CastlePanelController.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/TeamUnitesPanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

HeroPanelController* HeroPanelController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<HeroPanelController>(true) : nullptr;
}

SceneObject& HeroPanelController::ScreenObject() const {
    SceneObject* screen = Screen.Get();
    return screen ? *screen : Object();
}

bool HeroPanelController::IsOpen() const { return ScreenObject().ActiveInHierarchy(); }

void HeroPanelController::Init(UniteSquad* heroUniteSquad, Inventory* heroInventory) {
    _heroUniteSquad = heroUniteSquad;
    _heroInventory = heroInventory;
    ScreenObject().SetActive(true);
    Reload();
}

void HeroPanelController::Reload() {
    _HeroUnite.Reset();
    UniteSquad* squad = _heroUniteSquad.Get();
    if (squad) {
        for (const Ref<UniteProperties>& unit : squad->Unites) {
            if (unit && unit->IsHero) {
                _HeroUnite = unit;
                break;
            }
        }
    }
    UniteProperties* hero = _HeroUnite.Get();
    if (::TeamUnitesPanelController* grid = TeamUnitePanelController.Get()) grid->Init(squad);
    if (Image* portrait = TargetUniteImage.Get()) portrait->Sprite = hero ? hero->UniteSpritePath : "";
    if (Text* name = UniteNameText.Get()) name->Value = hero ? MainController::LocalString(hero->Name) : "";
    InitUnitePropertiesPanel(hero);
    ShowMessage("");
    if (::InventoryPanelController* bag = InventoryPanelController.Get()) bag->Init(_heroInventory.Get());
}

void HeroPanelController::ClearUnitePropertiesPanel() {
    SceneObject* column = UnitePropertiesPanel.Get();
    if (!column) return;
    for (const auto& child : column->Children()) GetWorld().Destroy(child.get());
}

void HeroPanelController::AddUnitePropertiesPanelText(const std::string& text) {
    SceneObject* column = UnitePropertiesPanel.Get();
    if (!column) return;
    int shown = 0;
    for (const auto& child : column->Children())
        if (!child->IsDestroying()) ++shown;
    SceneObject* line = column->CreateChild("Line");
    Text* label = line->AddComponent<Text>();
    label->AnchorMin = {0.0f, 0.0f};
    label->AnchorMax = {1.0f, 0.0f};
    label->OffsetMin = {0.0f, PROPERTY_LINE_HEIGHT * static_cast<float>(shown)};
    label->OffsetMax = {0.0f, PROPERTY_LINE_HEIGHT * static_cast<float>(shown + 1)};
    label->FontSize = PROPERTY_FONT_SIZE;
    label->TextColor = {0.96f, 0.91f, 0.78f, 1.0f};
    label->Value = text;
}

// The hero's level, hit points, squad size and bonus effects, one line each. The full stat sheet
// of the unit panel base (BaseUnitePanel::InitHeroUnitePropertiesPanel) takes over this column when
// the screen derives from it.
void HeroPanelController::InitUnitePropertiesPanel(UniteProperties* hero) {
    ClearUnitePropertiesPanel();
    UniteSquad* squad = _heroUniteSquad.Get();
    if (!hero || !squad) return;
    auto local = [](const char* key) { return MainController::LocalString(key); };
    AddUnitePropertiesPanelText(local("Level") + ": " + std::to_string(hero->Level));
    AddUnitePropertiesPanelText(local("Hp") + ": " + std::to_string(hero->Hp) + " / " + std::to_string(hero->MaxHp));
    AddUnitePropertiesPanelText(local("Max count unites") + ": " + std::to_string(squad->GetCountEmployedPositions()) +
                                " / " + std::to_string(squad->GetMaxCountUnites()));
    // Skills and other effects of the hero's squad, those of worn items, and those the hero carries.
    std::vector<BonusEffect*> effects;
    if (Inventory* inventory = _heroInventory.Get()) {
        effects = inventory->GetSquadBonusEffects();
        for (const Ref<ItemInventory>& item : inventory->EquipedItems)
            if (item)
                for (BonusEffect* effect : item->ActiveBonusEffects()) effects.push_back(effect);
    }
    for (BonusEffect* effect : hero->Object().GetComponentsInChildren<BonusEffect>(false))
        if (std::find(effects.begin(), effects.end(), effect) == effects.end()) effects.push_back(effect);
    std::string names;
    for (BonusEffect* effect : effects) {
        if (effect->Name.empty()) continue;
        names += (names.empty() ? "" : ", ") + MainController::LocalString(effect->Name);
    }
    if (!names.empty()) AddUnitePropertiesPanelText(local("Hero effects") + ": " + names);
}

void HeroPanelController::ShowMessage(const std::string& key) {
    if (Text* message = MessageText.Get()) message->Value = key.empty() ? "" : MainController::LocalString(key);
}

void HeroPanelController::OnUnitCellTapped(UiUniteIndication& cell) {
    ::TeamUnitesPanelController* grid = TeamUnitePanelController.Get();
    if (!grid) return;
    grid->InitSelectedImage(&cell);
    UiUniteIndication* selected = grid->SelectedUiUniteIndication.Get();
    if (!selected) {
        if (cell.Unite) grid->SelectNewUnite(&cell);
        return;
    }
    if (selected != &cell) {
        UniteProperties* unite = grid->SelectedUnite.Get();
        UniteSquad* squad = unite ? unite->CurrentUniteSquad() : nullptr;
        if (grid->SwapUnitePositions(&cell, squad)) {
            Reload();
            return;
        }
        ShowMessage(SquadArrangement::TextKey(grid->LastRefusal()));
        MainController::DebugLog(SquadArrangement::RussianText(grid->LastRefusal()));
    }
    grid->ResetSelectedUnite(true);
}

void HeroPanelController::OnPotionDropped(UiItemInventory& icon, UiUniteIndication& cell) {
    if (!TeamUnitesPanelController::UsePotion(icon, cell)) {
        ShowMessage(POTION_REFUSED_KEY);
        return;
    }
    ShowMessage("");
    AudioDevice::PlayOnce(ACTION_SOUND_2, 0.7f);
    InitUnitePropertiesPanel(_HeroUnite.Get());
}

void HeroPanelController::OpenSelectedHero() {
    PlayerController* user = MainController::CurrentUserPlayer();
    DrawPath* hero = user ? user->TargetMapHero.Get() : nullptr;
    Inventory* inventory = hero ? hero->GetComponent<Inventory>() : nullptr;
    if (!inventory) return;
    // A hero stationed in its castle is managed on the castle screen, beside the garrison.
    MapCastle* castle = hero->LastCastle.Get();
    UniteSquad* squad = hero->CurrentUniteSquad();
    CastlePanelController* castleScreen = CastlePanelController::Current();
    if (castle && squad && castle->HeroUniteSquad.Get() == squad && castleScreen) {
        castleScreen->Init(castle);
        return;
    }
    Init(squad, inventory);
}

void HeroPanelController::Close() {
    if (::InventoryPanelController* bag = InventoryPanelController.Get()) {
        bag->Clear();
        bag->ResetSelectedItemInventory();
        if (HeroEquipmentPanelController* equipment = bag->HeroEquipmentPanelController.Get())
            equipment->ClearAllCells();
    }
    if (::TeamUnitesPanelController* grid = TeamUnitePanelController.Get()) grid->Clear();
    ClearUnitePropertiesPanel();
    ShowMessage("");
    if (Image* portrait = TargetUniteImage.Get()) portrait->Sprite.clear();
    ScreenObject().SetActive(false);
}

void HeroPanelController::Tick(float) {
    if (IsOpen() && GetWorld().Input().KeyPressed("Escape")) Close();
}

void HeroPanelController::DescribeFields(FieldTable<HeroPanelController>& table) {
    table.Field("Screen", &HeroPanelController::Screen)
        .Field("TargetUniteImage", &HeroPanelController::TargetUniteImage)
        .Field("UniteNameText", &HeroPanelController::UniteNameText)
        .Field("InventoryPanelController", &HeroPanelController::InventoryPanelController)
        .Field("TeamUnitePanelController", &HeroPanelController::TeamUnitePanelController)
        .Field("UnitePropertiesPanel", &HeroPanelController::UnitePropertiesPanel)
        .Field("MessageText", &HeroPanelController::MessageText)
        .Action("OpenSelectedHero", &HeroPanelController::OpenSelectedHero)
        .Action("Close", &HeroPanelController::Close);
}
