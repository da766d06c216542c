#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class AudioSource;
class SceneObject;
class SavesUiController;
class SettingsPanelController;
class Text;

// The start menu of the start scene (the title screen): continue with the newest save, the
// campaign list, the save list, the settings, quit and the message line. The menu is this
// component's object. Saves are restored through SavesUiController::LoadHook, as on the map.
class StartMenuController : public Component {
public:
    static constexpr const char* TYPE_NAME = "StartMenuController";

    Ref<Text> UserConsole;                  // the message line
    Ref<SceneObject> SettingsButton;        // shown only when the menu has a settings screen
    Ref<SettingsPanelController> Settings;  // the settings screen the Settings button opens
    Ref<AudioSource> MenuSound;             // the menu's interface sound; the object's own when empty
    Ref<SceneObject> ContinueButton;        // shown only when there is a save to continue
    Ref<SceneObject> SavesButton;           // shown only when the menu has a save list
    Ref<SavesUiController> Saves;           // the save list the Saves button opens
    static constexpr const char* CANNOT_CONTINUE_KEY = "This saved game cannot be loaded";

    // The start menu of the scene; looked up and remembered when none is known yet.
    static StartMenuController* Instance();

    // Becomes Instance; the Settings button shows when a settings screen can be opened, the Saves
    // button with a save list, and Continue when a save can be restored (UpdateContinue).
    void Start() override;
    // Continue shows while the save folder holds a save and saves can be restored.
    void UpdateContinue();
    // The Continue button: the newest save is restored; one that cannot be read is said on the
    // message line and the menu stays.
    void Continue();
    // The Saves button: the save list opens.
    void OpenSaves();
    void OnDestroy() override;

    // Hides the start menu.
    void Close();
    void ActionSoundPlay();
    // The Settings button: plays the menu sound and opens the settings screen.
    void OpenSettings();
    // The Quit button: the program ends after this frame.
    void QuitGame();
    // The message line shows "{HH:mm:ss} {log}" in local time, replacing what it showed.
    static void UserLog(const std::string& log);

    static void DescribeFields(FieldTable<StartMenuController>& table);
};
