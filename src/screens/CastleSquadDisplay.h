#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <functional>
#include <vector>

class Button;
class UniteProperties;
class UniteSquad;

// One squad of the castle screen as a grid of six unit cells, with one selected unit at a time.
// Showing the squad changes nothing in it.
//
// Cell contract: each cell is a Button with the children "Portrait" (Image, hidden in an empty
// cell), "Name" and "Hp" (Text) and "Selected" (the highlight, shown while its unit is selected).
// A giant shows in its front cell; the cell behind it names the giant too and selects it.
class CastleSquadDisplay : public Component {
public:
    static constexpr const char* TYPE_NAME = "CastleSquadDisplay";
    static constexpr const char* CELL_PORTRAIT = "Portrait";
    static constexpr const char* CELL_NAME = "Name";
    static constexpr const char* CELL_HP = "Hp";
    static constexpr const char* CELL_SELECTED = "Selected";
    static constexpr int CELL_COUNT = 6;  // 2 lines x 3 positions

    std::vector<Ref<Button>> UniteCells;  // line 0 positions 0..2, then line 1 positions 0..2
    // Called after a tap on a cell changed the selection (the display itself selects on a tap).
    std::function<void(CastleSquadDisplay&)> OnSelectionChanged;

    // Shows the squad (none: an empty grid); the selection is cleared.
    void Init(UniteSquad* squad);
    // Empties every cell and clears the selection.
    void Clear();
    UniteSquad* Squad() const { return _squad.Get(); }
    // The selected unit, or none.
    UniteProperties* SelectedUnite() const { return _selectedUnite.Get(); }
    void ResetSelectedUnite();
    // A tap on the cell (index into UniteCells): selects its unit, or clears the selection when that
    // unit was selected; an empty cell clears it.
    void SelectCell(int index);
    // The unit shown in the cell, or none.
    UniteProperties* UniteInCell(int index) const;

    static void DescribeFields(FieldTable<CastleSquadDisplay>& table);

private:
    void HookCells();
    void ShowCell(int index, UniteProperties* unite, bool behindGiant);
    void ShowSelection();

    Ref<UniteSquad> _squad;
    Ref<UniteProperties> _selectedUnite;
    std::vector<Ref<UniteProperties>> _cellUnites;
    bool _hooked = false;
};
