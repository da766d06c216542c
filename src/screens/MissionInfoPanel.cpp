/*
 * Turns a localization key into an open task panel: the key goes into the text widget, the object
 * is activated and the sound plays. Both forms of Activate meet in the one that takes a key, which
 * returns before changing anything when there is no text to show. The key is kept rather than the
 * translated text, so that MissionScreen can read it through ShownKey and later hand it back to
 * Activate.
 */
#include "screens/MissionInfoPanel.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "localization/UiTextLocalization.h"
#include "missions/BaseAction.h"
#include "missions/MissionController.h"
#include "platform/AudioSource.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "platform/World.h"

namespace {
// Without a LanguagesController the key stands in for its own text, so Activate then refuses only
// an empty key.
std::string LocalString(const std::string& key) {
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    return languages ? languages->GetLocalString(key) : key;
}
}  // namespace

void MissionInfoPanel::Activate() { Activate(std::string()); }

void MissionInfoPanel::Activate(const std::string& text) {
    std::string key = text;
    if (key.empty()) {
        MissionController* mission = MissionController::Current();
        BaseAction* action = mission ? mission->GetCurrentSequentialAction() : nullptr;
        if (!action) return;
        key = action->TaskMessage;
    }
    // Tested before _shownKey, the text or the object is touched, so a refused call leaves an open
    // panel open with its old task.
    if (key.empty() || LocalString(key).empty()) return;
    _shownKey = key;
    if (::Text* shown = TaskText.Get()) {
        // A hook that has not started yet takes the key from the text when it starts.
        shown->Value = key;
        if (auto* hook = shown->GetComponent<UiTextLocalization>()) {
            hook->Init(key);
            hook->Reload();
        }
    }
    Object().SetActive(true);
    ActionSoundPlay();
}

void MissionInfoPanel::Close() { Object().SetActive(false); }

bool MissionInfoPanel::IsShown() const { return Object().ActiveInHierarchy(); }

void MissionInfoPanel::ActionSoundPlay() {
    // The assigned source wins over one on the panel's own object; with neither, the panel opens
    // silently.
    AudioSource* sound = OpenSound.Get();
    if (!sound) sound = GetComponent<AudioSource>();
    if (sound) sound->Play();
}

void MissionInfoPanel::Tick(float /*dt*/) {
    // A panel shown over the task (the tips, a dialog) takes Escape for itself.
    if (GetWorld().Input().KeyPressed("Escape") && WidgetSystem::TakesKeys(GetWorld(), Object())) Close();
}

void MissionInfoPanel::DescribeFields(FieldTable<MissionInfoPanel>& table) {
    // The cast picks the overload without a parameter; the bare name would be ambiguous.
    table.Field("TaskText", &MissionInfoPanel::TaskText)
        .Field("OpenSound", &MissionInfoPanel::OpenSound)
        .Action("Activate", static_cast<void (MissionInfoPanel::*)()>(&MissionInfoPanel::Activate))
        .Action("Close", &MissionInfoPanel::Close)
        .Action("ActionSoundPlay", &MissionInfoPanel::ActionSoundPlay);
}
