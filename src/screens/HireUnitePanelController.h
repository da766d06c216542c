#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <vector>

class AudioSource;
class CastlePanelController;
class MapCastle;
class SceneObject;
class Text;

// The hire panel of the castle screen: one cell per hireable unit (unit mode) or hero squad (hero
// mode) of the castle owner's race, in list order, one cell a slot. The slots are the child
// objects of UnitesCellsPanel; their number is fixed by the layout, and entries beyond the last
// slot are not shown. The panel stays open after a hire, showing the owner's gold left, until
// it is closed.
class HireUnitePanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "HireUnitePanelController";
    static constexpr const char* UNITES_TITLE_KEY = "Hire units";
    static constexpr const char* HEROES_TITLE_KEY = "Hire a hero";
    static constexpr const char* NOBODY_TO_HIRE_KEY = "Nobody can be hired in this castle";

    TemplateRef CellHireUnitePanelPrefab;                // a unit cell (HireUniteCellController)
    TemplateRef CellHireHeroCellsPanelPrefab;            // a hero squad cell (HireHeroCellController)
    Ref<SceneObject> UnitesCellsPanel;                   // its children are the slots
    Ref<Text> TitleText;                                 // optional
    Ref<Text> StatusText;                                // optional: the castle screen's answers while the panel shows
    Ref<AudioSource> OpenSound;                          // optional
    Ref<Text> GoldText;                                  // optional: the castle owner's gold
    Ref<::CastlePanelController> CastlePanelController;  // the castle screen the panel hires for

    // Unit mode: shows the panel with a cell per entry of the owner's unit hire list. Nothing
    // without a castle.
    void Init(MapCastle* mapCastle);
    // Hero mode: the same with the owner's hero squad hire list.
    void InitToHeroes(MapCastle* mapCastle);
    // Shows the castle owner's gold now (after a hire).
    void ShowGold();
    // Clears the slots and hides the panel.
    void Close();
    // Destroys every cell inside the slots.
    void Clear();
    bool IsShown() const { return Object().ActiveSelf(); }
    // The slots, in scene order.
    std::vector<SceneObject*> Slots() const;

    static void DescribeFields(FieldTable<HireUnitePanelController>& table);

private:
    // Shows the panel and fills one cell a slot from the list; heroes: hero squad cells.
    void Open(MapCastle* mapCastle, bool heroes);

    Ref<MapCastle> _mapCastle;  // the castle the panel hires in
};
