#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class AudioSource;
class SceneObject;
class SettingsPanelController;
class Text;

// The start menu of the start scene (the title screen): the campaign list, the settings, quit and
// the message line. The menu is this component's object.
class StartMenuController : public Component {
public:
    static constexpr const char* TYPE_NAME = "StartMenuController";

    Ref<Text> UserConsole;                  // the message line
    Ref<SceneObject> SettingsButton;        // shown only when the menu has a settings screen
    Ref<SettingsPanelController> Settings;  // the settings screen the Settings button opens
    Ref<AudioSource> MenuSound;             // the menu's interface sound; the object's own when empty

    // The start menu of the scene; looked up and remembered when none is known yet.
    static StartMenuController* Instance();

    // Becomes Instance; the Settings button shows when a settings screen can be opened.
    void Start() override;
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
