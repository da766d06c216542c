#pragma once

#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"

#include <vector>

class CarreerNodePanel;
class PlayerController;
class ResourcesPanelController;
class Scrollbar;
class ScrollRect;
class Widget;

// The career tree screen: one tree per root profession of the player's race, side by side, with
// the player's gold; professions are learned there. The screen is this component's object; it
// scrolls when the trees are larger than their window.
class AllCarriersPanelController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "AllCarriersPanelController";
    static constexpr float TREE_MARGIN = 16.0f;  // reference pixels around the trees

    Ref<Widget> TreeRootPanel;  // the trees' container, the content of a ScrollRect
    TemplateRef CarreerNodePanelPrefab;
    Ref<Scrollbar> HorizontalScrollbar;
    Ref<Scrollbar> VerticalScrollbar;
    Ref<::ResourcesPanelController> ResourcesPanelController;
    std::vector<Ref<CarreerNodePanel>> CarreerNodePanels;  // the roots shown
    Ref<::PlayerController> PlayerController;

    // The career tree screen of the running scene, or none.
    static AllCarriersPanelController* Current();

    // Shows the player's trees; nothing without a player or a race record.
    void Init(::PlayerController* playerController);
    // Rebuilds every tree and the gold; withStartScrolling scrolls to the top left.
    void Reload(bool withStartScrolling);
    void Close() override;
    bool IsShown() const;

    static void DescribeFields(FieldTable<AllCarriersPanelController>& table);
};
