/*
 * Builds the career tree screen from the root stages of the player's race. Init stores the player
 * and shows the screen, and Reload then replaces the root nodes, lays them out side by side and
 * sizes the scrolled content to fit. Each root node is given this screen and the node template in
 * its own Init, and afterwards reports the width and depth of its subtree, which drive the layout.
 * Reload can be called again at any time to refresh the trees and the gold, with or without moving
 * the scroll position.
 */
#include "screens/AllCarriersPanelController.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/CarreerNodePanel.h"
#include "screens/ResourcesPanelController.h"
#include "screens/ScrollRect.h"
#include "screens/Scrollbar.h"
#include "screens/UnitePanelController.h"
#include "turns/PlayerController.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"

#include <algorithm>

AllCarriersPanelController* AllCarriersPanelController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<AllCarriersPanelController>(true) : nullptr;
}

void AllCarriersPanelController::Init(::PlayerController* playerController) {
    PlayerController = playerController;
    // The player is stored even when this returns early, but the screen is then neither shown nor
    // rebuilt.
    if (!playerController || !playerController->RaceOfUnites()) return;
    Object().SetActive(true);
    ActionSoundPlay();
    Reload(true);
}

void AllCarriersPanelController::Reload(bool withStartScrolling) {
    for (const Ref<CarreerNodePanel>& node : CarreerNodePanels) {
        if (!node) continue;
        // Hidden before being destroyed, so the old node stops showing whenever the destruction
        // takes effect.
        node->Object().SetActive(false);
        GetWorld().Destroy(&node->Object());
    }
    CarreerNodePanels.clear();
    ::PlayerController* player = PlayerController.Get();
    RaceOfUnites* race = player ? player->RaceOfUnites() : nullptr;
    Widget* trees = TreeRootPanel.Get();
    // If the race, the container or the template is absent, the trees stay empty, while the code
    // below still updates the scroll area and the gold.
    if (race && trees && CarreerNodePanelPrefab.IsSet()) {
        const std::vector<Ref<CareerUniteStage>> roots = race->CareerUniteStages();
        for (const Ref<CareerUniteStage>& root : roots) {
            if (!root) continue;
            Result<SceneObject*> made = GetWorld().Instantiate(CarreerNodePanelPrefab.Path, &trees->Object());
            CarreerNodePanel* node = made ? (*made)->GetComponent<CarreerNodePanel>() : nullptr;
            if (!node) {
                Log::Warning("career tree: the node \"" + CarreerNodePanelPrefab.Path + "\" cannot be shown" +
                             (made ? std::string(" (no CarreerNodePanel in it)") : ": " + made.Error()));
                // Instantiation may succeed and yet give an object without the needed component;
                // that object is removed again. The loop stops because every root uses the same
                // template and would fail alike. Trees built before stay.
                if (made) GetWorld().Destroy(*made);
                break;
            }
            CarreerNodePanels.emplace_back(node);
            // Has to run before the layout below, which asks the node for the size of its subtree.
            node->Init(root.Get(), CarreerNodePanelPrefab, this, nullptr);
        }
    }
    // The trees stand side by side from the top left corner.
    float x = TREE_MARGIN;
    int depth = 0;
    for (const Ref<CarreerNodePanel>& node : CarreerNodePanels) {
        float width = node->SubtreeWidth();
        if (auto* box = node->GetComponent<Widget>()) {
            box->AnchorMin = box->AnchorMax = glm::vec2(0.0f);
            // Centres the root node over its subtree: with x = 16 and a subtree 300 wide, the
            // node's middle lands at 166. Both anchors sit at the same corner, so the offsets
            // alone give position and size.
            box->OffsetMin = glm::vec2(x + width / 2.0f - CarreerNodePanel::NODE_WIDTH / 2.0f, TREE_MARGIN);
            box->OffsetMax = box->OffsetMin + glm::vec2(CarreerNodePanel::NODE_WIDTH, CarreerNodePanel::NODE_HEIGHT);
        }
        x += width + CarreerNodePanel::HORIZONTAL_GAP;
        depth = std::max(depth, node->SubtreeDepth());
    }
    if (ScrollRect* window = trees ? trees->GetComponentInParent<ScrollRect>() : nullptr) {
        // There is one gap fewer than there are levels: depth 3 gives three node heights and two
        // gaps. With no trees the result is negative, hence the clamp below.
        float height = static_cast<float>(depth) * (CarreerNodePanel::NODE_HEIGHT + CarreerNodePanel::VERTICAL_GAP) -
                       CarreerNodePanel::VERTICAL_GAP;
        // x has already moved past a gap after the last tree, so that gap is taken off and the
        // right margin added. Trees 100 and 200 wide need 16 + 100 + gap + 200 + 16.
        window->ContentSize =
            glm::vec2(x - CarreerNodePanel::HORIZONTAL_GAP + TREE_MARGIN, std::max(height, 0.0f) + 2.0f * TREE_MARGIN);
        if (withStartScrolling) {
            // Set after ContentSize, so the position applies to the new content. Vertically, 1 is
            // the top.
            window->SetHorizontalNormalizedPosition(0.0f);
            window->SetVerticalNormalizedPosition(1.0f);
        }
    }
    if (withStartScrolling) {
        if (Scrollbar* bar = HorizontalScrollbar.Get()) bar->SetValue(0.0f);
        if (Scrollbar* bar = VerticalScrollbar.Get()) bar->SetValue(1.0f);
    }
    if (::ResourcesPanelController* gold = ResourcesPanelController.Get()) gold->Reload();
}

void AllCarriersPanelController::Close() {
    // The unit panel is closed along with this screen, so it does not stay open without it.
    if (UnitePanelController* panel = UnitePanel()) panel->Close();
    BaseUnitePanel::Close();
}

bool AllCarriersPanelController::IsShown() const { return Object().ActiveSelf(); }

void AllCarriersPanelController::DescribeFields(FieldTable<AllCarriersPanelController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("TreeRootPanel", &AllCarriersPanelController::TreeRootPanel)
        .Field("CarreerNodePanelPrefab", &AllCarriersPanelController::CarreerNodePanelPrefab)
        .Field("HorizontalScrollbar", &AllCarriersPanelController::HorizontalScrollbar)
        .Field("VerticalScrollbar", &AllCarriersPanelController::VerticalScrollbar)
        .Field("ResourcesPanelController", &AllCarriersPanelController::ResourcesPanelController)
        .Field("PlayerController", &AllCarriersPanelController::PlayerController);
}
