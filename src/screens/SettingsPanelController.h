#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class SceneObject;
class Text;

// The settings screen: music and sound on or off and their volumes, the language (a LangDropdown
// on the screen), the battle grid, the battle speed, the interface size, full screen and the
// window size, each kept in the settings store the moment it changes; and the page of keyboard
// shortcuts. The component sits on an object that stays active; Panel and KeysPage show on it.
// Escape closes the keys page first, then the screen.
class SettingsPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "SettingsPanelController";

    Ref<SceneObject> Panel;     // the settings
    Ref<SceneObject> KeysPage;  // the keyboard shortcuts
    // The values shown beside the controls; each may be left empty.
    Ref<::Text> MusicState;
    Ref<::Text> MusicVolumeText;
    Ref<::Text> SoundsState;
    Ref<::Text> SoundsVolumeText;
    Ref<::Text> GridState;
    Ref<::Text> BattleSpeedText;
    Ref<::Text> UiScaleText;
    Ref<::Text> FullscreenState;
    Ref<::Text> WindowSizeText;

    void Open();
    void Close();
    void OpenKeys();
    void CloseKeys();
    // The settings screen or the keys page shows.
    bool IsShown() const;

    void ToggleMusic();
    void MusicVolumeDown();
    void MusicVolumeUp();
    void ToggleSounds();
    void SoundsVolumeDown();
    void SoundsVolumeUp();
    // The running game's flag (stored through AudioManager::SaveOthers), else the stored one.
    void ToggleGrid();
    void CycleBattleSpeed();
    void UiScaleDown();
    void UiScaleUp();
    void ToggleFullscreen();
    void WindowSizeDown();
    void WindowSizeUp();

    // Puts the current settings into the value texts, in the selected language.
    void Refresh();
    // The battle grid flag shown: the running game's, else the stored one.
    static bool GridShown();

    void Tick(float dt) override;
    static void DescribeFields(FieldTable<SettingsPanelController>& table);

private:
    // One VOLUME_STEP up (direction > 0) or down of the music's volume or the sounds'.
    void StepVolume(bool music, int direction);
    void StepWindowSize(int direction);
};
