#pragma once

#include "items/Inventory.h"
#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "units/SquadArrangement.h"

#include <glm/glm.hpp>

#include <utility>
#include <vector>

class SceneObject;
class UiItemInventory;
class UiUniteIndication;
class UniteProperties;
class UniteSquad;
class Widget;

// One squad grid of a management screen: six unit cells (UiUniteIndication, authored inside it
// with their Line and Position) showing the squad's units with the battle's unit display, one
// selected cell with its highlight, and the moves of the arrangement rules between cells of this
// grid or another. Units are moved by a tap on the unit and a tap on the target cell, or by
// dragging the unit's display onto the cell; the screen above (SquadGridScreen) runs that flow.
class TeamUnitesPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "TeamUnitesPanelController";
    static constexpr double POTION_REFRESH_DELAY = 0.01;  // seconds before the grid shows a potion's work
    static constexpr glm::vec4 BEHIND_GIANT_COLOR{0.34f, 0.12f, 0.07f, 0.9f};  // the cell a giant also fills

    Ref<::UniteSquad> UniteSquad;
    Ref<UniteProperties> SelectedUnite;
    Ref<UiUniteIndication> SelectedUiUniteIndication;
    TemplateRef SelectedImagePrefab;  // the highlight of the selected cell
    Ref<SceneObject> SelectedImage;   // the highlight shown, if any
    bool DragUnites = true;           // unit displays can be dragged onto cells

    // Shows the squad: each unit in the first cell of its line and position (a giant in its line
    // 0 cell, the cell behind it tinted as taken). Without a squad the grid stays empty.
    void Init(::UniteSquad* uniteSquad);
    void WaitAndInit(::UniteSquad* uniteSquad, double seconds);
    // Empties every cell and resets the selection with its highlight.
    void Clear();
    // A cell that shows a unit becomes the selected cell.
    void SelectNewUnite(UiUniteIndication* cell);
    void ResetSelectedUnite(bool removeIndication);
    // Toggles the highlight: creates it on the cell's unit display when the cell is not the
    // selected one and none is shown; removes it when the cell is the selected one.
    void InitSelectedImage(UiUniteIndication* cell);
    // Moves the unit of source (the selected cell when none) to the target cell of swappedSquad
    // by the arrangement rules; on success the grids involved show the squads again and the target
    // becomes the selected cell. A refusal changes nothing; LastRefusal() tells which rule.
    bool SwapUnitePositions(UiUniteIndication* target, ::UniteSquad* swappedSquad, UiUniteIndication* source = nullptr);
    SquadArrangement::Refusals LastRefusal() const { return _lastRefusal; }

    // Uses the potion of the icon on the cell's unit: when it works the potion leaves its
    // inventory with its icon, the bag display it came from reloads and the cell's grid shows the
    // squad again POTION_REFRESH_DELAY later. A refusal (nothing changes) tells why.
    static Inventory::PotionRefusals UsePotion(UiItemInventory& icon, UiUniteIndication& cell);

    // The unit cells of the grid, in scene order.
    std::vector<UiUniteIndication*> Cells() const;
    // The cell of the grid at the line and position, or none.
    UiUniteIndication* CellAt(int line, int position) const;

    static void DescribeFields(FieldTable<TeamUnitesPanelController>& table);

private:
    // Line 1 cells behind the squad's giants take BEHIND_GIANT_COLOR, the others their own.
    void TintCellsBehindGiants(const ::UniteSquad* squad);

    std::vector<std::pair<Ref<Widget>, glm::vec4>> _cellColors;  // each cell's own background
    SquadArrangement::Refusals _lastRefusal = SquadArrangement::Refusals::None;
};
