/*
 * Paints a squad's two lines onto one flat list of buttons and keeps at most one selected unit.
 * Init hooks the taps, empties the grid, then fills the widgets and _cellUnites together. A tap
 * goes to SelectCell, which finds the unit through _cellUnites, repaints the highlights and calls
 * OnSelectionChanged. The texts and portraits are written at Init, so a later change in the
 * squad's lines or hit points needs another Init to show.
 */
#include "screens/CastleSquadDisplay.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "turns/MainController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <string>

namespace {
// Searches the cell's direct children; the first with the name decides, even when it lacks the
// component. A null cell gives null, so callers need no check of their own.
template <class T>
T* CellPart(Button* cell, const char* name) {
    if (!cell) return nullptr;
    for (const auto& child : cell->Object().Children())
        if (child->Name == name) return child->GetComponent<T>();
    return nullptr;
}

SceneObject* CellObject(Button* cell, const char* name) {
    if (!cell) return nullptr;
    for (const auto& child : cell->Object().Children())
        if (child->Name == name) return child.get();
    return nullptr;
}
}  // namespace

void CastleSquadDisplay::HookCells() {
    // Hooking happens once, at the first Init, so UniteCells must be filled before it: a button
    // added later gets no handler.
    if (_hooked) return;
    _hooked = true;
    for (std::size_t i = 0; i < UniteCells.size(); ++i) {
        Button* cell = UniteCells[i].Get();
        if (!cell) continue;
        // The handler keeps a Ref and asks it again at each tap, so it does nothing when the Ref
        // no longer yields a display.
        Ref<CastleSquadDisplay> self = this;
        int index = static_cast<int>(i);
        cell->OnClick = [self, index] {
            if (CastleSquadDisplay* display = self.Get()) display->SelectCell(index);
        };
    }
}

void CastleSquadDisplay::Init(UniteSquad* squad) {
    HookCells();
    // Clear also resets _squad, so the new squad is stored after it; with no squad the grid simply
    // stays empty.
    Clear();
    _squad = squad;
    if (!squad) return;
    for (int line = 0; line < UniteSquad::COUNT_LINES; ++line) {
        for (int position = 0; position < UniteSquad::MAX_COUNT_UNITES_IN_LINE; ++position) {
            int index = line * UniteSquad::MAX_COUNT_UNITES_IN_LINE + position;
            UniteProperties* unite = squad->Lines[line][position].Get();
            UniteProperties* front = squad->Lines[0][position].Get();
            // With a giant at Lines[0][1] and nothing at Lines[1][1], cell 4 gets the giant as
            // well as cell 1. A unit standing in the back line is shown itself.
            bool behindGiant = line == 1 && !unite && front && front->IsGiant;
            ShowCell(index, behindGiant ? front : unite, behindGiant);
        }
    }
}

void CastleSquadDisplay::Clear() {
    _squad.Reset();
    _selectedUnite.Reset();
    _cellUnites.assign(UniteCells.size(), Ref<UniteProperties>());
    for (int i = 0; i < static_cast<int>(UniteCells.size()); ++i) ShowCell(i, nullptr, false);
}

void CastleSquadDisplay::ShowCell(int index, UniteProperties* unite, bool behindGiant) {
    // A grid with fewer buttons than the squad has places skips the surplus units.
    if (index < 0 || index >= static_cast<int>(UniteCells.size())) return;
    if (_cellUnites.size() != UniteCells.size()) _cellUnites.assign(UniteCells.size(), Ref<UniteProperties>());
    _cellUnites[index] = unite;
    Button* cell = UniteCells[index].Get();
    if (SceneObject* portrait = CellObject(cell, CELL_PORTRAIT)) {
        // Behind a giant the portrait and hit points stay blank while the name is written, so the
        // giant is not drawn twice.
        portrait->SetActive(unite && !behindGiant);
        if (Image* image = portrait->GetComponent<Image>()) image->Sprite = unite ? unite->UniteSpritePath : "";
    }
    if (Text* name = CellPart<Text>(cell, CELL_NAME))
        name->Value = unite ? MainController::LocalString(unite->Name) : "";
    if (Text* hp = CellPart<Text>(cell, CELL_HP)) {
        hp->Value = unite && !behindGiant ? std::to_string(unite->Hp) + " / " + std::to_string(unite->MaxHp) : "";
    }
    if (SceneObject* selected = CellObject(cell, CELL_SELECTED)) selected->SetActive(false);
}

UniteProperties* CastleSquadDisplay::UniteInCell(int index) const {
    if (index < 0 || index >= static_cast<int>(_cellUnites.size())) return nullptr;
    return _cellUnites[index].Get();
}

void CastleSquadDisplay::SelectCell(int index) {
    UniteProperties* unite = UniteInCell(index);
    // Units are compared, not cells: a tap on a giant's front cell and then on the cell behind it
    // selects and deselects it.
    if (!unite || unite == _selectedUnite.Get())
        _selectedUnite.Reset();
    else
        _selectedUnite = unite;
    ShowSelection();
    // Runs after each tap, even one on an empty cell with nothing selected; ResetSelectedUnite
    // does not call it.
    if (OnSelectionChanged) OnSelectionChanged(*this);
}

void CastleSquadDisplay::ResetSelectedUnite() {
    _selectedUnite.Reset();
    ShowSelection();
}

void CastleSquadDisplay::ShowSelection() {
    UniteProperties* selected = _selectedUnite.Get();
    for (std::size_t i = 0; i < UniteCells.size(); ++i) {
        UniteProperties* unite = i < _cellUnites.size() ? _cellUnites[i].Get() : nullptr;
        // Without the test of selected, empty cells would match a null selection and light up. A
        // selected giant lights both of its cells.
        if (SceneObject* highlight = CellObject(UniteCells[i].Get(), CELL_SELECTED))
            highlight->SetActive(selected && unite == selected);
    }
}

void CastleSquadDisplay::DescribeFields(FieldTable<CastleSquadDisplay>& table) {
    table.Field("UniteCells", &CastleSquadDisplay::UniteCells);
}
