/*
 * Lets the human player choose one of the map heroes to carry into the next campaign mission. Init
 * fills the slots with one cell per hero, strongest first. A tap on a cell stores its hero in the
 * panel and then highlights the cell, which also brings up the export button. Export unlocks the
 * next mission, writes the hero out, starts the load and closes the panel. Panel and cells share
 * the selection, which Clear drops together with the cells.
 */
#include "screens/ExportHeroPanelController.h"

#include "map/DrawPath.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "persistence/SavesController.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/CellSlots.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <string>

namespace {
// The squad's hero unit, or null when the squad is missing, has no hero set, or its unit is not
// flagged as a hero. Both the sorting and the cells rely on this one test.
UniteProperties* HeroUnit(DrawPath& hero) {
    UniteSquad* squad = hero.CurrentUniteSquad();
    UniteProperties* unit = squad ? squad->Hero.Get() : nullptr;
    return unit && unit->IsHero ? unit : nullptr;
}

int LevelOf(DrawPath* hero) {
    UniteProperties* unit = hero ? HeroUnit(*hero) : nullptr;
    return unit ? unit->Level : 0;  // without a hero unit: last (its cell is hidden)
}
}  // namespace

// Heroes on their way to destruction are left out. The sort is stable, so equal levels keep the
// order of MapHeroes: levels 3, 5, 3 come out as 5, then the first 3, then the second.
std::vector<DrawPath*> ExportHeroPanelController::HeroesStrongestFirst() {
    std::vector<DrawPath*> heroes;
    if (PlayerController* human = MainController::CurrentUserPlayer())
        for (const Ref<DrawPath>& hero : human->MapHeroes)
            if (hero && !hero->Object().IsDestroying()) heroes.push_back(hero.Get());
    std::stable_sort(heroes.begin(), heroes.end(), [](DrawPath* a, DrawPath* b) { return LevelOf(a) > LevelOf(b); });
    return heroes;
}

std::vector<SceneObject*> ExportHeroPanelController::Slots() const { return ChildSlots(HeroesCellsPanel.Get()); }

void ExportHeroPanelController::Init() {
    // Init can run again on an open panel, so the old cells and the old selection go first.
    Clear();
    Object().SetActive(true);
    if (AudioSource* sound = OpenSound.Get()) sound->Play();
    std::vector<DrawPath*> heroes = HeroesStrongestFirst();
    std::vector<SceneObject*> slots = Slots();
    // The smallest of the three numbers wins, so no index runs past the slots. With 5 heroes and 3
    // slots, and a limit no lower than 3, the two weakest heroes get no cell.
    std::size_t count = std::min({heroes.size(), slots.size(), static_cast<std::size_t>(MAX_CELLS)});
    for (std::size_t i = 0; i < count; ++i) {
        auto created = GetWorld().Instantiate(CellExportHeroPanelPrefab.Path, slots[i]);
        // One failure ends the filling, since every cell comes from the same template; cells made
        // before it stay usable.
        if (!created) {
            Log::Warning("export panel: cannot create a cell: " + created.Error());
            return;
        }
        if (auto* cell = (*created)->GetComponent<ExportHeroCellController>()) cell->Init(heroes[i], this);
    }
}

void ExportHeroPanelController::Export() {
    DrawPath* hero = SelectedMapHero.Get();
    Campaign* campaign = CampaignsController::RunningCampaign(GetWorld());
    // Without a chosen hero, a running campaign or the campaigns controller nothing happens, and
    // the panel stays open.
    if (!hero || !campaign || !CampaignsController::Instance) return;
    // An empty result means there is no newly unlocked mission to log; the export goes on either
    // way.
    const std::string unlocked = campaign->UnlockNextMission();
    if (!unlocked.empty()) Log::Info("the mission \"" + unlocked + "\" is unlocked");
    // A hero that cannot be written is said; the next mission then starts with its own hero.
    Result<std::string> written = SavesController::ExportHero(SavesController::CreateNewExportName(), *hero);
    if (!written) {
        Log::Error("the hero cannot be exported: " + written.Error());
        MainController::UserLog(MainController::LocalString(NOT_EXPORTED_KEY));
    }
    // Reached after a failed write too, so a file error does not hold up the campaign.
    CampaignsController::Instance->LoadSelectedCampaignNextMission();
    Close();
}

void ExportHeroPanelController::Close() {
    // The unit information panel opened from a cell closes with this one.
    if (UnitePanelShown()) UnitePanel()->Close();
    Clear();
    Object().SetActive(false);
}

void ExportHeroPanelController::Clear() {
    // The selection is dropped before the cells are destroyed, so it does not point at a cell that
    // is going away.
    SelectedCell.Reset();
    SelectedMapHero.Reset();
    if (SceneObject* button = ExportButton.Get()) button->SetActive(false);
    DestroySlotCells(GetWorld(), Slots());
}

// The old highlight goes out before the new one is set, so choosing the same cell twice leaves it
// lit. A null cell clears the highlight and hides the button, but SelectedMapHero is left to the
// caller.
void ExportHeroPanelController::SelectNewCell(ExportHeroCellController* cell) {
    if (ExportHeroCellController* before = SelectedCell.Get()) before->SetHighlight(0.0f);
    SelectedCell = cell;
    if (cell) cell->SetHighlight(SELECTED_ALPHA);
    if (SceneObject* button = ExportButton.Get()) button->SetActive(cell != nullptr);
}

void ExportHeroPanelController::DescribeFields(FieldTable<ExportHeroPanelController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("CellExportHeroPanelPrefab", &ExportHeroPanelController::CellExportHeroPanelPrefab)
        .Field("HeroesCellsPanel", &ExportHeroPanelController::HeroesCellsPanel)
        .Field("SelectedMapHero", &ExportHeroPanelController::SelectedMapHero)
        .Field("SelectedCell", &ExportHeroPanelController::SelectedCell)
        .Field("OpenSound", &ExportHeroPanelController::OpenSound)
        .Field("ExportButton", &ExportHeroPanelController::ExportButton)
        .Action("Init", &ExportHeroPanelController::Init)
        .Action("Export", &ExportHeroPanelController::Export);
}

void ExportHeroCellController::Init(DrawPath* mapHero, ExportHeroPanelController* panel) {
    _exportHeroPanelController = panel;
    _mapHero = mapHero;
    UniteProperties* unit = mapHero ? HeroUnit(*mapHero) : nullptr;
    _uniteHero = unit;
    // A hero without a hero unit still takes up its slot, but its cell is hidden and cannot be
    // tapped.
    if (!unit) {
        Object().SetActive(false);
        return;
    }
    if (Image* image = UniteImage.Get()) image->Sprite = unit->UniteSpritePath;
    // The unit's own name comes first, the map hero's name stands in when it is empty, and either
    // one is looked up as a language key.
    if (Text* name = HeroNameText.Get())
        name->Value = MainController::LocalString(unit->Name.empty() ? mapHero->Name : unit->Name);
    if (Text* level = LevelText.Get())
        level->Value = MainController::LocalString(LEVEL_KEY) + " " + std::to_string(unit->Level);
    SetHighlight(0.0f);
}

void ExportHeroCellController::SelectHero() {
    ExportHeroPanelController* panel = _exportHeroPanelController.Get();
    if (!panel || !_mapHero || !_uniteHero) return;
    // The hero is set before the cell, so the export button never appears without a hero to
    // export.
    panel->SelectedMapHero = _mapHero;
    panel->SelectNewCell(this);
}

void ExportHeroCellController::GetUniteInfo() {
    ExportHeroPanelController* panel = _exportHeroPanelController.Get();
    UniteProperties* unit = _uniteHero.Get();
    UnitePanelController* info = panel && unit ? panel->UnitePanel() : nullptr;
    if (!info) return;
    panel->ActionSoundPlay();
    // The panel is opened without a player.
    info->Init(unit, nullptr);
}

// Only the alpha of the cell's own widget changes; its colour stays.
void ExportHeroCellController::SetHighlight(float alpha) {
    if (Widget* widget = GetComponent<Widget>()) widget->Color.a = alpha;
}

void ExportHeroCellController::DescribeFields(FieldTable<ExportHeroCellController>& table) {
    table.Field("LevelText", &ExportHeroCellController::LevelText)
        .Field("HeroNameText", &ExportHeroCellController::HeroNameText)
        .Field("UniteImage", &ExportHeroCellController::UniteImage)
        .Action("SelectHero", &ExportHeroCellController::SelectHero)
        .Action("GetUniteInfo", &ExportHeroCellController::GetUniteInfo);
}
