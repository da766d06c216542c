#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"
#include "screens/SquadGridScreen.h"

#include <string>

class Image;
class Inventory;
class SceneObject;
class InventoryPanelController;
class TeamUnitesPanelController;
class Text;
class UniteProperties;
class UniteSquad;
class Widget;

// The hero screen: the hero's portrait, name and properties, its squad grid (where units are
// rearranged and potions from the bag are used on them), its bag and its four equipment cells,
// where items are put on and taken off by buttons or by dragging. The controller's object stays
// active, so that map-screen buttons find it; it shows and hides Screen, which closes with its
// close button or Escape.
class HeroPanelController : public BaseUnitePanel, public SquadGridScreen {
public:
    static constexpr const char* TYPE_NAME = "HeroPanelController";
    static constexpr const char* ACTION_SOUND_2 = "Sounds/GetThing";  // a potion worked
    static constexpr const char* SELECT_UNITE_KEY = "Select a unit in the squad to see its sheet";

    Ref<SceneObject> Screen;      // the shown part; this component's object when left empty
    Ref<Image> TargetUniteImage;  // portrait of the hero unit
    Ref<Text> UniteNameText;
    Ref<::InventoryPanelController> InventoryPanelController;
    Ref<::TeamUnitesPanelController> TeamUnitePanelController;  // the squad grid
    Ref<Widget> UnitePropertiesPanel;                           // the hero sheet
    Ref<Text> MessageText;                                      // why the last move was refused; empty after a move

    // The hero screen of the running scene, or none.
    static HeroPanelController* Current();

    // Shows the screen on the squad and the inventory.
    void Init(UniteSquad* heroUniteSquad, Inventory* heroInventory);
    void Reload();
    // Opens the screen for the human player's selected hero; nothing without one or without an
    // inventory on it. A hero stationed in its castle opens the castle screen instead.
    void OpenSelectedHero();
    void Close() override;
    bool IsOpen() const;

    // The single-grid move flow: a first tap selects a unit, a tap on another cell moves it there
    // (the screen then reloads); a tap on the selected cell or a refused move clears the selection,
    // and a refusal shows its rule on the message line.
    void OnUnitCellTapped(UiUniteIndication& cell) override;
    void OnPotionDropped(UiItemInventory& icon, UiUniteIndication& cell) override;
    // The information button: the unit information panel shows the grid's selected unit (without a
    // player) and the selection is cleared; with none selected the message line asks for one.
    void InitSelectedUniteInfo();

    // Tells the player: the screen's message line and the map's message line (the text of key).
    void Say(const std::string& key);

    // Escape closes the unit information panel when it shows above the screen, else the screen.
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<HeroPanelController>& table);

private:
    SceneObject& ScreenObject() const;
    void ShowMessage(const std::string& key);

    Ref<UniteSquad> _heroUniteSquad;
    Ref<Inventory> _heroInventory;
    Ref<UniteProperties> _HeroUnite;   // NOLINT(bugprone-reserved-identifier): the game's own name
    bool _unitePanelWasShown = false;  // at the last frame, so one Escape closes one panel
};
