/*
 * Start registers the menu as the shared instance and hides the buttons that have nothing to open.
 * The button methods then open a screen or pass the newest save to SavesUiController::LoadHook.
 * UserLog is static and finds the menu through the same instance, so its callers need no reference
 * to it.
 */
#include "screens/StartMenuController.h"

#include "persistence/SavesController.h"
#include "platform/AudioSource.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/SavesUiController.h"
#include "screens/SettingsPanelController.h"
#include "turns/MainController.h"

namespace {
Ref<StartMenuController> instance;
}  // namespace

StartMenuController* StartMenuController::Instance() {
    // The world is searched only while no menu is remembered, so a call made before Start can
    // still find one. Without a world or a menu the result is null.
    if (!instance)
        if (World* world = World::Current()) instance = world->FindFirst<StartMenuController>(true);
    return instance.Get();
}

void StartMenuController::Start() {
    instance = this;
    if (SceneObject* settings = SettingsButton.Get()) settings->SetActive(Settings.Get() != nullptr);
    if (SceneObject* saves = SavesButton.Get()) saves->SetActive(Saves.Get() != nullptr);
    UpdateContinue();
}

void StartMenuController::UpdateContinue() {
    SceneObject* button = ContinueButton.Get();
    if (!button) return;
    button->SetActive(SavesUiController::LoadHook && SavesController::GetLastSavePath().has_value());
}

void StartMenuController::Continue() {
    if (!SavesUiController::LoadHook) return;
    // The newest save is looked up again on the press, since the folder may have changed after the
    // button was shown; with no save left, UpdateContinue hides the button.
    std::optional<std::string> last = SavesController::GetLastSavePath();
    if (!last) {
        UpdateContinue();
        return;
    }
    ActionSoundPlay();
    Result<ContentNode> save = SavesController::ReadSave(*last);
    // A failed read returns before LoadHook is called. The error's details go to the log, and the
    // player gets only the localized line.
    if (!save) {
        Log::Error("the newest save cannot be continued: " + save.Error());
        UserLog(MainController::LocalString(CANNOT_CONTINUE_KEY));
        return;
    }
    Log::Info("the game continues from " + *last);
    SavesUiController::LoadHook(*save, *last);
}

void StartMenuController::OpenSaves() {
    SavesUiController* saves = Saves.Get();
    if (!saves) return;
    ActionSoundPlay();
    saves->Open();
}

void StartMenuController::OnDestroy() {
    // Resets the reference only if it still points here: another menu's Start may have replaced
    // it, and that menu must stay registered.
    if (instance.Get() == this) instance.Reset();
}

void StartMenuController::Close() { Object().SetActive(false); }

void StartMenuController::ActionSoundPlay() {
    AudioSource* sound = MenuSound.Get();
    if (!sound) sound = GetComponent<AudioSource>();
    // With no source, or one whose Clip is empty, the action goes on without a sound.
    if (sound && !sound->Clip.empty()) sound->Play();
}

void StartMenuController::OpenSettings() {
    SettingsPanelController* settings = Settings.Get();
    if (!settings) return;
    ActionSoundPlay();
    settings->Open();
}

void StartMenuController::QuitGame() { GetWorld().Quit(); }

void StartMenuController::UserLog(const std::string& log) {
    StartMenuController* menu = Instance();
    Text* line = menu ? menu->UserConsole.Get() : nullptr;
    // Without a menu or a message line the message is dropped.
    if (!line) return;
    line->Value = DateTime::Now().Format("HH:mm:ss") + " " + log;
}

void StartMenuController::DescribeFields(FieldTable<StartMenuController>& table) {
    table.Field("UserConsole", &StartMenuController::UserConsole)
        .Field("SettingsButton", &StartMenuController::SettingsButton)
        .Field("Settings", &StartMenuController::Settings)
        .Field("MenuSound", &StartMenuController::MenuSound)
        .Field("ContinueButton", &StartMenuController::ContinueButton)
        .Field("SavesButton", &StartMenuController::SavesButton)
        .Field("Saves", &StartMenuController::Saves)
        .Action("Continue", &StartMenuController::Continue)
        .Action("OpenSaves", &StartMenuController::OpenSaves)
        .Action("Close", &StartMenuController::Close)
        .Action("ActionSoundPlay", &StartMenuController::ActionSoundPlay)
        .Action("OpenSettings", &StartMenuController::OpenSettings)
        .Action("QuitGame", &StartMenuController::QuitGame);
}
