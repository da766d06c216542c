/*
 * The grid is redrawn as a whole: Init clears the cells, places each unit by its line and position
 * and tints the cells behind giants. Moves and potions change the squad or the unit first and then
 * have Init run again, so the cells follow the data. Clear, and so Init, drops the selection,
 * which has to be set again afterwards.
 */
#include "screens/TeamUnitesPanelController.h"

#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/UiUniteIndication.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/InventoryPanelController.h"
#include "screens/UiItemInventory.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

std::vector<UiUniteIndication*> TeamUnitesPanelController::Cells() const {
    return Object().GetComponentsInChildren<UiUniteIndication>(true);
}

UiUniteIndication* TeamUnitesPanelController::CellAt(int line, int position) const {
    for (UiUniteIndication* cell : Cells())
        if (cell->Line == line && cell->Position == position) return cell;
    return nullptr;
}

void TeamUnitesPanelController::Init(::UniteSquad* uniteSquad) {
    UniteSquad = uniteSquad;
    Clear();
    if (!uniteSquad) return;
    for (const Ref<UniteProperties>& unit : uniteSquad->Unites) {
        if (!unit) continue;
        // A unit whose line and position match no cell is left out of the display.
        if (UiUniteIndication* cell = CellAt(unit->Line, unit->Position)) cell->InitUnite(unit.Get(), false);
    }
    TintCellsBehindGiants(uniteSquad);
}

void TeamUnitesPanelController::TintCellsBehindGiants(const ::UniteSquad* squad) {
    // The cells' own colors are recorded once, on the first call, before a tint is applied.
    // Recorded later, they could contain BEHIND_GIANT_COLOR and a cell would not get its own color
    // back.
    if (_cellColors.empty())
        for (UiUniteIndication* cell : Cells())
            if (auto* widget = cell->GetComponent<Widget>()) _cellColors.emplace_back(widget, widget->Color);
    for (auto& [widgetRef, color] : _cellColors) {
        Widget* widget = widgetRef.Get();
        auto* cell = widget ? widget->GetComponent<UiUniteIndication>() : nullptr;
        if (!cell) continue;
        UniteProperties* front =
            squad && cell->Line == 1 && cell->Position >= 0 && cell->Position < ::UniteSquad::MAX_COUNT_UNITES_IN_LINE
                ? squad->Lines[0][cell->Position].Get()
                : nullptr;
        widget->Color = front && front->IsGiant ? BEHIND_GIANT_COLOR : color;
    }
}

void TeamUnitesPanelController::WaitAndInit(::UniteSquad* uniteSquad, double seconds) {
    // Both are held as Refs because either may be gone when the delay ends. A missing grid is
    // skipped, and a missing squad reaches Init as null, which leaves the grid empty.
    Ref<::UniteSquad> squad = uniteSquad;
    Ref<TeamUnitesPanelController> self = this;
    GetWorld().After(*this, seconds, [self, squad] {
        if (TeamUnitesPanelController* grid = self.Get()) grid->Init(squad.Get());
    });
}

void TeamUnitesPanelController::Clear() {
    for (UiUniteIndication* cell : Cells()) cell->Clear();
    ResetSelectedUnite(true);
    TintCellsBehindGiants(nullptr);
}

void TeamUnitesPanelController::SelectNewUnite(UiUniteIndication* cell) {
    // An empty cell leaves the present selection as it is.
    if (!cell || !cell->Unite) return;
    SelectedUiUniteIndication = cell;
    SelectedUnite = cell->Unite;
}

void TeamUnitesPanelController::ResetSelectedUnite(bool removeIndication) {
    SelectedUnite.Reset();
    SelectedUiUniteIndication.Reset();
    // A highlight is never left behind without a selection to show.
    if (removeIndication)
        if (SceneObject* highlight = SelectedImage.Get()) GetWorld().Destroy(highlight);
    if (removeIndication) SelectedImage.Reset();
}

void TeamUnitesPanelController::InitSelectedImage(UiUniteIndication* cell) {
    if (!SelectedImagePrefab.IsSet() || !cell || !cell->Unite) return;
    // This compares with the selection at the time of the call, so a new cell's highlight must be
    // requested before SelectNewUnite; afterwards the cell would count as selected and lose its
    // highlight.
    if (cell == SelectedUiUniteIndication.Get()) {
        if (SceneObject* highlight = SelectedImage.Get()) GetWorld().Destroy(highlight);
        SelectedImage.Reset();
        return;
    }
    if (SelectedImage) return;
    UiUniteBattlePanel* panel = cell->Panel();
    // The highlight goes under the panel's BordersPanel, else under the panel itself, else under
    // the cell.
    SceneObject* holder =
        panel ? (panel->BordersPanel ? panel->BordersPanel.Get() : &panel->Object()) : &cell->Object();
    auto made = GetWorld().Instantiate(SelectedImagePrefab.Path, holder);
    if (!made) {
        Log::Warning("squad grid highlight: " + made.Error());
        return;
    }
    SelectedImage = *made;
}

bool TeamUnitesPanelController::SwapUnitePositions(UiUniteIndication* target, ::UniteSquad* swappedSquad,
                                                   UiUniteIndication* source) {
    if (!source) source = SelectedUiUniteIndication.Get();
    UniteProperties* moved = source ? source->Unite.Get() : nullptr;
    // Cleared first, so a false result with None means that there was no target or no unit to
    // move.
    _lastRefusal = SquadArrangement::Refusals::None;
    if (!target || !moved) return false;
    ::UniteSquad* from = moved->CurrentUniteSquad();
    // The unit's old squad is read before the move, as its current squad may be a different one
    // afterwards.
    _lastRefusal = SquadArrangement::Move(*moved, swappedSquad, target->Line, target->Position);
    if (_lastRefusal != SquadArrangement::Refusals::None) return false;
    // Both grids show their squads again; the target cell is then the selected one.
    auto* sourceGrid = source->GetComponentInParent<TeamUnitesPanelController>();
    auto* targetGrid = target->GetComponentInParent<TeamUnitesPanelController>();
    if (sourceGrid) sourceGrid->Init(from);
    // For a move within one grid both pointers are equal and the first Init is enough. Both
    // refreshes come before SelectNewUnite because Init drops the selection.
    if (targetGrid && targetGrid != sourceGrid) targetGrid->Init(swappedSquad);
    if (targetGrid) targetGrid->SelectNewUnite(target);
    return true;
}

Inventory::PotionRefusals TeamUnitesPanelController::UsePotion(UiItemInventory& icon, UiUniteIndication& cell) {
    ItemInventory* potion = icon.ItemInventory.Get();
    UniteProperties* unite = cell.Unite.Get();
    InventoryPanelController* display = icon.SourceDisplay();
    Inventory* inventory = display ? display->Inventory.Get() : nullptr;
    if (!inventory && potion) inventory = potion->GetComponentInParent<Inventory>();
    // A missing piece, or a potion that is not in the bag, ends here before anything is changed.
    if (!potion || !unite || !inventory || !inventory->IsInBag(potion)) return Inventory::PotionRefusals::NotAPotion;
    if (const Inventory::PotionUse used = inventory->UsePotion(potion, unite); !used) return used.Refusal;
    // The potion leaves Items before its object is destroyed, and before ReloadPanel shows the bag
    // again.
    std::erase_if(inventory->Items, [potion](const Ref<ItemInventory>& item) { return item.Get() == potion; });
    World& world = cell.GetWorld();
    world.Destroy(&icon.Object());
    world.Destroy(&potion->Object());
    if (auto* grid = cell.GetComponentInParent<TeamUnitesPanelController>())
        grid->WaitAndInit(grid->UniteSquad.Get(), POTION_REFRESH_DELAY);
    if (display) display->ReloadPanel();
    return Inventory::PotionRefusals::None;
}

void TeamUnitesPanelController::DescribeFields(FieldTable<TeamUnitesPanelController>& table) {
    // Only the highlight template and the drag flag are described here; the squad and the
    // selection are set by the methods above.
    table.Field("SelectedImagePrefab", &TeamUnitesPanelController::SelectedImagePrefab)
        .Field("DragUnites", &TeamUnitesPanelController::DragUnites);
}
