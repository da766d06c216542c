/*
 * Passes what the running game reports on to the widgets and screens of the map scene. Calls
 * arrive through the MapPresenter interface once the view is registered as the game's presenter.
 * Parts the game names are looked up through Part at each use, and the separate screens through
 * their Current() functions, so one that is absent is passed over. Tick does the work that no
 * single call can finish: tips that wait for a dialog, the hero's name after a language change,
 * and log lines for the debug console. OnDestroy takes the view off the game again.
 */
#include "map/presentation/MapView.h"

#include "localization/LanguagesController.h"
#include "map/DrawPath.h"
#include "map/MapCatacombs.h"
#include "map/MapUnite.h"
#include "map/presentation/BattlePromptController.h"
#include "map/presentation/MapCatacomsInfo.h"
#include "map/presentation/MapSquadInfoController.h"
#include "missions/DialogAction.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/AllCarriersPanelController.h"
#include "screens/AvailableEffectsUiController.h"
#include "screens/ButtonMeasure.h"
#include "screens/CastlePanelController.h"
#include "screens/DayInfoPanelController.h"
#include "screens/HelpfulTips.h"
#include "screens/MapHeroPanelController.h"
#include "screens/MissionScreen.h"
#include "screens/ResourcesPanelController.h"
#include "screens/ShopPanelController.h"
#include "screens/TextConsole.h"
#include "screens/UserConsole.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

// Calling this again for the same game is harmless: the component already on the game's object is
// found and used again, so a game keeps a single view.
MapView* MapView::Attach(World& world) {
    MainController* main = MainController::CurrentMainController.Get();
    if (!main) main = world.FindFirst<MainController>(true);
    if (!main) return nullptr;
    MapView* view = main->GetComponent<MapView>();
    if (!view) view = main->Object().AddComponent<MapView>();
    // A view that already belongs to this game only takes the presenter place back. Binding it
    // again would repeat the warnings of CheckPart and set the click handlers anew.
    if (view->Game() == main)
        main->SetPresenter(view);
    else
        view->Bind(*main);
    // The mission's task and result panels show with the map screen.
    MissionScreen::Attach(world);
    return view;
}

// _main has to be set before anything else here, because Part and CheckPart reach the scene's
// parts through it.
void MapView::Bind(MainController& main) {
    _main = &main;
    main.SetPresenter(this);
    // These checks only write warnings. A part that fails stays named on the game; Part later
    // returns null for it and the call that wanted to show something there does nothing.
    CheckPart<::ResourcesPanelController>(&MainController::ResourcesPanelController, "ResourcesPanelController",
                                          "ResourcesPanelController");
    CheckPart<::DayInfoPanelController>(&MainController::DayInfoPanelController, "DayInfoPanelController",
                                        "DayInfoPanelController");
    CheckPart<ButtonMeasure>(&MainController::NextStepButton, "NextStepButton", "ButtonMeasure");
    CheckPart<ButtonMeasure>(&MainController::BtnHelp, "BtnHelp", "ButtonMeasure");
    CheckPart<Image>(&MainController::TargetHeroImage, "TargetHeroImage", "Image");
    CheckPart<Text>(&MainController::TargetHeroSteps, "TargetHeroSteps", "Text");
    CheckPart<Text>(&MainController::TargetHeroName, "TargetHeroName", "Text");
    CheckPart<Image>(&MainController::TargetMapCastleImage, "TargetMapCastleImage", "Image");
    CheckPart<::TextConsole>(&MainController::TextConsole, "TextConsole", "TextConsole");
    CheckPart<::UserConsole>(&MainController::UserConsole, "UserConsole", "UserConsole");
    CheckPart<::HelpfulTips>(&MainController::HelpfulTips, "HelpfulTips", "HelpfulTips");
    // The tips panel hides itself while closed, so no button action finds it by name. The site
    // labels come after the map screen and would take taps over the tips: they hide first (a new
    // path shows them again).
    if (Button* help = Part<Button>(&MainController::BtnHelp)) {
        // The handler captures nothing and looks the screens up at each click, so it holds no
        // pointer to this view or to a screen that may be gone by then.
        help->OnClick = [] {
            ::HelpfulTips* tips = ::HelpfulTips::Current();
            // Tested before the labels are hidden: without a tips panel they stay as they are.
            if (!tips) return;
            if (MapSquadInfoController* label = MapSquadInfoController::Current()) label->Dectivate();
            if (MapCatacomsInfo* label = MapCatacomsInfo::Current()) label->Dectivate();
            tips->Activate();
        };
    }
    // The plus button opens the skill screen, which hides itself while closed, so no button
    // action finds it by name.
    if (Button* plus = Part<Button>(&MainController::PlusButton)) {
        // Captures nothing either; with no skill screen in the scene the click has no effect.
        plus->OnClick = [] {
            if (AvailableEffectsUiController* screen = AvailableEffectsUiController::Current())
                screen->OpenSelectedHero();
        };
    }
}

// The pointer to member lets one lookup serve each SceneObject field of MainController. The result
// is null when the game is gone, when the field is empty, or when the object lacks a T, so callers
// test just once. Nothing is cached, so a part that is replaced or destroyed is noticed at the
// next call.
template <class T>
T* MapView::Part(Ref<SceneObject> MainController::*part) const {
    MainController* main = _main.Get();
    SceneObject* object = main ? (main->*part).Get() : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// An empty field gives no warning, as a scene may leave a part out. Only an object that is named
// but lacks the component T is reported.
template <class T>
void MapView::CheckPart(Ref<SceneObject> MainController::*part, const char* field, const char* component) const {
    MainController* main = _main.Get();
    SceneObject* object = main ? (main->*part).Get() : nullptr;
    if (object && !object->GetComponent<T>())
        Log::Warning("MainController \"" + main->Object().Name + "\": " + field + " \"" + object->Name + "\" has no " +
                     component + "; the map screen does not show it");
}

// The game keeps a plain pointer to its presenter: let go of it however the view goes (a view
// that never woke gets no OnDestroy).
MapView::~MapView() { OnDestroy(); }

// Can run twice, from the destroy event and again from the destructor. Resetting _main makes the
// second run do nothing.
void MapView::OnDestroy() {
    // Only this view's own registration is withdrawn; a presenter that has since taken its place
    // stays.
    if (MainController* main = _main.Get())
        if (main->Presenter() == this) main->SetPresenter(nullptr);
    _main.Reset();
}

void MapView::ResourcesChanged() {
    if (auto* panel = Part<::ResourcesPanelController>(&MainController::ResourcesPanelController)) panel->Reload();
}

void MapView::DayStarted(PlayerController* acting) {
    auto* panel = Part<::DayInfoPanelController>(&MainController::DayInfoPanelController);
    if (!panel) return;
    panel->Open(acting);
    panel->ActionSoundPlay();
}

// The banner is switched as a whole object, so it needs no particular component and does not go
// through Part.
void MapView::EnemyTurnShown(bool shown) {
    MainController* main = _main.Get();
    if (SceneObject* banner = main ? main->ActionOfEnemyPanel.Get() : nullptr) banner->SetActive(shown);
}

void MapView::EndTurnPulse(bool on) {
    auto* button = Part<ButtonMeasure>(&MainController::NextStepButton);
    if (!button) return;
    if (on)
        button->StartMeasure();
    else
        button->EndMeasure();
}

void MapView::PlusButtonShown(bool shown) {
    MainController* main = _main.Get();
    if (SceneObject* plus = main ? main->PlusButton.Get() : nullptr) plus->SetActive(shown);
}

// The interface has two calls for the plus button; both end in the same switch.
void MapView::ShowPlusButton(bool shown) { PlusButtonShown(shown); }

void MapView::OfferHeroSkills(UniteSquad& squad) {
    if (AvailableEffectsUiController* screen = AvailableEffectsUiController::Current()) screen->TryOpen(&squad);
}

void MapView::OpenCarrer(PlayerController& player) {
    if (AllCarriersPanelController* screen = AllCarriersPanelController::Current()) screen->Init(&player);
}

// The help button pulses even if the tips must wait. The day is stored first because
// OpenTipsWhenFree reads it from there. A new offer replaces a waiting one: day 3 and then day 4
// offered during one dialog open the tips for day 4 only.
void MapView::TipsOffered(int day) {
    if (auto* button = Part<ButtonMeasure>(&MainController::BtnHelp)) button->StartMeasure();
    _tipsDay = day;
    OpenTipsWhenFree();
}

// Returning early leaves _tipsDay set, and Tick then tries again each frame until no dialog is
// running.
void MapView::OpenTipsWhenFree() {
    // The opening dialog of a mission is read first; the tips over it would hide it.
    for (DialogAction* dialog : GetWorld().FindAll<DialogAction>(true))
        if (dialog->IsRunning()) return;
    // The offer is cleared before the panel is looked up, so it is used up once. Without a tips
    // panel it is dropped instead of being tried again every tick.
    const int day = _tipsDay;
    _tipsDay = -1;
    if (auto* tips = Part<::HelpfulTips>(&MainController::HelpfulTips)) tips->ActivateForTraining(day);
}

void MapView::Tick(float /*dt*/) {
    // Day 0 is a valid offer; only a negative value means that none is waiting.
    if (_tipsDay >= 0) OpenTipsWhenFree();
    // Another language: the selected hero's name is placed again in it.
    if (const unsigned loads = LanguagesController::Loads(); loads != _languageLoads) {
        // The stored count starts at 0. If Loads() is 1 at the first tick, 1 differs from 0 and
        // the name is placed once; later ticks leave it alone until the count changes again.
        _languageLoads = loads;
        ShowSelectedHeroName();
    }
    // The run's diagnostic lines (from the start of the run on) go to the debug log, shown or not.
    if (auto* console = Part<::TextConsole>(&MainController::TextConsole)) {
        // _logSeen moves on with each line handed over, so the next tick asks only for what
        // follows it. Without a console it stays where it was, and the same lines are asked for
        // again once there is one.
        for (const Log::NumberedLine& line : Log::RecentSince(_logSeen)) {
            console->AppendText(line.Text);
            _logSeen = line.Number;
        }
    }
}

// The result tells the caller whether a prompt took the offer; on false nothing was opened.
bool MapView::BattleOffered(const MapBattleOffer& offer) {
    BattlePromptController* prompt = BattlePromptController::Current();
    if (!prompt) return false;
    prompt->Open(offer);
    return true;
}

// Works the name out from the game's present state, since a language change brings no
// HeroNameShown call with it. A missing game, player or hero all end in an empty string, which
// HeroNameShown turns into the text for HEROES_KEY.
void MapView::ShowSelectedHeroName() {
    MainController* main = MainController::CurrentMainController.Get();
    ::PlayerController* human = main ? main->UserPlayerController.Get() : nullptr;
    DrawPath* hero = human ? human->TargetMapHero.Get() : nullptr;
    HeroNameShown(hero ? MainController::LocalString(hero->ShownName()) : std::string());
}

void MapView::HeroPortraitShown(const std::string& sprite) {
    if (Image* image = Part<Image>(&MainController::TargetHeroImage)) image->Sprite = sprite;
}

// An empty name stands for no selected hero. Any other name is shown as it comes, so the caller
// translates it first, as ShowSelectedHeroName does.
void MapView::HeroNameShown(const std::string& name) {
    if (Text* text = Part<Text>(&MainController::TargetHeroName))
        text->Value = name.empty() ? MainController::LocalString(HEROES_KEY) : name;
}

void MapView::CastlePictureShown(const std::string& sprite) {
    if (Image* image = Part<Image>(&MainController::TargetMapCastleImage)) image->Sprite = sprite;
}

// Both numbers are written as given, without limits: 12 left of 20 shows as "12/20".
void MapView::AllowanceShown(int left, int full) {
    if (Text* text = Part<Text>(&MainController::TargetHeroSteps))
        text->Value = std::to_string(left) + "/" + std::to_string(full);
}

// Returns false when there is no console to take the line.
bool MapView::DebugLine(const std::string& line) {
    auto* console = Part<::TextConsole>(&MainController::TextConsole);
    // The log keeps its lines while F1 hides it, so that it opens on what happened so far.
    if (!console) return false;
    console->AppendText(line);
    return true;
}

void MapView::UserLine(const std::string& text) {
    if (auto* console = Part<::UserConsole>(&MainController::UserConsole)) console->AppendText(text);
}

void MapView::ShopOpened(Inventory& hero, Inventory& shop) {
    if (ShopPanelController* screen = ShopPanelController::Current()) screen->Init(&hero, &shop);
}

// A null squad clears the target of the squad label only. The preview panel keeps its content, and
// showNow plays no part.
void MapView::SquadTargeted(MapUnite* squad, bool showNow) {
    if (!squad) {
        if (MapSquadInfoController* label = MapSquadInfoController::Current()) label->SetTarget(nullptr);
        return;
    }
    SquadSiteTargeted(*squad, showNow);
}

// Serves squads and guarded catacombs alike, because both are passed as MapItem and SquadOf finds
// the squad to preview. With showNow the label is filled and activated here; otherwise label and
// preview are only filled, and TargetLabelsShown activates the label later.
void MapView::SquadSiteTargeted(MapItem& site, bool showNow) {
    MapSquadInfoController* label = MapSquadInfoController::Current();
    MapHeroPanelController* preview = MapHeroPanelController::Current();
    UniteSquad* squad = MapSquadInfoController::SquadOf(&site);
    if (showNow) {
        // The label leads: without one there is nothing to show the preview from.
        if (!label) return;
        // The target and the preview are set before Activate, so the label does not come up with
        // the site aimed at before.
        label->SetTarget(&site);
        if (preview) preview->Init(squad);
        label->Activate();
        return;
    }
    // Nothing is activated on this path, so preview and label are filled independently and either
    // may be absent.
    if (preview) preview->Init(squad);
    if (label) label->SetTarget(&site);
}

void MapView::CatacombsTargeted(MapCatacombs* catacombs) {
    if (MapCatacomsInfo* label = MapCatacomsInfo::Current()) label->SetTarget(catacombs);
}

// The catacombs label is cleared first, so that the guarded site is named by the squad label
// alone.
void MapView::GuardsTargeted(MapCatacombs& catacombs, bool showNow) {
    if (MapCatacomsInfo* label = MapCatacomsInfo::Current()) label->SetTarget(nullptr);
    SquadSiteTargeted(catacombs, showNow);
}

// Second half of aiming: brings up the labels whose targets were set earlier by SquadSiteTargeted
// and CatacombsTargeted.
void MapView::TargetLabelsShown() {
    if (MapSquadInfoController* label = MapSquadInfoController::Current()) label->Activate();
    if (MapCatacomsInfo* label = MapCatacomsInfo::Current()) label->TryActivate();
}

void MapView::SquadLabelHidden() {
    if (MapSquadInfoController* label = MapSquadInfoController::Current()) label->Dectivate();
}

void MapView::OpenCastle(MapCastle& castle) {
    if (CastlePanelController* screen = CastlePanelController::Current()) screen->Init(&castle);
}

// Uses the same screen as OpenCastle, started with two heroes in place of a castle.
void MapView::OpenTwoHeroes(DrawPath& hero1, DrawPath& hero2) {
    CastlePanelController* screen = CastlePanelController::Current(true);
    if (!screen) return;
    screen->Init(&hero1, &hero2);
    screen->ActionSoundPlay();
}
