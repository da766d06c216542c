#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class ButtonMeasure;
class DayInfoPanelController;
class Image;
class MapCastle;
class MapGoldMine;
class PlayerController;
class ResourcesPanelController;
class SceneObject;
class Text;
class TextConsole;
class UserConsole;

// The running mission game on the adventure map, one per mission scene: the day counter, the
// order of the players' turns (the human player first, then every computer player), the map
// screen's panels and the two on-screen logs. Scene-set references are never created here;
// a missing one makes what would show or write it do nothing.
class MainController : public Component {
public:
    static constexpr const char* TYPE_NAME = "MainController";

    Guid Id;  // identity of the game, new when the scene starts
    int Day = 1;
    Ref<PlayerController> UserPlayerController;  // the human player
    Ref<::ResourcesPanelController> ResourcesPanelController;
    Ref<SceneObject> PlusButton;  // shown while the selected hero has unspent skill points
    Ref<::TextConsole> TextConsole;  // debug log
    Ref<::UserConsole> UserConsole;  // message log shown to the player
    Ref<::DayInfoPanelController> DayInfoPanelController;
    Ref<SceneObject> ActionOfEnemyPanel;  // shown while computer players act
    Ref<ButtonMeasure> BtnHelp;
    Ref<ButtonMeasure> NextStepButton;  // the end-turn button
    bool NeedsGrid = false;             // battle grids are drawn
    std::vector<glm::vec3> DeadBodies;  // every dead-body marker placed so far
    Ref<Image> TargetHeroImage;         // portrait of the human player's selected hero
    Ref<Text> TargetHeroSteps;          // the selected hero's allowance, "{0}/{1}"
    Ref<Image> TargetMapCastleImage;    // picture of the selected castle
    Ref<PlayerController> TargetPlayerController;  // the acting player
    std::vector<Ref<PlayerController>> PlayerControllers;  // all players, human player first
    int MaxLevel = 5;  // highest unit level

    // The running instance; none outside a mission scene.
    static Ref<MainController> CurrentMainController;
    // The running instance's human player, or none.
    static PlayerController* CurrentUserPlayer();
    // The text of a lookup key in the player's language; the key itself when there is none.
    static std::string LocalString(const std::string& key);

    // Active castles and gold mines sorted by MainControllerIndex (ties in scene order), cached
    // from the first use on while the scene has any.
    const std::vector<Ref<MapCastle>>& AllMapCastles();
    const std::vector<Ref<MapGoldMine>>& AllMapGoldMines();
    int TargetPlayerControllerIndex() const { return _targetPlayerControllerIndex; }

    // Ends the acting player's turn (ignored while its selected hero runs); the next player acts.
    void NextPlayersExecute();
    // Starts a new day: income, allowances, the day panel. Called from the human player's turn.
    void NextDay();
    // The human player's selected hero runs along its path.
    void TargetHeroRun();
    void NextTargetMapHero();
    void LastTargetMapHero();
    void NextTargetMapCastle();
    void LastTargetMapCastle();
    void Exit();
    // Records a dead-body marker and places it, unrotated.
    static void SetNewDeadBody(const glm::vec3& position);
    // Appends a numbered line to the debug log while that console is shown.
    static void DebugLog(const std::string& text);
    // Appends a line to the message log shown to the player.
    static void UserLog(const std::string& text);
    // Sets the object's activity after the given seconds, when it still exists.
    void WaitAndSetActive(SceneObject* object, bool value, double seconds);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<MainController>& table);

private:
    static constexpr const char* _deadBodyPath = "Prefabs/enviroment/coffin/Skull1";

    void CollectPlayers();
    PlayerController* HumanPlayer() const;

    int _targetPlayerControllerIndex = 0;
    std::vector<Ref<MapCastle>> _allMapCastles;
    std::vector<Ref<MapGoldMine>> _allMapGoldMines;
    int _autosaveDay = 0;  // day of the last autosave
    static int _lineIndex;  // debug log lines appended since the program started
};
