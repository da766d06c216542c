#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

class DialogPresenter;
class MapCastle;
class MapGoldMine;
class MapPresenter;
class PlayerController;
class SceneObject;
class UniteProperties;
class UniteSquad;

// The running mission game on the adventure map, one per mission scene: the day counter, the
// order of the players' turns (the human player first, then every computer player), the map
// screen's panels and the two on-screen logs. What the player sees goes through the map
// presenter, when one is attached (the window attaches one; a headless game has none). The
// scene names the map screen's parts here; the rules never read them, the presenter shows
// through them, and a missing one makes what would show there do nothing.
class MainController : public Component {
public:
    static constexpr const char* TYPE_NAME = "MainController";

    Guid Id;  // identity of the game, new when the scene starts
    int Day = 1;
    Ref<PlayerController> UserPlayerController;  // the human player
    // The map screen's parts (objects), as the scene names them.
    Ref<SceneObject> ResourcesPanelController;             // HUD texts of gold and day
    Ref<SceneObject> PlusButton;                           // shown while the selected hero has unspent skill points
    Ref<SceneObject> TextConsole;                          // debug log
    Ref<SceneObject> UserConsole;                          // message log shown to the player
    Ref<SceneObject> DayInfoPanelController;               // start-of-day panel
    Ref<SceneObject> ActionOfEnemyPanel;                   // shown while computer players act
    Ref<SceneObject> BtnHelp;                              // help button with an attention pulse
    Ref<SceneObject> NextStepButton;                       // the end-turn button, with its attention pulse
    Ref<SceneObject> HelpfulTips;                          // the tips panel, opened by the help button
    bool NeedsGrid = false;                                // battle grids are drawn
    bool Autoplay = false;                                 // the human player's turns are played by the computer rule
    std::vector<glm::vec3> DeadBodies;                     // every dead body so far (SetNewDeadBody)
    Ref<SceneObject> TargetHeroImage;                      // portrait of the human player's selected hero
    Ref<SceneObject> TargetHeroSteps;                      // the selected hero's allowance, "{0}/{1}"
    Ref<SceneObject> TargetHeroName;                       // the selected hero's name
    Ref<SceneObject> TargetMapCastleImage;                 // picture of the selected castle
    Ref<PlayerController> TargetPlayerController;          // the acting player
    std::vector<Ref<PlayerController>> PlayerControllers;  // all players, human player first
    int MaxLevel = 5;                                      // highest unit level

    // The running instance; none outside a mission scene.
    static Ref<MainController> CurrentMainController;
    // The running instance's human player, or none.
    static PlayerController* CurrentUserPlayer();
    // The running instance's presenter, or none (no running game, or nothing shown).
    static MapPresenter* CurrentPresenter();
    // The text of a lookup key in the player's language; the key itself when there is none.
    static std::string LocalString(const std::string& key);

    // Active castles and gold mines sorted by MainControllerIndex (ties in scene order), cached
    // from the first use on while the scene has any.
    const std::vector<Ref<MapCastle>>& AllMapCastles();
    const std::vector<Ref<MapGoldMine>>& AllMapGoldMines();
    int TargetPlayerControllerIndex() const { return _targetPlayerControllerIndex; }

    // What the game shows goes to the presenter; none shows nothing. The presenter lets go of
    // itself (SetPresenter(nullptr)) before it is destroyed.
    void SetPresenter(MapPresenter* presenter) { _presenter = presenter; }
    MapPresenter* Presenter() const { return _presenter; }
    // The dialog display; none reads every dialog at once. The display lets go of itself
    // (SetDialogPresenter(nullptr)) before it is destroyed.
    void SetDialogPresenter(DialogPresenter* presenter) { _dialogPresenter = presenter; }
    DialogPresenter* GetDialogPresenter() const { return _dialogPresenter; }
    // The running instance's dialog display, or none.
    static DialogPresenter* CurrentDialogPresenter();

    // While set, a mission scene that starts leaves its objectives to the saved game that is
    // about to be put into it (they start from the save).
    static bool RestorePending;
    // Writes a save of the game (given by the save files when they are there); none writes nothing.
    static std::function<void(MainController&)> SaveWriter;
    // Writes the day's autosave, once a day when the human player ends the turn, before the
    // computer players act; none writes nothing.
    static std::function<void(MainController&)> AutoSaveWriter;
    static constexpr const char* CANNOT_SAVE_KEY = "Cannot be saved during enemy action";
    static constexpr const char* SAVING_KEY = "Saving current game";
    enum class SaveRefusals { None, EnemyAction, Battle };
    // A game is saved only in the human player's turn and never while a battle is fought or
    // waits to be confirmed.
    SaveRefusals CheckSave() const;
    // The manual save (the save button and the L key): refused with a message to the player, or
    // saved through SaveWriter after "Saving current game". Returns the refusal.
    SaveRefusals Save();

    // Ends the acting player's turn (ignored while its selected hero runs); the next player acts.
    void NextPlayersExecute();
    // Starts a new day: income, allowances, the day panel. Called from the human player's turn.
    void NextDay();
    // From now on the human player's turns are played by the computer rule too; a turn of the
    // human player that is under way is played on at once.
    void StartAutoplay();
    // The acting player's moves are chosen by the computer and none of its heroes that the human
    // player can see is running, and no battle is on: the window may let game time run fast.
    bool ComputerActsUnseen() const;
    // The human player's selected hero runs along its path.
    void TargetHeroRun();
    void NextTargetMapHero();
    void LastTargetMapHero();
    void NextTargetMapCastle();
    void LastTargetMapCastle();
    // The castle screen opens on the castle the human player's selected hero stands in (which
    // becomes the selected castle), else on the selected castle; nothing without one or without a
    // presenter.
    void OpenCastle();
    void Exit();
    // Records the position and places the dead-body marker there, unrotated, unless a marker placed earlier
    // stands within GRAVE_SHARE_DISTANCE of it on the ground: the bodies of a spot fought over
    // again and again share one marker, so a long game's map does not fill up with piled ones.
    static void SetNewDeadBody(const glm::vec3& position);
    // World units across the ground: about a marker's length, so shared markers would have lain
    // on each other.
    static constexpr float GRAVE_SHARE_DISTANCE = 2.0f;
    // Appends a numbered line to the debug log while that console is shown.
    static void DebugLog(const std::string& text);
    // Appends a line to the message log shown to the player.
    static void UserLog(const std::string& text);
    // After a level-up of the human player's hero: offers the hero's skill screen for its squad
    // (it opens when it lists a skill to learn) and shows the plus button. Nothing without a
    // presenter.
    void TryOpenAvailableEffectsUiController(UniteSquad& squad);
    // Opens the career tree screen for the human player; nothing without a presenter.
    void OpenCarrer();
    // A unit of the human player rose a level (replacement none) or changed its profession to
    // `replacement`: a line in the debug log and a message to the player.
    static void LogUniteProgress(const UniteProperties& unit, const UniteProperties* replacement);
    // Sets the object's activity after the given seconds, when it still exists.
    void WaitAndSetActive(SceneObject* object, bool value, double seconds);
    // True in the first mission of the running campaign, and in a mission played on its own
    // (outside any campaign); the tips open by themselves only there.
    bool IsFirstMission() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<MainController>& table);

private:
    static constexpr const char* _deadBodyPath = "Prefabs/enviroment/coffin/Skull1";

    void CollectPlayers();
    PlayerController* HumanPlayer() const;

    int _targetPlayerControllerIndex = 0;
    MapPresenter* _presenter = nullptr;
    DialogPresenter* _dialogPresenter = nullptr;
    std::vector<Ref<MapCastle>> _allMapCastles;
    std::vector<Ref<MapGoldMine>> _allMapGoldMines;
    std::vector<glm::vec3> _markedSpots;  // where dead-body markers stand (SetNewDeadBody)
    int _autosaveDay = 0;                 // day of the last autosave
    static int _lineIndex;                // debug log lines appended since the program started
};
