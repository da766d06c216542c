#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class MapView;
class SceneObject;
class SettingsPanelController;

// The menu Escape opens on the map: resume, settings, the keyboard shortcuts, back to the start
// menu and quit. Modal like
// the other panels: while it shows, the map takes no tap and no key. Escape closes the top panel
// first: a panel that shows when Escape is pressed (a castle, a dialog, the tips, the task) closes
// and the menu stays closed; the settings screen over the menu closes before the menu does.
// The component sits on an object that stays active; Menu shows on it.
class EscapeMenuController : public Component {
public:
    static constexpr const char* TYPE_NAME = "EscapeMenuController";

    Ref<SceneObject> Menu;
    Ref<SettingsPanelController> Settings;
    Ref<SceneObject> MapScreen;  // the menu opens only while it shows; none: always

    void Open();
    void Resume();
    void OpenSettings();
    void OpenKeys();
    // Leaves the mission for the start menu (loaded at the next frame).
    void QuitToStartMenu();
    void Quit();
    bool IsShown() const;

    void Tick(float dt) override;
    void LateTick(float dt) override;
    static void DescribeFields(FieldTable<EscapeMenuController>& table);

private:
    // Another panel that closes on Escape shows (the task panel, which is not modal).
    bool TaskShown() const;
    bool _settingsWasShown = false;  // at the end of the last frame, so one Escape closes one panel
};
