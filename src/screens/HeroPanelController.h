#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"

class Image;
class Inventory;
class SceneObject;
class InventoryPanelController;
class Text;
class UniteProperties;
class UniteSquad;
class Widget;

// The hero screen: the hero's portrait and name, its bag and its four equipment cells, where
// items are put on and taken off. The controller's object stays active, so that map-screen buttons
// find it; it shows and hides Screen.
class HeroPanelController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "HeroPanelController";

    Ref<SceneObject> Screen;      // the shown part; this component's object when left empty
    Ref<Image> TargetUniteImage;  // portrait of the hero unit
    Ref<Text> UniteNameText;
    Ref<::InventoryPanelController> InventoryPanelController;
    Ref<Widget> UnitePropertiesPanel;  // the hero sheet

    // The hero screen of the running scene, or none.
    static HeroPanelController* Current();

    // Shows the screen on the squad and the inventory.
    void Init(UniteSquad* heroUniteSquad, Inventory* heroInventory);
    void Reload();
    // Opens the screen for the human player's selected hero; nothing without one or without an
    // inventory on it.
    void OpenSelectedHero();
    void Close() override;

    static void DescribeFields(FieldTable<HeroPanelController>& table);

private:
    SceneObject& ScreenObject() const;

    Ref<UniteSquad> _heroUniteSquad;
    Ref<Inventory> _heroInventory;
    Ref<UniteProperties> _HeroUnite;  // NOLINT(bugprone-reserved-identifier): the game's own name
};
