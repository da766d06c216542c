/*
 * Runs the turn cycle of a mission and links it to saving, logs and the map screen. Awake
 * publishes the instance through CurrentMainController, and Start gathers the players, numbers the
 * scene's objects and opens the first turn. From then on NextPlayersExecute hands the turn round
 * PlayerControllers by index, and NextDay, reached from the human player's turn, applies income,
 * allowances and healing. The order of that list is the order of turns, so the human player has to
 * stay at index 0. References may have gone empty and the presenter may be absent, so both are
 * tested before use.
 */
#include "turns/MainController.h"

#include "battle/BattleController.h"
#include "localization/LanguagesController.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/Item.h"
#include "map/MapCastle.h"
#include "map/MapEventLog.h"
#include "map/MapGoldMine.h"
#include "map/MapPresenter.h"
#include "map/MapUnite.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/DialogAction.h"
#include "missions/MissionController.h"
#include "missions/SimpleGetArtifactAction.h"
#include "persistence/SavedGame.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "turns/DailyBonusEffects.h"
#include "turns/GameInvariants.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

Ref<MainController> MainController::CurrentMainController;
// These statics belong to no instance, so a loader can set them before the mission scene, and with
// it a MainController, exists.
bool MainController::RestorePending = false;
std::function<void(MainController&)> MainController::SaveWriter;
std::function<void(MainController&)> MainController::AutoSaveWriter;
int MainController::_lineIndex = 0;

namespace {
constexpr const char* GRID_SETTING = "NeedsGrid";  // settings store key; "True" or "False"

// The stored grid flag, read ignoring letter case; anything else leaves `current` as it is.
bool StoredGridSetting(bool current) {
    std::string value = Settings::GetString(GRID_SETTING, "");
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    if (value == "true") return true;
    if (value == "false") return false;
    return current;
}

// Gives raw pointers for use within the calling method only; unlike the references they come from,
// they do not turn empty when a player is destroyed.
std::vector<PlayerController*> LivePlayers(const std::vector<Ref<PlayerController>>& players) {
    std::vector<PlayerController*> live;
    for (const auto& player : players)
        if (player) live.push_back(player.Get());
    return live;
}

// NextPlayersExecute switches the spheres on for the player whose turn ends and off for the one
// whose turn begins, so the acting player's heroes move with theirs disabled. Heroes that are gone
// or have no sphere are passed over.
void SetContactSpheres(PlayerController* player, bool enabled) {
    if (!player) return;
    for (const auto& hero : player->MapHeroes)
        if (SphereCollider* sphere = hero ? hero->SphereCollider.Get() : nullptr) sphere->SetEnabled(enabled);
}

template <class T>
void SortByIndex(std::vector<Ref<T>>& cache, const World& world) {
    std::vector<T*> found = world.FindAll<T>();
    // The sort must be stable: objects sharing an index would otherwise come out in an unspecified
    // order. With A at 1, B at 0 and C at 0, found in that order, the result is B, C, A.
    std::stable_sort(found.begin(), found.end(),
                     [](const T* a, const T* b) { return a->MainControllerIndex < b->MainControllerIndex; });
    cache.assign(found.begin(), found.end());
}
}  // namespace

// Reads the field alone and does not search the scene as HumanPlayer does, so a scene that leaves
// the field empty gets an answer here only after CollectPlayers has filled it.
PlayerController* MainController::CurrentUserPlayer() {
    MainController* main = CurrentMainController.Get();
    return main ? main->UserPlayerController.Get() : nullptr;
}

MapPresenter* MainController::CurrentPresenter() {
    MainController* main = CurrentMainController.Get();
    return main ? main->Presenter() : nullptr;
}

DialogPresenter* MainController::CurrentDialogPresenter() {
    MainController* main = CurrentMainController.Get();
    return main ? main->GetDialogPresenter() : nullptr;
}

std::string MainController::LocalString(const std::string& key) { return LanguagesController::LocalText(key); }

void MainController::Awake() {
    // Players may start before this object does; they already find the running game.
    CurrentMainController = this;
    // Units stop gaining experience at the running game's MaxLevel.
    UniteProperties::SetMaxLevelSource([]() -> std::optional<int> {
        // The running game is looked up at each call and not captured, because the source stays
        // registered after this object is destroyed; with no game it reports no limit of its own.
        MainController* game = CurrentMainController.Get();
        return game ? std::optional<int>(game->MaxLevel) : std::nullopt;
    });
    // A human player that is not marked as one would never get a turn.
    PlayerController* user = UserPlayerController.Get();
    if (user && !user->IsMine) {
        Log::Warning("MainController \"" + Object().Name + "\": the human player \"" + user->Object().Name +
                     "\" was not marked IsMine; it is now");
        user->IsMine = true;
    }
}

namespace {
// Artefact and dialog objectives are numbered 0..n-1 in scene order, each kind on its own.
template <class Action>
void NumberActions(World& world) {
    int index = 0;
    for (Action* action : world.FindAll<Action>(true)) action->MainControllerIndex = index++;
}

void NumberMissionActions(World& world) {
    NumberActions<SimpleGetArtifactAction>(world);
    NumberActions<DialogAction>(world);
}

// Map items and neutral squads are numbered 0..n-1 in scene order. Heroes the scene leaves
// unnumbered get 1..n (0 means none), so that a saved hero finds its scene object again wherever
// it walked to, and keeps what the scene gave it (its name, its skills to learn).
void NumberMapObjects(World& world) {
    NumberActions<Item>(world);
    NumberActions<MapUnite>(world);
    int next = 0;
    // The highest number in use is found before any is given out, so new numbers cannot collide
    // with the scene's own: heroes numbered 0, 3, 0 become 4, 3, 5.
    for (const DrawPath* hero : world.FindAll<DrawPath>(true)) next = std::max(next, hero->MainControllerIndex);
    for (DrawPath* hero : world.FindAll<DrawPath>(true))
        if (hero->MainControllerIndex == 0) hero->MainControllerIndex = ++next;
}
}  // namespace

// The opening turn is set up here by hand, without calling Execute on the first player.
// RestorePending is only read, never reset, in this method; while it is set, the hero import, the
// mission's Init and the offer of tips are all left out.
void MainController::Start() {
    Id = Guid::NewGuid();
    CurrentMainController = this;
    // The player's grid choice holds in every battle of the mission, not only in the first one.
    NeedsGrid = StoredGridSetting(NeedsGrid);
    // Has to run before the acting player is chosen: it fills UserPlayerController when the scene
    // left it empty and moves that player to index 0, which the next two lines take for granted.
    CollectPlayers();
    _targetPlayerControllerIndex = 0;
    TargetPlayerController = UserPlayerController;
    // Numbered after the human player was moved to the front, so that player gets 0 and each
    // number equals the position in PlayerControllers.
    for (std::size_t i = 0; i < PlayerControllers.size(); ++i)
        if (PlayerController* player = PlayerControllers[i].Get()) player->MainControllerIndex = static_cast<int>(i);
    if (_presenter) _presenter->ResourcesChanged();
    // The first turn is a turn like every later one: the debug log opens on its line.
    if (PlayerController* first = TargetPlayerController.Get()) MapEventLog::TurnStarted(*first, Day);
    // The mission objectives start here; a saved game is restored or a new one saved once saves
    // exist.
    NumberMissionActions(GetWorld());
    NumberMapObjects(GetWorld());
    // A new game of a campaign's later mission brings along the hero of the mission before.
    if (!RestorePending) SavedGame::ImportPreviousMissionHero(*this);
    if (MissionController* mission = GetComponent<MissionController>(); mission && !RestorePending)
        mission->Init(HumanPlayer());
    // The tips (and the help button's pulse) are offered in a campaign's first mission, and in a
    // mission played on its own, outside any campaign; a restored game does not offer them again.
    if (_presenter && IsFirstMission() && !RestorePending) _presenter->TipsOffered(Day);
}

bool MainController::IsFirstMission() const {
    const Campaign* campaign = CampaignsController::RunningCampaign(GetWorld());
    return !campaign || campaign->IndexOfScene(GetWorld().ActiveSceneName()) == 0;
}

MainController::SaveRefusals MainController::CheckSave() const {
    PlayerController* acting = TargetPlayerController.Get();
    // The human player's own turn is refused as well while the computer plays it, and so is a game
    // without an acting player.
    if (!acting || acting != UserPlayerController.Get() || acting->IsComputerPlayed()) return SaveRefusals::EnemyAction;
    for (BattleController* battle : GetWorld().FindAll<BattleController>(true)) {
        bool fought = battle->BattleState == BattleController::BattleStates::Battle;
        // A battle that has ended still blocks saving until it has returned to the map.
        // ComputerActsUnseen makes the same two tests, so a change to what counts as an open
        // battle belongs in both.
        bool unconfirmed = battle->BattleState == BattleController::BattleStates::End && !battle->IsReturnedToMap();
        if (fought || unconfirmed) return SaveRefusals::Battle;
    }
    // The heroes' own flags are a second test, for a hero marked as fighting while no battle found
    // above is in one of those two states.
    for (const Ref<PlayerController>& player : PlayerControllers)
        if (player)
            for (const Ref<DrawPath>& hero : player->MapHeroes)
                if (hero && hero->InBattle) return SaveRefusals::Battle;
    return SaveRefusals::None;
}

MainController::SaveRefusals MainController::Save() {
    SaveRefusals refusal = CheckSave();
    if (refusal != SaveRefusals::None) {
        // Both kinds of refusal show the player the same message; a caller that needs the reason
        // takes it from the returned value.
        UserLog(LocalString(CANNOT_SAVE_KEY));
        return refusal;
    }
    UserLog(LocalString(SAVING_KEY));
    if (SaveWriter) SaveWriter(*this);
    return SaveRefusals::None;
}

void MainController::OnDestroy() {
    // Only the published instance withdraws itself. When the next scene's controller has already
    // announced itself in Awake, the late destruction of the old one must not clear it.
    if (CurrentMainController.Get() == this) CurrentMainController.Reset();
}

// The assigned player wins; otherwise the first one marked IsMine in the scene is taken. The find
// is not stored here, CollectPlayers does that.
PlayerController* MainController::HumanPlayer() const {
    if (PlayerController* user = UserPlayerController.Get()) return user;
    for (PlayerController* player : GetWorld().FindAll<PlayerController>())
        if (player->IsMine) return player;
    return nullptr;
}

void MainController::CollectPlayers() {
    PlayerControllers.clear();
    for (PlayerController* player : GetWorld().FindAll<PlayerController>()) PlayerControllers.emplace_back(player);
    PlayerController* human = HumanPlayer();
    // The list then stays in scene order and UserPlayerController stays empty, so Start begins
    // without an acting player.
    if (!human) {
        Log::Error("MainController \"" + Object().Name + "\": the scene has no human player (UserPlayerController)");
        return;
    }
    if (!UserPlayerController) {
        Log::Warning("MainController \"" + Object().Name + "\": UserPlayerController is not set; \"" +
                     human->Object().Name + "\" (IsMine) is the human player");
        UserPlayerController = human;
    }
    auto it = std::find_if(PlayerControllers.begin(), PlayerControllers.end(),
                           [human](const Ref<PlayerController>& player) { return player.Get() == human; });
    // A swap, not a shift: the human player changes places with whoever was first, so scene order
    // A, B, human becomes human, B, A, and the computer players take their turns in that order.
    if (it != PlayerControllers.end()) std::iter_swap(PlayerControllers.begin(), it);
}

const std::vector<Ref<MapCastle>>& MainController::AllMapCastles() {
    // An empty cache also means "not gathered yet", so a scene without castles is searched again
    // at each call. Once filled, the list is not refreshed, and castles destroyed later remain as
    // empty references; callers have to test each entry, as NextDay does.
    if (_allMapCastles.empty()) SortByIndex(_allMapCastles, GetWorld());
    return _allMapCastles;
}

const std::vector<Ref<MapGoldMine>>& MainController::AllMapGoldMines() {
    if (_allMapGoldMines.empty()) SortByIndex(_allMapGoldMines, GetWorld());
    return _allMapGoldMines;
}

void MainController::NextPlayersExecute() {
    if (PlayerControllers.empty()) return;
    PlayerController* acting = TargetPlayerController.Get();
    DrawPath* selected = acting ? acting->TargetMapHero.Get() : nullptr;
    // Ending the turn mid-run would hand over the map while the hero is still moving, so the call
    // is dropped whole, before the autosave or anything else has changed.
    if (selected && selected->IsRunnig()) return;
    if (_presenter) _presenter->EndTurnPulse(false);
    // Since the human player acts first each day, the first call of a day is that player's. On day
    // 4 it sets _autosaveDay to 4, the computer players' calls that day find it equal and skip,
    // and day 5 saves again. It runs before the turn is handed over, so the writer still sees the
    // human player as the acting one.
    if (_autosaveDay != Day) {
        _autosaveDay = Day;
        // The day's message joins here with the save list.
        if (AutoSaveWriter) AutoSaveWriter(*this);
    }
    if (acting && acting->IsMine && selected) acting->SetTargetMapHero(nullptr);
    SetContactSpheres(acting, true);
    if (_presenter) _presenter->EnemyTurnShown(true);
    // Players destroyed with their objects are passed over.
    PlayerController* next = nullptr;
    // The index wraps round: with three players, 2 is followed by (2 + 1) % 3 = 0, the human
    // player. One full lap is the limit, so a sole surviving player gets the turn again, and the
    // search ends with none when all are gone.
    for (std::size_t tried = 0; tried < PlayerControllers.size() && !next; ++tried) {
        _targetPlayerControllerIndex = (_targetPlayerControllerIndex + 1) % static_cast<int>(PlayerControllers.size());
        next = PlayerControllers[_targetPlayerControllerIndex].Get();
    }
    TargetPlayerController = next;
    if (!next) return;
    SetContactSpheres(next, false);
    // The human player's turn opens a new day, so its line follows the day change.
    if (!next->IsMine) MapEventLog::TurnStarted(*next, Day);
    // The index and TargetPlayerController must be set by now: the human player's turn leads into
    // NextDay, which hands TargetPlayerController to the day panel.
    next->Execute(false);
    if (next->IsMine) MapEventLog::TurnStarted(*next, Day);
}

void MainController::NextDay() {
    // The day that ends is checked as the turns left it, before income and effects change it.
    GameInvariants::CheckAtDayChange(*this);
    ++Day;
    const std::vector<PlayerController*> players = LivePlayers(PlayerControllers);
    // Each step is finished for all players before the next one starts, so effects are reloaded
    // when every player already has the day's income and restored allowances.
    for (PlayerController* player : players) player->GetDayGold();
    for (PlayerController* player : players) player->RestoreAllHeroSteps();
    for (PlayerController* player : players) player->ReloadAllEffects(true);
    for (PlayerController* player : players) player->DeactivateAllHeroVisor();
    // This goes over the map's castles and not over the players' lists, so the garrison of a
    // castle nobody owns is renewed too. The loop runs on a copy, which keeps it valid whatever
    // the calls inside do to the cached list.
    for (const Ref<MapCastle>& entry : std::vector<Ref<MapCastle>>(AllMapCastles())) {
        MapCastle* castle = entry.Get();
        if (UniteSquad* garrison = castle ? castle->CastleGarrisonUniteSquad.Get() : nullptr)
            DailyBonusEffects::Renew(*garrison, true, castle->Name, true);
    }
    // The mission is told after the day number, gold and units have all reached their new values,
    // so what it checks is the new day's state.
    if (MissionController* mission = MissionController::Current()) mission->OnActionIsDone();
    if (_presenter) {
        // Nobody would close the day panel while the game plays itself.
        if (!Autoplay) _presenter->DayStarted(TargetPlayerController.Get());
        // NextPlayersExecute shows this panel at every handover, the one to the human player
        // included; the day change is what takes it away again.
        _presenter->EnemyTurnShown(false);
    }
}

void MainController::StartAutoplay() {
    Autoplay = true;
    PlayerController* user = UserPlayerController.Get();
    // In another player's turn the flag alone is enough, as it is in force by the time the human
    // player's turn comes round. Only a turn already under way needs this push.
    if (user && TargetPlayerController.Get() == user) user->Execute(true);
}

bool MainController::ComputerActsUnseen() const {
    PlayerController* acting = TargetPlayerController.Get();
    if (!acting || !acting->IsComputerPlayed()) return false;
    if (acting == UserPlayerController.Get()) return false;  // the human player's own heroes are in sight
    for (BattleController* battle : GetWorld().FindAll<BattleController>(true)) {
        bool fought = battle->BattleState == BattleController::BattleStates::Battle;
        bool unconfirmed = battle->BattleState == BattleController::BattleStates::End && !battle->IsReturnedToMap();
        if (fought || unconfirmed) return false;  // a battle plays at its own pace
    }
    FogOfWar* fog = FogOfWar::Instance.Get();
    // Only running heroes matter here, since one that stands still shows no movement to follow.
    // Without fog on the map every running hero counts as seen.
    for (const Ref<DrawPath>& hero : acting->MapHeroes)
        if (hero && hero->IsRunnig() && (!fog || fog->IsClearAt(hero->GetTransform().Position()))) return false;
    return true;
}

void MainController::OpenCastle() {
    PlayerController* human = HumanPlayer();
    if (!human) return;
    // The castle the selected hero stands in comes first: that is where the player is.
    DrawPath* hero = human->TargetMapHero.Get();
    MapCastle* castle = hero ? hero->StationedCastle() : nullptr;
    // A hero may stand in a castle its player does not own; the test then fails and the selected
    // castle is used, just as when the hero stands in none.
    if (castle && human->Owns(castle))
        human->SetTargetMapCastle(castle, false);
    else
        castle = human->TargetMapCastle.Get();
    if (castle && _presenter) _presenter->OpenCastle(*castle);
}

void MainController::TargetHeroRun() {
    PlayerController* user = UserPlayerController.Get();
    // The button does nothing in other players' turns, so the human player's hero cannot set off
    // while a computer player acts.
    if (!user || TargetPlayerController.Get() != user) return;
    if (DrawPath* hero = user->TargetMapHero.Get()) hero->Run();
}

void MainController::NextTargetMapHero() {
    if (_presenter) _presenter->PlusButtonShown(false);
    if (PlayerController* user = UserPlayerController.Get()) user->NextTargetMapHero();
}

void MainController::LastTargetMapHero() {
    if (PlayerController* user = UserPlayerController.Get()) user->LastTargetMapHero();
}

void MainController::NextTargetMapCastle() {
    if (PlayerController* user = UserPlayerController.Get()) user->NextTargetMapCastle();
}

void MainController::LastTargetMapCastle() {
    if (PlayerController* user = UserPlayerController.Get()) user->LastTargetMapCastle();
}

void MainController::Exit() { GetWorld().Quit(); }

void MainController::SetNewDeadBody(const glm::vec3& position) {
    MainController* main = CurrentMainController.Get();
    if (!main) return;
    main->DeadBodies.push_back(position);
    // Compared with the markers, not with all bodies, so that sharing does not chain along a line.
    // For bodies at x = 0, 1.5 and 3, the second shares the first marker, but the third is 3 units
    // from it and gets its own.
    const auto& marked = main->_markedSpots;
    if (std::any_of(marked.begin(), marked.end(), [&](const glm::vec3& spot) {
            // Height is left out and squares are compared, which saves the root: offsets of 1 and
            // 1 give 2, within 2 * 2 = 4, and share; offsets of 2 and 2 give 8 and do not.
            const glm::vec2 apart(spot.x - position.x, spot.z - position.z);
            return glm::dot(apart, apart) <= GRAVE_SHARE_DISTANCE * GRAVE_SHARE_DISTANCE;
        }))
        return;
    main->_markedSpots.push_back(position);
    // glm::quat takes w first, so these four numbers are the identity rotation.
    auto grave = main->GetWorld().Instantiate(_deadBodyPath, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!grave) Log::Warning("grave: " + grave.Error() + "; the beaten side leaves none on the map");
}

void MainController::DebugLog(const std::string& text) {
    MapPresenter* presenter = CurrentPresenter();
    // The number moves on only when the presenter reports the line as written, so lines dropped
    // while the console is hidden leave no gaps. The count is static and carries on from one
    // mission to the next.
    if (presenter && presenter->DebugLine(std::to_string(_lineIndex) + " " + text)) ++_lineIndex;
}

void MainController::UserLog(const std::string& text) {
    if (MapPresenter* presenter = CurrentPresenter()) presenter->UserLine(text);
}

void MainController::OpenCarrer() {
    PlayerController* human = HumanPlayer();
    if (_presenter && human) _presenter->OpenCarrer(*human);
}

void MainController::TryOpenAvailableEffectsUiController(UniteSquad& squad) {
    if (!_presenter) return;
    _presenter->OfferHeroSkills(squad);
    _presenter->ShowPlusButton(true);
}

namespace {
// The text of a key with "{0}" and "{1}" replaced by the given values.
std::string FormatKey(const std::string& key, const std::string& first, const std::string& second) {
    std::string text = MainController::LocalString(key);
    // Only the first occurrence of each mark is replaced, "{0}" before "{1}". A translation may
    // put them in either order, and a mark it lacks is skipped.
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", first}, {"{1}", second}})
        if (std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// A unit without a name key is shown by its scene object's name, untranslated.
std::string ShownName(const UniteProperties& unit) {
    return unit.Name.empty() ? unit.Object().Name : MainController::LocalString(unit.Name);
}
}  // namespace

void MainController::LogUniteProgress(const UniteProperties& unit, const UniteProperties* replacement) {
    if (replacement) {
        // The debug log names units by prefab path, which does not depend on the language, while
        // the player's message uses the shown names. The level is read from the unit being
        // replaced.
        DebugLog("profession change: " + unit.MainUnitePrefabPath + " -> " + replacement->MainUnitePrefabPath +
                 ", level " + std::to_string(unit.Level));
        UserLog(FormatKey("{0} has a new profession: {1}.", ShownName(unit), ShownName(*replacement)));
        return;
    }
    std::string type = unit.MainUnitePrefabPath.empty() ? "" : " (" + unit.MainUnitePrefabPath + ")";
    DebugLog("level up: " + ShownName(unit) + type + " level " + std::to_string(unit.Level) + ", experience " +
             std::to_string(unit.Experience));
    UserLog(FormatKey("{0} has reached level {1}.", ShownName(unit), std::to_string(unit.Level)));
}

void MainController::WaitAndSetActive(SceneObject* object, bool value, double seconds) {
    // The delayed call keeps a reference and not the bare pointer, because the object may be
    // destroyed before the time is up; the reference is then empty and nothing happens.
    Ref<SceneObject> target = object;
    GetWorld().After(*this, seconds, [target, value] {
        if (SceneObject* shown = target.Get()) shown->SetActive(value);
    });
}

// The strings are separate from the C++ names, so renaming a member does not require changing its
// string. State built while the game runs, such as PlayerControllers, DeadBodies and Autoplay, is
// not listed.
void MainController::DescribeFields(FieldTable<MainController>& table) {
    table.Field("Day", &MainController::Day, {0, 1e6})
        .Field("UserPlayerController", &MainController::UserPlayerController)
        .Field("ResourcesPanelController", &MainController::ResourcesPanelController)
        .Field("PlusButton", &MainController::PlusButton)
        .Field("TextConsole", &MainController::TextConsole)
        .Field("UserConsole", &MainController::UserConsole)
        .Field("DayInfoPanelController", &MainController::DayInfoPanelController)
        .Field("ActionOfEnemyPanel", &MainController::ActionOfEnemyPanel)
        .Field("BtnHelp", &MainController::BtnHelp)
        .Field("NextStepButton", &MainController::NextStepButton)
        .Field("HelpfulTips", &MainController::HelpfulTips)
        .Field("NeedsGrid", &MainController::NeedsGrid)
        .Field("TargetHeroImage", &MainController::TargetHeroImage)
        .Field("TargetHeroSteps", &MainController::TargetHeroSteps)
        .Field("TargetHeroName", &MainController::TargetHeroName)
        .Field("TargetMapCastleImage", &MainController::TargetMapCastleImage)
        .Field("MaxLevel", &MainController::MaxLevel, {1, UniteProperties::LEVEL_LIMIT})
        .Action("NextPlayersExecute", &MainController::NextPlayersExecute)
        .Action("TargetHeroRun", &MainController::TargetHeroRun)
        .Action("NextTargetMapHero", &MainController::NextTargetMapHero)
        .Action("LastTargetMapHero", &MainController::LastTargetMapHero)
        .Action("NextTargetMapCastle", &MainController::NextTargetMapCastle)
        .Action("LastTargetMapCastle", &MainController::LastTargetMapCastle)
        .Action("OpenCastle", &MainController::OpenCastle)
        .Action("Exit", &MainController::Exit)
        .Action("OpenCarrer", &MainController::OpenCarrer);
}
