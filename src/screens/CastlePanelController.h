#pragma once

#include "map/CastleActions.h"
#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"
#include "screens/SquadGridScreen.h"

#include <string>

class AudioSource;
class DrawPath;
class HireUnitePanelController;
class Inventory;
class InventoryPanelController;
class MapCastle;
class PlayerController;
class ResourcesPanelController;
class SceneObject;
class TeamUnitesPanelController;
class Text;
class UniteProperties;
class UniteSquad;

// The castle screen: the squad of the hero stationed in a castle of the human player beside the
// castle's garrison, the hero's bag beside the castle's store, the player's gold and the day. From
// it the player hires units and hero squads, heals, resurrects and dismisses units, and moves items
// between hero and castle. A second instance (TwoHeroes) serves two of the player's heroes that
// meet: the second hero's squad and bag take the places of the garrison and the store, and the
// castle's hiring buttons hide. The controller's object stays active, so that the map finds it;
// it shows and hides Screen. Every answer to the player goes to the message line (and the screen's
// own status line); refusals to hire also go to the diagnostic log, looked up in the language files
// by the developers' own Russian words (the *_TEXT keys).
class CastlePanelController : public BaseUnitePanel, public SquadGridScreen {
public:
    static constexpr const char* TYPE_NAME = "CastlePanelController";
    static constexpr const char* ACTIONS_BLOCKED_KEY = "Actions are blocked while enemies move";

    Ref<SceneObject> Screen;  // the shown part; this component's object when left empty
    Ref<InventoryPanelController> HeroInventoryPanelController;      // the left bag
    Ref<TeamUnitesPanelController> HeroTeamUnitesPanelController;    // the left grid
    Ref<InventoryPanelController> CastleInventoryPanelController;    // the right bag or store
    Ref<TeamUnitesPanelController> CastleTeamUnitesPanelController;  // the right grid
    Ref<::ResourcesPanelController> ResourcesPanelController;        // gold and day
    TemplateRef HireUnitePanelControllerPrefab;  // the hire panel, created inside Screen on first use
    Ref<Text> TitleText;                         // the castle's name, or the two heroes' title
    Ref<Text> RightSquadLabel;                   // "Garrison" or "Second hero's squad"
    Ref<Text> RightBagLabel;                     // "Castle store" or "Second hero's bag"
    Ref<Text> StatusText;                        // the last answer to the player
    Ref<SceneObject> CastleButtons;              // hiring buttons, hidden in the two-heroes form
    Ref<AudioSource> ActionSound;
    Ref<AudioSource> ActionSound2;
    bool TwoHeroes = false;  // this instance is the two-heroes form

    // The castle screen (twoHeroes: its two-heroes form) of the running scene, or none.
    static CastlePanelController* Current(bool twoHeroes = false);

    // Shows the castle: left the stationed hero's squad (none without one), right the garrison and
    // the castle's store. Nothing without a castle.
    void Init(::MapCastle* mapCastle);
    // The two-heroes form: left hero1's squad and bag, right hero2's.
    void Init(DrawPath* hero1, DrawPath* hero2);
    void Reload();
    // Reload after the given seconds (0: next frame, once removed units are gone).
    void WaitAndReload(double seconds);
    // Clears both grids and bags, closes the hire panel and the unit information panel and hides the
    // screen.
    void Close() override;
    bool IsShown() const;

    ::MapCastle* MapCastle() const { return _mapCastle.Get(); }
    UniteSquad* GetHeroUniteSquad() const { return _heroUniteSquad.Get(); }
    UniteSquad* GetCastleUniteSquad() const { return _castleUniteSquad.Get(); }
    Inventory* GetCastleInventory() const { return _castleInventory.Get(); }
    // The hire panel, created on first use; none without its template.
    HireUnitePanelController* HireUnitePanel();

    // The acting player is the human player. Otherwise the player reads that actions wait for the
    // enemies' moves, and the result is false.
    static bool IsMyAction();

    // Opens the hire panel on the castle's unit hire list (guarded).
    void OpenHireUnitePanel();
    // Opens the hire panel on the castle's hero squad hire list (guarded).
    void OpenHireHeroSquadPanel();
    // Hires a unit template into the garrison for the castle owner's gold (CastleActions::HireUnite)
    // and tells the player what came of it.
    CastleActions::Outcome TryHireUnite(const std::string& unitePrefab);
    // Hires a hero squad template as a new hero of the owner, stationed in the castle
    // (CastleActions::HireHeroSquad), and selects it; the player hears what came of it.
    CastleActions::Outcome TryHireHero(const std::string& uniteSquadPrefab);

    // Services on the selected unit (the left grid's, else the right grid's), paid by the player of
    // the unit's squad (CastleActions::PayingPlayer). All three are guarded.
    void HealUnite();
    void ResurrectUnite();
    // Dismisses the selected unit (never a hero); the screen shows the squad without it a frame later.
    void RemoveUnite();
    // The unit information panel shows the selected unit: the right grid's without a player, else the
    // left grid's with the player whose career trees apply (the castle's owner, else the player of
    // the right squad's map hero); that grid's selection is then cleared. With none selected the
    // player is asked to select one.
    void InitSelectedUniteInfo();
    // The selected item of the left bag goes to the right inventory; the screen reloads.
    void DragItemFromHeroToCastle();
    void DragItemFromCastleToHero();

    // The unit selected for a service, or none.
    UniteProperties* SelectedUnite() const;
    void ActionSoundPlay();
    void ActionSoundPlay2();
    // Tells the player: the message line, the user log and the status line.
    void Say(const std::string& text);

    // Moving units between and within the two grids: a first tap selects a unit, a tap on another
    // cell moves the selected unit there by the arrangement rules (the right grid's selection
    // first); after any move, made or refused, no cell is selected.
    void OnUnitCellTapped(UiUniteIndication& cell) override;
    // A potion works on the cell's unit; the second action sound plays.
    void OnPotionDropped(UiItemInventory& icon, UiUniteIndication& cell) override;

    // Escape closes the unit information panel, the squad preview or the hire panel when one shows
    // above the screen, else the screen.
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<CastlePanelController>& table);

private:
    SceneObject& ScreenObject() const;
    void Show();
    // Tells the player what an action did or why it refused; a refused hire also goes to the
    // diagnostic log.
    void Answer(const CastleActions::Outcome& outcome);
    // Pays a heal or a resurrection; resurrect chooses which.
    void Service(bool resurrect);
    void MoveItem(bool toCastle);

    Ref<::MapCastle> _mapCastle;
    Ref<UniteSquad> _heroUniteSquad;
    Ref<UniteSquad> _castleUniteSquad;
    Ref<Inventory> _castleInventory;
    Ref<HireUnitePanelController> _hireUnitePanelController;
    bool _unitePanelWasShown = false;  // at the last frame, so one Escape closes one panel
};
