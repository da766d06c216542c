/*
 * Fills the hero screen from one squad and one inventory and handles its taps, potion drops and
 * Escape. Init stores the two and Reload rebuilds the portrait, sheet, grid and bag from them; an
 * accepted unit move is shown by running Reload again. Reload also picks the hero unit that the
 * sheet uses later, after a potion. Close empties the parts before it hides the screen, but keeps
 * the stored squad and inventory until the next Init.
 */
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
#include "screens/UnitePanelController.h"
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

// Showing, hiding and the open test all go through here, so they act on the same object whether or
// not Screen is set.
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

// The first unit marked as hero in the squad's order is taken, and empty entries are skipped. With
// no squad or no hero unit the portrait and name are blanked rather than left from the last hero,
// and the grid and sheet are handed null.
void HeroPanelController::Reload() {
    // Reset first, or a squad without a hero would keep the hero unit of the squad shown before.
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
    InitHeroUnitePropertiesPanel(UnitePropertiesPanel.Get(), hero);
    // This wipes the message line, so a message meant to stay must be set after Reload, not
    // before.
    ShowMessage("");
    if (::InventoryPanelController* bag = InventoryPanelController.Get()) bag->Init(_heroInventory.Get());
}

void HeroPanelController::ShowMessage(const std::string& key) {
    if (Text* message = MessageText.Get()) message->Value = key.empty() ? "" : MainController::LocalString(key);
}

// Works as a two-tap state machine whose state is the grid's selected cell. With none selected, a
// cell holding a unit becomes the selection and an empty one does nothing. With one selected,
// another cell asks the grid for a swap, and the same cell just drops the selection.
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
        // The move is tried in the squad of the selected unit itself; if the selection no longer
        // has a unit, the grid is handed a null squad.
        UniteSquad* squad = unite ? unite->CurrentUniteSquad() : nullptr;
        if (grid->SwapUnitePositions(&cell, squad)) {
            Reload();
            return;
        }
        // The grid keeps the reason for the refusal, so it is read straight after the failed swap,
        // before another attempt can replace it.
        ShowMessage(SquadArrangement::TextKey(grid->LastRefusal()));
        MainController::DebugLog(MainController::LocalString(SquadArrangement::RussianText(grid->LastRefusal())));
    }
    // Reached by a refused move and by a second tap on the selected cell; an accepted move has
    // already returned after Reload.
    grid->ResetSelectedUnite(true);
}

// An empty key clears the screen's message line and leaves the map's message line alone.
void HeroPanelController::Say(const std::string& key) {
    ShowMessage(key);
    if (!key.empty()) MainController::UserLog(MainController::LocalString(key));
}

void HeroPanelController::OnPotionDropped(UiItemInventory& icon, UiUniteIndication& cell) {
    // A result other than None means the potion was refused: the reason is told on both message
    // lines, and neither the sound nor the sheet update follows.
    if (Inventory::PotionRefusals refusal = TeamUnitesPanelController::UsePotion(icon, cell);
        refusal != Inventory::PotionRefusals::None) {
        Say(Inventory::TextKey(refusal));
        return;
    }
    ShowMessage("");
    AudioDevice::PlayOnce(ACTION_SOUND_2, 0.7f);
    // The sheet shows the hero unit, so it is refilled whichever unit got the potion; if it was
    // the hero, the new values appear at once.
    InitHeroUnitePropertiesPanel(UnitePropertiesPanel.Get(), _HeroUnite.Get());
}

void HeroPanelController::InitSelectedUniteInfo() {
    ::TeamUnitesPanelController* grid = TeamUnitePanelController.Get();
    UniteProperties* unite = grid ? grid->SelectedUnite.Get() : nullptr;
    if (!unite) {
        ShowMessage(SELECT_UNITE_KEY);
        return;
    }
    ShowMessage("");
    if (UnitePanelController* panel = UnitePanel()) panel->Init(unite, nullptr);
    // The unit was read and handed to the information panel before this, as clearing the selection
    // drops the grid's hold on it.
    grid->ResetSelectedUnite(true);
}

// The inventory is checked before the castle, so a hero without one opens neither screen.
void HeroPanelController::OpenSelectedHero() {
    PlayerController* user = MainController::CurrentUserPlayer();
    DrawPath* hero = user ? user->TargetMapHero.Get() : nullptr;
    Inventory* inventory = hero ? hero->GetComponent<Inventory>() : nullptr;
    if (!inventory) return;
    // A hero stationed in its castle is managed on the castle screen, beside the garrison.
    MapCastle* castle = hero->StationedCastle();
    UniteSquad* squad = hero->CurrentUniteSquad();
    CastlePanelController* castleScreen = CastlePanelController::Current();
    // Both are needed: a stationed hero in a scene without a castle screen falls through to the
    // hero screen.
    if (castle && castleScreen) {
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
    ClearUnitePropertiesPanel(UnitePropertiesPanel.Get());
    ShowMessage("");
    if (Image* portrait = TargetUniteImage.Get()) portrait->Sprite.clear();
    // UnitePanelShown guards the dereference, and the information panel is closed here so that it
    // does not stay up without the screen beneath it.
    if (UnitePanelShown()) UnitePanel()->Close();
    ScreenObject().SetActive(false);
}

void HeroPanelController::Tick(float) {
    // The unit information panel closes itself on Escape, before or after this screen's turn.
    bool panelShown = UnitePanelShown();
    // Say the panel shows in frame 1 and Escape comes in frame 2. If the panel ticks first,
    // panelShown is already false but _unitePanelWasShown is still true, so the screen stays; if
    // the screen ticks first, panelShown is true. From frame 3 on both are false and a new press
    // closes the screen.
    bool panelTakesEscape = panelShown || _unitePanelWasShown;
    _unitePanelWasShown = panelShown;
    // The IsOpen test matters because this component goes on ticking while a separate Screen
    // object is hidden.
    if (!panelTakesEscape && IsOpen() && GetWorld().Input().KeyPressed("Escape")) Close();
}

void HeroPanelController::DescribeFields(FieldTable<HeroPanelController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("Screen", &HeroPanelController::Screen)
        .Field("TargetUniteImage", &HeroPanelController::TargetUniteImage)
        .Field("UniteNameText", &HeroPanelController::UniteNameText)
        .Field("InventoryPanelController", &HeroPanelController::InventoryPanelController)
        .Field("TeamUnitePanelController", &HeroPanelController::TeamUnitePanelController)
        .Field("UnitePropertiesPanel", &HeroPanelController::UnitePropertiesPanel)
        .Field("MessageText", &HeroPanelController::MessageText)
        .Action("OpenSelectedHero", &HeroPanelController::OpenSelectedHero)
        .Action("InitSelectedUniteInfo", &HeroPanelController::InitSelectedUniteInfo)
        .Action("Close", &HeroPanelController::Close);
}
