#pragma once

#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"

#include <vector>

class AudioSource;
class DrawPath;
class ExportHeroCellController;
class Image;
class SceneObject;
class Text;
class UniteProperties;

// The export panel of a won campaign mission: the human player's heroes, strongest first (by
// the level of their hero unit; equal levels keep the player's order), one cell a slot, at most
// MAX_CELLS. The chosen hero goes on to the next mission of the campaign, which is unlocked and
// loaded. The slots are the child objects of HeroesCellsPanel. A cell's info control shows the
// hero unit in the unit information panel (UnitePropertiesPanelPrefab).
class ExportHeroPanelController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "ExportHeroPanelController";
    static constexpr int MAX_CELLS = 8;
    static constexpr const char* NOT_EXPORTED_KEY = "The hero cannot be taken along";
    static constexpr float SELECTED_ALPHA = 0.5f;

    TemplateRef CellExportHeroPanelPrefab;       // a hero cell (ExportHeroCellController)
    Ref<SceneObject> HeroesCellsPanel;           // its children are the slots
    Ref<DrawPath> SelectedMapHero;               // the hero chosen for export; none until a cell is chosen
    Ref<ExportHeroCellController> SelectedCell;  // the highlighted cell
    Ref<AudioSource> OpenSound;                  // optional
    Ref<SceneObject> ExportButton;               // optional: shown once a hero is chosen

    // Clears the panel, shows it with its sound and fills a cell a slot with the human player's
    // heroes, strongest first.
    void Init();
    // The panel's export control: with a hero chosen in a running campaign, unlocks the next
    // mission, writes the hero's export file and loads the next mission (the start scene after the
    // last); then the panel closes. Nothing without a chosen hero or outside a campaign.
    void Export();
    void Close() override;
    // Destroys every cell inside the slots.
    void Clear();
    // Highlights the cell (alpha SELECTED_ALPHA), the one before losing its highlight.
    void SelectNewCell(ExportHeroCellController* cell);
    bool IsShown() const { return Object().ActiveSelf(); }
    // The slots, in scene order.
    std::vector<SceneObject*> Slots() const;
    // The human player's heroes in the panel's order (strongest first).
    static std::vector<DrawPath*> HeroesStrongestFirst();

    static void DescribeFields(FieldTable<ExportHeroPanelController>& table);
};

// One hero of the export panel: its hero unit's portrait, name and level; a tap chooses it.
class ExportHeroCellController : public Component {
public:
    static constexpr const char* TYPE_NAME = "ExportHeroCellController";
    static constexpr const char* LEVEL_KEY = "Level";

    Ref<Text> LevelText;
    Ref<Text> HeroNameText;
    Ref<Image> UniteImage;

    // Shows the hero; a hero whose squad has no hero unit hides the cell.
    void Init(DrawPath* mapHero, ExportHeroPanelController* panel);
    // The cell's tap: its hero becomes the panel's choice and the cell is highlighted.
    void SelectHero();
    // The cell's info control: the panel's unit information panel shows the hero unit, without a
    // player.
    void GetUniteInfo();
    DrawPath* MapHero() const { return _mapHero.Get(); }
    void SetHighlight(float alpha);

    static void DescribeFields(FieldTable<ExportHeroCellController>& table);

private:
    Ref<DrawPath> _mapHero;
    Ref<UniteProperties> _uniteHero;
    Ref<ExportHeroPanelController> _exportHeroPanelController;
};
