#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"
#include "screens/WinChanceLabel.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

class Button;
class Image;
class SceneObject;
class Text;
class UniteProperties;
class UniteSquad;

// The squad preview: what the human player can learn of a neutral squad before attacking it.
// Six unit cells show the squad's grid, each with the unit's portrait, name and "hp / max"; beside
// them the portrait, name, description and properties of the squad's hero, or of the unit whose
// cell was tapped. Nothing on the panel changes the squad. The controller's object stays active,
// so that the map finds it; it shows and hides Screen.
//
// Cell contract: each cell is a Button with the children "Portrait" (Image, hidden in an empty
// cell), "Name" and "Hp" (Text) and "Selected" (the highlight, shown while its unit is selected);
// all six cells share one anchor, so that a giant's cell can be stretched over the cell behind it.
class MapHeroPanelController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "MapHeroPanelController";
    static constexpr const char* CELL_PORTRAIT = "Portrait";
    static constexpr const char* CELL_NAME = "Name";
    static constexpr const char* CELL_HP = "Hp";
    static constexpr const char* CELL_SELECTED = "Selected";
    static constexpr int CELL_COUNT = 6;  // 2 lines x 3 positions

    Ref<SceneObject> Screen;              // the shown part; this component's object when left empty
    std::vector<Ref<Button>> UniteCells;  // line 0 positions 0..2, then line 1 positions 0..2
    Ref<Image> TargetUniteImage;          // portrait of the unit shown
    Ref<Text> UniteNameText;
    Ref<Text> UniteDescriptionText;
    Ref<Text> UnitePropertiesPanel;    // property names, one a line
    Ref<Text> UnitePropertiesValues;   // their values, line by line beside the names
    Ref<SceneObject> NoUniteInfo;      // shown instead while no unit is shown (no hero, nothing tapped)
    Ref<SceneObject> UniteInfoButton;  // opens the full sheet; shown while a unit is shown
    // The human player's selected hero's chance to beat the squad, counted from the moment the
    // panel shows (none: not shown).
    Ref<Text> WinChanceText;

    // The squad preview of the running scene, or none.
    static MapHeroPanelController* Current();

    // Stores the squad (none shows an empty grid) and reloads; the panel is not shown.
    void Init(UniteSquad* heroUniteSquad);
    // Fills the grid from the squad's index and shows its hero (the first unit flagged IsHero);
    // the selection is cleared.
    void Reload();
    // Shows the panel and starts counting the selected hero's chance to win.
    void Show();
    // Hides the panel (the counting stops) and shows the squad label over the map again.
    void Close() override;
    // The chance being shown: -1 while counting or without a hero to count for.
    int ShownPercent() const { return _winChance.Percent(); }
    bool IsShown() const;

    // A tap on the cell (index into UniteCells): shows that cell's unit; a second tap on it shows the
    // hero again. An empty cell changes nothing.
    void SelectCell(int index);
    // The unit information panel shows the unit shown beside the grid; nothing while none is.
    void GetUniteInfo();

    UniteSquad* Squad() const { return _heroUniteSquad.Get(); }
    UniteProperties* HeroUnite() const { return _heroUnite.Get(); }
    // The selected unit, or none.
    UniteProperties* SelectedUnite() const { return _targetUnite.Get(); }
    // The unit shown in the cell (a giant in its front cell only), or none.
    UniteProperties* UniteInCell(int index) const;

    void Tick(float dt) override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<MapHeroPanelController>& table);

private:
    SceneObject& ScreenObject() const;
    // Remembers the cells' authored rectangles and hooks their taps, once.
    void PrepareCells();
    void ClearCells();
    void FillCell(int index, UniteProperties& unite, int coveredIndex);
    void SetHighlighted(int index, bool highlighted);
    void ResetSelection();
    // The portrait, name, description and properties of the unit; none empties them.
    void ShowUnite(UniteProperties* unite);

    Ref<UniteSquad> _heroUniteSquad;
    Ref<UniteProperties> _heroUnite;
    Ref<UniteProperties> _targetUnite;
    std::vector<Ref<UniteProperties>> _cellUnites;            // per cell
    std::vector<std::pair<glm::vec2, glm::vec2>> _cellRects;  // authored OffsetMin, OffsetMax per cell
    WinChanceLabel _winChance;
};
