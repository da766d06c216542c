/*
 * Builds the hire list of a castle out of cell templates placed in the layout's slots. Init and
 * InitToHeroes both go through Open, which differs between them only in title, list and cell type.
 * Open empties the slots, stores the castle, then creates the cells and hands them this panel,
 * through which a unit cell later hires and refreshes the gold.
 */
#include "screens/HireUnitePanelController.h"

#include "map/MapCastle.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/CastlePanelController.h"
#include "screens/CellSlots.h"
#include "screens/HireHeroCellController.h"
#include "screens/HireUniteCellController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <algorithm>
#include <string>

std::vector<SceneObject*> HireUnitePanelController::Slots() const { return ChildSlots(UnitesCellsPanel.Get()); }

void HireUnitePanelController::Init(MapCastle* mapCastle) { Open(mapCastle, false); }

void HireUnitePanelController::InitToHeroes(MapCastle* mapCastle) { Open(mapCastle, true); }

void HireUnitePanelController::Open(MapCastle* mapCastle, bool heroes) {
    // Tested before Clear, so a call without a castle leaves an open panel and its cells as they
    // were.
    if (!mapCastle) return;
    Clear();
    // Must precede ShowGold, which reads the owner from this field; otherwise the gold of the
    // previous castle's owner would appear.
    _mapCastle = mapCastle;
    Object().SetActive(true);
    ShowGold();
    if (AudioSource* sound = OpenSound.Get()) sound->Play();
    if (Text* title = TitleText.Get())
        title->Value = MainController::LocalString(heroes ? HEROES_TITLE_KEY : UNITES_TITLE_KEY);
    // Removes the answer left from an earlier opening; an empty list writes its own message below.
    if (Text* status = StatusText.Get()) status->Value.clear();
    std::vector<std::string> list =
        heroes ? mapCastle->AvailableHeroesSquadsPrefabsToHire() : mapCastle->AvailableUnitesPrefabsToHire();
    if (list.empty()) {
        std::string text = MainController::LocalString(NOBODY_TO_HIRE_KEY);
        MainController::UserLog(text);
        if (Text* status = StatusText.Get()) status->Value = text;
    }
    const TemplateRef& cell = heroes ? CellHireHeroCellsPanelPrefab : CellHireUnitePanelPrefab;
    std::vector<SceneObject*> slots = Slots();
    // The smaller number bounds both indexes: 6 slots and 9 entries give 6 cells, 6 slots and 2
    // entries give 2, and an empty list skips the loop.
    std::size_t count = std::min(slots.size(), list.size());
    for (std::size_t i = 0; i < count; ++i) {
        auto created = GetWorld().Instantiate(cell.Path, slots[i]);
        if (!created) {
            Log::Warning("hire panel: cannot create a cell: " + created.Error());
            // Stops at the first failure; cells already created stay usable and the panel stays
            // shown.
            return;
        }
        if (heroes) {
            if (auto* hero = (*created)->GetComponent<HireHeroCellController>()) hero->Init(list[i], this);
        } else if (auto* unite = (*created)->GetComponent<HireUniteCellController>()) {
            unite->Init(list[i], this);
        }
    }
}

void HireUnitePanelController::ShowGold() {
    Text* gold = GoldText.Get();
    const MapCastle* castle = _mapCastle.Get();
    const PlayerController* owner = castle ? castle->Owner.Get() : nullptr;
    // Without a castle or owner the text is emptied, so it differs from an owner who has "0" gold.
    if (gold) gold->Value = owner ? std::to_string(owner->Gold()) : "";
}

void HireUnitePanelController::Clear() { DestroySlotCells(GetWorld(), Slots()); }

void HireUnitePanelController::Close() {
    Clear();
    // The castle reference is kept while hidden; the next Open replaces it.
    Object().SetActive(false);
}

void HireUnitePanelController::DescribeFields(FieldTable<HireUnitePanelController>& table) {
    table.Field("CellHireUnitePanelPrefab", &HireUnitePanelController::CellHireUnitePanelPrefab)
        .Field("CellHireHeroCellsPanelPrefab", &HireUnitePanelController::CellHireHeroCellsPanelPrefab)
        .Field("UnitesCellsPanel", &HireUnitePanelController::UnitesCellsPanel)
        .Field("TitleText", &HireUnitePanelController::TitleText)
        .Field("StatusText", &HireUnitePanelController::StatusText)
        .Field("OpenSound", &HireUnitePanelController::OpenSound)
        .Field("GoldText", &HireUnitePanelController::GoldText)
        .Field("CastlePanelController", &HireUnitePanelController::CastlePanelController)
        .Action("Close", &HireUnitePanelController::Close);
}
