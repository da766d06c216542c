/*
 * Decides on each frame whether Escape opens the map menu, closes it or belongs to another panel,
 * and carries out the menu's buttons. Tick checks in order: settings, the menu itself, modal
 * panels and the task, then the map screen. LateTick records whether the settings show, and the
 * next Tick reads that record.
 */
#include "screens/EscapeMenuController.h"

#include "missions/Campaign.h"
#include "missions/SceneLoader.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "screens/MissionInfoPanel.h"
#include "screens/SettingsPanelController.h"

void EscapeMenuController::Open() {
    if (SceneObject* menu = Menu.Get()) menu->SetActive(true);
}

// The settings close together with the menu, so they never stay open above a map without a menu.
void EscapeMenuController::Resume() {
    if (SettingsPanelController* settings = Settings.Get()) settings->Close();
    if (SceneObject* menu = Menu.Get()) menu->SetActive(false);
}

void EscapeMenuController::OpenSettings() {
    if (SettingsPanelController* settings = Settings.Get()) settings->Open();
}

void EscapeMenuController::OpenKeys() {
    if (SettingsPanelController* settings = Settings.Get()) settings->OpenKeys();
}

void EscapeMenuController::QuitToStartMenu() {
    // The menu and the settings are put away before the load of the start scene is asked for.
    Resume();
    SceneLoader::StartLoad(GetWorld(), Campaign::START_GAME_SCENE);
}

void EscapeMenuController::Quit() { GetWorld().Quit(); }

bool EscapeMenuController::IsShown() const { return Menu && Menu->ActiveInHierarchy(); }

// Asked apart from ModalOpen, because the task panel does not count as modal. One shown panel in
// the scene is enough.
bool EscapeMenuController::TaskShown() const {
    for (MissionInfoPanel* task : GetWorld().FindAll<MissionInfoPanel>())
        if (task->IsShown()) return true;
    return false;
}

void EscapeMenuController::Tick(float /*dt*/) {
    const InputState& input = GetWorld().Input();
    if (!input.KeyPressed("Escape")) return;
    SettingsPanelController* settings = Settings.Get();
    // The settings screen and its keys page close themselves, before or after this tick.
    if (_settingsWasShown || (settings && settings->IsShown())) return;
    if (IsShown()) {
        Resume();
        return;
    }
    // A modal panel that showed as the frame began takes this Escape, and so does the task.
    if (input.ModalOpen || TaskShown()) return;
    if (MapScreen && !MapScreen->ActiveInHierarchy()) return;
    Open();
}

// Runs after the ticks. If the settings close on Escape before this component's Tick, IsShown is
// already false there, but the flag is still true from the last frame, so the same key press does
// not close the menu too.
void EscapeMenuController::LateTick(float /*dt*/) {
    SettingsPanelController* settings = Settings.Get();
    _settingsWasShown = settings && settings->IsShown();
}

void EscapeMenuController::DescribeFields(FieldTable<EscapeMenuController>& table) {
    table.Field("Menu", &EscapeMenuController::Menu)
        .Field("Settings", &EscapeMenuController::Settings)
        .Field("MapScreen", &EscapeMenuController::MapScreen)
        .Action("Open", &EscapeMenuController::Open)
        .Action("Resume", &EscapeMenuController::Resume)
        .Action("OpenSettings", &EscapeMenuController::OpenSettings)
        .Action("OpenKeys", &EscapeMenuController::OpenKeys)
        .Action("QuitToStartMenu", &EscapeMenuController::QuitToStartMenu)
        .Action("Quit", &EscapeMenuController::Quit);
}
