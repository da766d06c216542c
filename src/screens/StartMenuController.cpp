#include "screens/StartMenuController.h"

#include "platform/AudioSource.h"
#include "platform/DateTime.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/SettingsPanelController.h"

namespace {
Ref<StartMenuController> instance;
}  // namespace

StartMenuController* StartMenuController::Instance() {
    if (!instance)
        if (World* world = World::Current()) instance = world->FindFirst<StartMenuController>(true);
    return instance.Get();
}

void StartMenuController::Start() {
    instance = this;
    if (SceneObject* settings = SettingsButton.Get()) settings->SetActive(Settings.Get() != nullptr);
}

void StartMenuController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void StartMenuController::Close() { Object().SetActive(false); }

void StartMenuController::ActionSoundPlay() {
    AudioSource* sound = MenuSound.Get();
    if (!sound) sound = GetComponent<AudioSource>();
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
    if (!line) return;
    line->Value = DateTime::Now().Format("HH:mm:ss") + " " + log;
}

void StartMenuController::DescribeFields(FieldTable<StartMenuController>& table) {
    table.Field("UserConsole", &StartMenuController::UserConsole)
        .Field("SettingsButton", &StartMenuController::SettingsButton)
        .Field("Settings", &StartMenuController::Settings)
        .Field("MenuSound", &StartMenuController::MenuSound)
        .Action("Close", &StartMenuController::Close)
        .Action("ActionSoundPlay", &StartMenuController::ActionSoundPlay)
        .Action("OpenSettings", &StartMenuController::OpenSettings)
        .Action("QuitGame", &StartMenuController::QuitGame);
}
