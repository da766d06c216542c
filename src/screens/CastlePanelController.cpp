/*
 * Runs a screen with two sides, each a squad grid and a bag: a hero on the left, and on the right
 * either a castle's garrison and store or a second hero. One of the two Init overloads picks the
 * sides and the labels, then Show and Reload bring the screen up. Button actions first ask
 * IsMyAction, then call the game rules, report through Say or Answer and refresh the panels with
 * Reload. Moving a unit takes two taps, with the first tapped cell remembered by its grid. Close
 * empties the panels and hides the screen.
 */
#include "screens/CastlePanelController.h"

#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/UiUniteIndication.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "platform/AudioSource.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/HireUnitePanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/MapHeroPanelController.h"
#include "screens/ResourcesPanelController.h"
#include "screens/TeamUnitesPanelController.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
// What the player reads, as language keys.
constexpr const char* SELECT_UNITE_KEY = "Select a unit first";
constexpr const char* SELECT_ITEM_KEY = "Select an item first";
constexpr const char* NO_SQUAD_THERE_KEY = "No hero stands in the castle to lead that unit";
// Says puts the item's name in place of {0}.
constexpr const char* ITEM_MOVED_KEY = "{0} is moved";
constexpr const char* ITEM_NOT_MOVED_KEY = "{0} cannot be moved there";
constexpr const char* TWO_HEROES_KEY = "Two heroes meet";
constexpr const char* GARRISON_KEY = "Garrison";
constexpr const char* CASTLE_STORE_KEY = "Castle store";
constexpr const char* SECOND_SQUAD_KEY = "Second hero's squad";
constexpr const char* SECOND_BAG_KEY = "Second hero's bag";

std::string Local(const std::string& key) { return MainController::LocalString(key); }

// The key is translated before the values go in, so each language can put the name where its
// sentence needs it.
std::string Says(const char* key, const std::string& a0 = "", const std::string& a1 = "") {
    return battle_texts::Format(Local(key), a0, a1);
}

}  // namespace

// Searches the whole world for the first screen of the wanted kind, since the castle screen and
// the two-hero screen are the same component told apart by TwoHeroes. The visit goes on after a
// match, so the early return inside keeps the first one. Gives null when there is no world or no
// such screen.
CastlePanelController* CastlePanelController::Current(bool twoHeroes) {
    World* world = World::Current();
    if (!world) return nullptr;
    CastlePanelController* found = nullptr;
    world->Visit([&](SceneObject& object) {
        if (found) return;
        auto* screen = object.GetComponent<CastlePanelController>();
        if (screen && screen->TwoHeroes == twoHeroes) found = screen;
    });
    return found;
}

// The object that is shown and hidden. It may differ from this component's own object, so
// visibility must be read and set through here.
SceneObject& CastlePanelController::ScreenObject() const {
    SceneObject* screen = Screen.Get();
    return screen ? *screen : Object();
}

bool CastlePanelController::IsShown() const { return ScreenObject().ActiveSelf(); }

// Both Init overloads come through here, so a hire panel or a message left from an earlier visit
// does not appear with the new sides.
void CastlePanelController::Show() {
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get()) panel->Close();
    if (Text* status = StatusText.Get()) status->Value.clear();
    ScreenObject().SetActive(true);
}

// Opens the screen for a castle; with none given, the screen stays as it was. The sides are stored
// before Show and Reload because Reload reads nothing but the stored values. The castle may have
// no stationed hero, and then the left squad is empty.
void CastlePanelController::Init(::MapCastle* mapCastle) {
    if (!mapCastle) return;
    _mapCastle = mapCastle;
    _heroUniteSquad = mapCastle->HeroUniteSquad.Get();
    _castleUniteSquad = mapCastle->CastleGarrisonUniteSquad.Get();
    _castleInventory = mapCastle->Inventory.Get();
    if (Text* title = TitleText.Get()) title->Value = Local(mapCastle->Name);
    if (Text* label = RightSquadLabel.Get()) label->Value = Local(GARRISON_KEY);
    if (Text* label = RightBagLabel.Get()) label->Value = Local(CASTLE_STORE_KEY);
    if (SceneObject* buttons = CastleButtons.Get()) buttons->SetActive(true);
    Show();
    Reload();
}

void CastlePanelController::Init(DrawPath* hero1, DrawPath* hero2) {
    if (!hero1 || !hero2) return;
    // Dropping the castle switches the castle rules off: TryHireUnite and TryHireHero refuse
    // without one, and InitSelectedUniteInfo turns to the second hero's player.
    _mapCastle.Reset();
    _heroUniteSquad = hero1->CurrentUniteSquad();
    _castleUniteSquad = hero2->CurrentUniteSquad();
    UniteSquad* second = _castleUniteSquad.Get();
    // A second hero without a squad still shows a bag, the one on the hero's own object.
    _castleInventory = second ? second->Inventory() : hero2->GetComponent<Inventory>();
    if (Text* title = TitleText.Get()) title->Value = Local(TWO_HEROES_KEY);
    if (Text* label = RightSquadLabel.Get()) label->Value = Local(SECOND_SQUAD_KEY);
    if (Text* label = RightBagLabel.Get()) label->Value = Local(SECOND_BAG_KEY);
    if (SceneObject* buttons = CastleButtons.Get()) buttons->SetActive(false);
    Show();
    Reload();
}

// Hands the stored sides to the panels again. A side without a squad or bag is passed on as null
// instead of being skipped, so its panel hears of the change too.
void CastlePanelController::Reload() {
    UniteSquad* left = _heroUniteSquad.Get();
    if (TeamUnitesPanelController* grid = HeroTeamUnitesPanelController.Get()) grid->Init(left);
    if (InventoryPanelController* bag = HeroInventoryPanelController.Get())
        bag->Init(left ? left->Inventory() : nullptr);
    if (TeamUnitesPanelController* grid = CastleTeamUnitesPanelController.Get()) grid->Init(_castleUniteSquad.Get());
    if (InventoryPanelController* store = CastleInventoryPanelController.Get()) store->Init(_castleInventory.Get());
    if (::ResourcesPanelController* resources = ResourcesPanelController.Get()) resources->Reload();
}

void CastlePanelController::WaitAndReload(double seconds) {
    Ref<CastlePanelController> self = this;
    GetWorld().After(*this, seconds, [self] {
        // The screen may have been closed or destroyed during the wait, so both are checked when
        // the time is up, not when the call is made.
        if (CastlePanelController* screen = self.Get(); screen && screen->IsShown()) screen->Reload();
    });
}

// The panels are emptied before the screen is hidden, and the item selections are dropped as well,
// so that the next opening does not start with an item chosen in another castle. The hire and unit
// information panels are closed along with the screen.
void CastlePanelController::Close() {
    if (TeamUnitesPanelController* grid = HeroTeamUnitesPanelController.Get()) grid->Clear();
    if (TeamUnitesPanelController* grid = CastleTeamUnitesPanelController.Get()) grid->Clear();
    for (const Ref<InventoryPanelController>& bag : {HeroInventoryPanelController, CastleInventoryPanelController}) {
        if (!bag) continue;
        bag->Clear();
        bag->ResetSelectedItemInventory();
    }
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get()) panel->Close();
    if (UnitePanelShown()) UnitePanel()->Close();
    ScreenObject().SetActive(false);
}

// Makes the hire panel at the first request and gives the same one afterwards. It can return null,
// when no template is set or the template cannot be used, so callers must check.
HireUnitePanelController* CastlePanelController::HireUnitePanel() {
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get()) return panel;
    if (!HireUnitePanelControllerPrefab.IsSet()) return nullptr;
    auto created = GetWorld().Instantiate(HireUnitePanelControllerPrefab.Path, &ScreenObject());
    if (!created) {
        Log::Warning("castle screen: cannot create the hire panel: " + created.Error());
        return nullptr;
    }
    HireUnitePanelController* panel = (*created)->GetComponentInChildren<HireUnitePanelController>(true);
    if (!panel) {
        Log::Warning("castle screen: \"" + HireUnitePanelControllerPrefab.Path + "\" has no HireUnitePanelController");
        return nullptr;
    }
    // The new panel gets its way back to this screen and stays hidden until one of its Init calls,
    // made by the Open methods.
    panel->CastlePanelController = this;
    panel->Object().SetActive(false);
    _hireUnitePanelController = panel;
    return panel;
}

// Tells whether the acting player is the one at this machine, and explains a refusal itself, so
// callers just return on false. With no main controller or no acting player the answer is also
// false.
bool CastlePanelController::IsMyAction() {
    MainController* main = MainController::CurrentMainController.Get();
    PlayerController* acting = main ? main->TargetPlayerController.Get() : nullptr;
    if (acting && acting->IsMine) return true;
    std::string text = battle_texts::Format("{0}.", Local(ACTIONS_BLOCKED_KEY));
    MainController::UserLog(text);
    // The check does not know which kind of screen asked, so the text goes to each of the two that
    // is shown.
    if (CastlePanelController* screen = Current(false); screen && screen->IsShown())
        if (Text* status = screen->StatusText.Get()) status->Value = text;
    if (CastlePanelController* screen = Current(true); screen && screen->IsShown())
        if (Text* status = screen->StatusText.Get()) status->Value = text;
    return false;
}

// Writes the message to the log line and the screen's status text, and also to the hire panel's
// own status text while that panel is open.
void CastlePanelController::Say(const std::string& text) {
    MainController::UserLog(text);
    if (Text* status = StatusText.Get()) status->Value = text;
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get(); panel && panel->IsShown())
        if (Text* status = panel->StatusText.Get()) status->Value = text;
}

void CastlePanelController::OpenHireUnitePanel() {
    if (!IsMyAction()) return;
    if (HireUnitePanelController* panel = HireUnitePanel()) panel->Init(_mapCastle.Get());
}

void CastlePanelController::OpenHireHeroSquadPanel() {
    if (!IsMyAction()) return;
    if (HireUnitePanelController* panel = HireUnitePanel()) panel->InitToHeroes(_mapCastle.Get());
}

void CastlePanelController::Answer(const CastleActions::Outcome& outcome) {
    // The diagnostic text is a C string that may be empty but must not be null, as its first
    // character is read here. It goes to the log only, while the player reads outcome.Text().
    if (*outcome.DiagnosticText) Log::Info(Local(outcome.DiagnosticText));
    Say(outcome.Text());
}

// Hires into the garrison of the current castle. Without a castle or a garrison the outcome is the
// NoSquad refusal, which is answered like any other. The panels are reloaded only after a
// successful hire.
CastleActions::Outcome CastlePanelController::TryHireUnite(const std::string& unitePrefab) {
    ::MapCastle* castle = _mapCastle.Get();
    UniteSquad* garrison = castle ? castle->CastleGarrisonUniteSquad.Get() : nullptr;
    CastleActions::Outcome hired = garrison ? CastleActions::HireUnite(*castle, *garrison, unitePrefab)
                                            : CastleActions::Refused(CastleActions::Refusals::NoSquad);
    Answer(hired);
    if (hired) Reload();
    return hired;
}

CastleActions::Outcome CastlePanelController::TryHireHero(const std::string& uniteSquadPrefab) {
    ::MapCastle* castle = _mapCastle.Get();
    if (!castle) return CastleActions::Refused(CastleActions::Refusals::NoOwner);
    CastleActions::Outcome hired = CastleActions::HireHeroSquad(*castle, uniteSquadPrefab);
    Answer(hired);
    if (!hired) return hired;
    // The hired hero's squad becomes the left side before Reload, otherwise the left grid and bag
    // would still show the side as it was before the hire.
    _heroUniteSquad = hired.Squad;
    if (PlayerController* owner = castle->Owner.Get()) owner->SetTargetMapHero(hired.Hero);
    Reload();
    return hired;
}

// The left grid wins if both grids have a selected unit. InitSelectedUniteInfo does its own
// search, because it asks the right grid first and needs to know which side the unit came from.
UniteProperties* CastlePanelController::SelectedUnite() const {
    if (TeamUnitesPanelController* left = HeroTeamUnitesPanelController.Get())
        if (UniteProperties* unite = left->SelectedUnite.Get()) return unite;
    TeamUnitesPanelController* right = CastleTeamUnitesPanelController.Get();
    return right ? right->SelectedUnite.Get() : nullptr;
}

void CastlePanelController::HealUnite() { Service(false); }

void CastlePanelController::ResurrectUnite() { Service(true); }

// Heals or resurrects the selected unit. The reload comes before the answer and happens after a
// refusal too, while the sound is for success alone.
void CastlePanelController::Service(bool resurrect) {
    if (!IsMyAction()) return;
    UniteProperties* unite = SelectedUnite();
    if (!unite) {
        Say(Local(SELECT_UNITE_KEY));
        return;
    }
    CastleActions::Outcome served = resurrect ? CastleActions::Resurrect(*unite) : CastleActions::Heal(*unite);
    // The unit is not used after this line, so it does not matter what the reload does to the
    // selection.
    Reload();
    if (served) ActionSoundPlay2();
    Answer(served);
}

void CastlePanelController::RemoveUnite() {
    if (!IsMyAction()) return;
    UniteProperties* unite = SelectedUnite();
    if (!unite) {
        Say(Local(SELECT_UNITE_KEY));
        return;
    }
    CastleActions::Outcome dismissed = CastleActions::Dismiss(*unite);
    Answer(dismissed);
    if (!dismissed) return;
    // The dismissed unit may have been selected in either grid, so both selections are dropped
    // before the refresh.
    for (const Ref<TeamUnitesPanelController>& grid : {HeroTeamUnitesPanelController, CastleTeamUnitesPanelController})
        if (grid) grid->ResetSelectedUnite(true);
    ActionSoundPlay();
    // The refresh is left to the world's timer with no delay instead of running inside this button
    // press.
    WaitAndReload(0.0);
}

// Shows the selected unit in the information panel, asking the right grid first. For a unit from
// the right side no player is passed; for one from the left side the player is worked out below.
void CastlePanelController::InitSelectedUniteInfo() {
    TeamUnitesPanelController* right = CastleTeamUnitesPanelController.Get();
    TeamUnitesPanelController* left = HeroTeamUnitesPanelController.Get();
    TeamUnitesPanelController* grid = right && right->SelectedUnite ? right : nullptr;
    PlayerController* player = nullptr;
    if (!grid && left && left->SelectedUnite) {
        grid = left;
        // The left squad's units read their careers in the castle owner's trees (or, for two
        // heroes, in those of the second hero's player).
        ::MapCastle* castle = _mapCastle.Get();
        player = castle ? castle->Owner.Get() : nullptr;
        UniteSquad* rightSquad = _castleUniteSquad.Get();
        DrawPath* rightHero = rightSquad ? rightSquad->GetComponentInParent<DrawPath>() : nullptr;
        // Used only if no castle owner was found: the second hero is looked up from the right
        // squad through its parents.
        if (!player && rightHero) player = rightHero->PlayerController.Get();
    }
    if (!grid) {
        Say(Local(SELECT_UNITE_KEY));
        return;
    }
    if (UnitePanelController* panel = UnitePanel()) panel->Init(grid->SelectedUnite.Get(), player);
    // The selection has served its purpose; left in place, it would make the next tapped cell the
    // target of a move.
    grid->ResetSelectedUnite(true);
}

// The first tap picks a source cell, the second a target. While neither grid has a marked cell,
// the tap marks this one. A second tap on the same cell cancels, and a tap on another cell, in
// either grid, tries to move the unit or swap the two.
void CastlePanelController::OnUnitCellTapped(UiUniteIndication& cell) {
    TeamUnitesPanelController* own = cell.GetComponentInParent<TeamUnitesPanelController>();
    TeamUnitesPanelController* left = HeroTeamUnitesPanelController.Get();
    TeamUnitesPanelController* right = CastleTeamUnitesPanelController.Get();
    if (!own) return;
    TeamUnitesPanelController* sourceGrid = right && right->SelectedUiUniteIndication ? right : nullptr;
    if (!sourceGrid && left && left->SelectedUiUniteIndication) sourceGrid = left;
    if (!sourceGrid) {
        own->InitSelectedImage(&cell);
        // An empty cell can be marked, but there is no unit in it to select.
        if (cell.Unite) own->SelectNewUnite(&cell);
        return;
    }
    UiUniteIndication* source = sourceGrid->SelectedUiUniteIndication.Get();
    if (source == &cell) {
        own->ResetSelectedUnite(true);
        return;
    }
    // Read before the swap, which can change what the source cell holds; it is used for the debug
    // line and may be null.
    UniteProperties* moved = source->Unite.Get();
    // The empty side of a castle without a stationed hero holds no squad to move into.
    if (!own->UniteSquad) {
        Say(Local(NO_SQUAD_THERE_KEY));
        for (TeamUnitesPanelController* grid : {left, right})
            if (grid) grid->ResetSelectedUnite(true);
        return;
    }
    // The grid holding the source cell carries out the move, even when the target lies in the
    // other grid, so the reason for a refusal is read from that same grid below.
    if (sourceGrid->SwapUnitePositions(&cell, own->UniteSquad.Get(), source)) {
        ActionSoundPlay();
        // The move answers on the grids; an earlier refusal no longer stands.
        if (Text* status = StatusText.Get()) status->Value.clear();
        MainController::DebugLog("\"" + (moved ? moved->Object().Name : std::string()) + "\" moved to line " +
                                 std::to_string(cell.Line) + ", position " + std::to_string(cell.Position));
        Reload();
        return;
    }
    Say(Local(SquadArrangement::TextKey(sourceGrid->LastRefusal())));
    // After a refusal both selections are dropped, so the next tap starts a new move.
    for (TeamUnitesPanelController* grid : {left, right})
        if (grid) grid->ResetSelectedUnite(true);
}

void CastlePanelController::OnPotionDropped(UiItemInventory& icon, UiUniteIndication& cell) {
    if (Inventory::PotionRefusals refusal = TeamUnitesPanelController::UsePotion(icon, cell);
        refusal != Inventory::PotionRefusals::None) {
        Say(Local(Inventory::TextKey(refusal)));
        return;
    }
    // Reached only when the potion was used; success is answered by the sound, without a message.
    ActionSoundPlay2();
}

void CastlePanelController::DragItemFromHeroToCastle() { MoveItem(true); }

void CastlePanelController::DragItemFromCastleToHero() { MoveItem(false); }

// Moves the selected item from one bag to the other; for two heroes, castle stands for the second
// hero's bag. With toCastle true the item is looked up in the hero's bag panel and goes from hero
// to castle, with false the other way round.
void CastlePanelController::MoveItem(bool toCastle) {
    UniteSquad* left = _heroUniteSquad.Get();
    Inventory* hero = left ? left->Inventory() : nullptr;
    Inventory* castle = _castleInventory.Get();
    InventoryPanelController* from = (toCastle ? HeroInventoryPanelController : CastleInventoryPanelController).Get();
    ItemInventory* item = from ? from->GetSelectedItemInventory() : nullptr;
    if (!item) {
        Say(Local(SELECT_ITEM_KEY));
    } else if (hero && castle && Inventory::DragItem(item, toCastle ? hero : castle, toCastle ? castle : hero)) {
        ActionSoundPlay();
        Say(Says(ITEM_MOVED_KEY, Local(item->Name)));
    } else {
        // Also the answer when one side has no bag at all, for example when no hero stands in the
        // castle.
        Say(Says(ITEM_NOT_MOVED_KEY, Local(item->Name)));
    }
    // Whatever the result, both selections end here and the panels are filled again.
    for (const Ref<InventoryPanelController>& bag : {HeroInventoryPanelController, CastleInventoryPanelController})
        if (bag) bag->ResetSelectedItemInventory();
    Reload();
}

void CastlePanelController::ActionSoundPlay() {
    if (AudioSource* sound = ActionSound.Get()) sound->Play();
}

void CastlePanelController::ActionSoundPlay2() {
    if (AudioSource* sound = ActionSound2.Get()) sound->Play();
}

void CastlePanelController::Tick(float /*dt*/) {
    // The unit information panel closes itself on Escape, before or after this screen's turn.
    bool panelShown = UnitePanelShown();
    // Last tick's state counts too. If the panel closes itself on Escape just before this runs, it
    // is no longer shown, yet the same press must not close the screen as well. One tick later
    // both values are false and a new Escape is answered. For this the stored state has to be
    // updated before the early return.
    bool panelTakesEscape = panelShown || _unitePanelWasShown;
    _unitePanelWasShown = panelShown;
    if (panelTakesEscape || !IsShown() || !GetWorld().Input().KeyPressed("Escape")) return;
    // The squad preview opened by the information button stands above the screen.
    if (MapHeroPanelController* preview = MapHeroPanelController::Current(); preview && preview->IsShown())
        preview->Close();
    else if (HireUnitePanelController* panel = _hireUnitePanelController.Get(); panel && panel->IsShown())
        panel->Close();
    else
        Close();
}

// Registers fields and button actions under text names, so renaming a member in the code leaves
// its registered name as it was. TwoHeroes is among the fields because Current tells the two kinds
// of screen apart by it.
void CastlePanelController::DescribeFields(FieldTable<CastlePanelController>& table) {
    // The screen plays its own sound sources; of the shared panel fields it takes the templates.
    table.Field("TextPrefab", &CastlePanelController::TextPrefab)
        .Field("UnitePropertiesPanelPrefab", &CastlePanelController::UnitePropertiesPanelPrefab)
        .Field("ItemPropertiesPanelPrefab", &CastlePanelController::ItemPropertiesPanelPrefab)
        .Field("Screen", &CastlePanelController::Screen)
        .Field("HeroInventoryPanelController", &CastlePanelController::HeroInventoryPanelController)
        .Field("HeroTeamUnitesPanelController", &CastlePanelController::HeroTeamUnitesPanelController)
        .Field("CastleInventoryPanelController", &CastlePanelController::CastleInventoryPanelController)
        .Field("CastleTeamUnitesPanelController", &CastlePanelController::CastleTeamUnitesPanelController)
        .Field("ResourcesPanelController", &CastlePanelController::ResourcesPanelController)
        .Field("HireUnitePanelControllerPrefab", &CastlePanelController::HireUnitePanelControllerPrefab)
        .Field("TitleText", &CastlePanelController::TitleText)
        .Field("RightSquadLabel", &CastlePanelController::RightSquadLabel)
        .Field("RightBagLabel", &CastlePanelController::RightBagLabel)
        .Field("StatusText", &CastlePanelController::StatusText)
        .Field("CastleButtons", &CastlePanelController::CastleButtons)
        .Field("ActionSound", &CastlePanelController::ActionSound)
        .Field("ActionSound2", &CastlePanelController::ActionSound2)
        .Field("TwoHeroes", &CastlePanelController::TwoHeroes)
        .Action("OpenHireUnitePanel", &CastlePanelController::OpenHireUnitePanel)
        .Action("OpenHireHeroSquadPanel", &CastlePanelController::OpenHireHeroSquadPanel)
        .Action("HealUnite", &CastlePanelController::HealUnite)
        .Action("ResurrectUnite", &CastlePanelController::ResurrectUnite)
        .Action("RemoveUnite", &CastlePanelController::RemoveUnite)
        .Action("InitSelectedUniteInfo", &CastlePanelController::InitSelectedUniteInfo)
        .Action("DragItemFromHeroToCastle", &CastlePanelController::DragItemFromHeroToCastle)
        .Action("DragItemFromCastleToHero", &CastlePanelController::DragItemFromCastleToHero)
        .Action("Reload", &CastlePanelController::Reload)
        .Action("Close", &CastlePanelController::Close);
}
