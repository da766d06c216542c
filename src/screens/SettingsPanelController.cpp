/*
 * Each button method changes a value in the class that owns it (AudioManager, BattleSpeed,
 * UiScaleSetting, WindowSetting or the running game) and then calls Refresh, which reads the
 * values back into the texts. The component keeps no copy of a setting, so the texts show what the
 * owner holds after the change, not what was asked for. Tick repeats Refresh on each frame while a
 * page shows, and turns Escape into closing one page at a time.
 */
#include "screens/SettingsPanelController.h"

#include "battle/presentation/BattleSpeed.h"
#include "localization/AudioManager.h"
#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/UiScaleSetting.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "platform/WindowSetting.h"
#include "platform/World.h"
#include "turns/MainController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
// The manager is initialized here on first use, before its flags and volumes are read or changed.
// The result is null when there is no instance, so each caller checks it.
AudioManager* Audio() {
    AudioManager* audio = Singleton<AudioManager>::Instance();
    if (audio && !audio->Initialized) audio->InitializeManager();
    return audio;
}

void Show(const Ref<::Text>& text, const std::string& value) {
    if (::Text* shown = text.Get()) shown->Value = value;
}

// The word is looked up on each call, so it follows the language selected at that moment.
std::string OnOff(bool on) { return LanguagesController::LocalText(on ? "On" : "Off"); }
std::string Percent(int percent) { return std::to_string(percent) + " %"; }

// Asks for the state in the hierarchy, so an object that is switched on under an inactive parent
// does not count as shown.
bool Shown(const Ref<SceneObject>& object) { return object && object->ActiveInHierarchy(); }
}  // namespace

void SettingsPanelController::Open() {
    if (SceneObject* panel = Panel.Get()) panel->SetActive(true);
    // Opening starts at the settings themselves, even if the keys page was left active.
    CloseKeys();
    // Fills the texts at once, since Tick does not refresh them while both pages are hidden.
    Refresh();
}

void SettingsPanelController::Close() {
    // The keys page is switched off on its own: left active outside Panel, it would still make
    // IsShown true and keep Tick refreshing.
    CloseKeys();
    if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
}

void SettingsPanelController::OpenKeys() {
    if (SceneObject* keys = KeysPage.Get()) keys->SetActive(true);
}

void SettingsPanelController::CloseKeys() {
    if (SceneObject* keys = KeysPage.Get()) keys->SetActive(false);
}

bool SettingsPanelController::IsShown() const { return Shown(Panel) || Shown(KeysPage); }

void SettingsPanelController::ToggleMusic() {
    if (AudioManager* audio = Audio()) audio->SetMusicOn(!audio->IsMusicOn);
    Refresh();
}

// The direction multiplies VOLUME_STEP, so -1 lowers the volume by one step and 1 raises it. The
// sum goes to the setter as it is, and Refresh then shows the volume the manager holds.
void SettingsPanelController::StepVolume(bool music, int direction) {
    if (AudioManager* audio = Audio()) {
        const int step = direction * AudioManager::VOLUME_STEP;
        if (music)
            audio->SetMusicVolume(audio->MusicVolume + step);
        else
            audio->SetSoundsVolume(audio->SoundsVolume + step);
    }
    Refresh();
}

void SettingsPanelController::MusicVolumeDown() { StepVolume(true, -1); }
void SettingsPanelController::MusicVolumeUp() { StepVolume(true, 1); }

void SettingsPanelController::ToggleSounds() {
    if (AudioManager* audio = Audio()) audio->SetSoundsOn(!audio->IsSoundsOn);
    Refresh();
}

void SettingsPanelController::SoundsVolumeDown() { StepVolume(false, -1); }
void SettingsPanelController::SoundsVolumeUp() { StepVolume(false, 1); }

bool SettingsPanelController::GridShown() {
    if (MainController* game = MainController::CurrentMainController.Get()) return game->NeedsGrid;
    // A key that was never stored reads as "false", so the grid is off until it is switched on.
    std::string text = Settings::GetString(AudioManager::GRID_KEY, "false");
    // The case is dropped before the comparison because ToggleGrid stores "True" and "False". The
    // lambda takes an unsigned char since tolower is undefined for the negative values a plain
    // char can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

void SettingsPanelController::ToggleGrid() {
    // The new value comes from GridShown, so both branches below invert the flag the player sees,
    // whichever place it came from.
    const bool grid = !GridShown();
    if (MainController* game = MainController::CurrentMainController.Get()) {
        game->NeedsGrid = grid;
        // The game's flag is set before this call, so the new value is the one that gets stored.
        if (AudioManager* audio = Audio()) audio->SaveOthers();
    } else {
        // Without a running game this stored text is the flag itself; GridShown reads it back from
        // the same key.
        Settings::SetString(AudioManager::GRID_KEY, grid ? "True" : "False");
    }
    Refresh();
}

void SettingsPanelController::CycleBattleSpeed() {
    BattleSpeed::Cycle();
    Refresh();
}

void SettingsPanelController::UiScaleDown() {
    UiScaleSetting::Step(-1);
    Refresh();
}

void SettingsPanelController::UiScaleUp() {
    UiScaleSetting::Step(1);
    Refresh();
}

void SettingsPanelController::ToggleFullscreen() {
    WindowSetting::ToggleFullscreen();
    Refresh();
}

void SettingsPanelController::StepWindowSize(int direction) {
    WindowSetting::StepWindowSize(direction, GetWorld().ScreenSize());
    Refresh();
}

void SettingsPanelController::WindowSizeDown() { StepWindowSize(-1); }
void SettingsPanelController::WindowSizeUp() { StepWindowSize(1); }

void SettingsPanelController::Refresh() {
    AudioManager* audio = Audio();
    Show(MusicState, OnOff(audio && audio->IsMusicOn));
    // Without an AudioManager the volumes show DEFAULT_VOLUME, while the music and sound states
    // show as off.
    Show(MusicVolumeText, Percent(audio ? audio->MusicVolume : AudioManager::DEFAULT_VOLUME));
    Show(SoundsState, OnOff(audio && audio->IsSoundsOn));
    Show(SoundsVolumeText, Percent(audio ? audio->SoundsVolume : AudioManager::DEFAULT_VOLUME));
    Show(GridState, OnOff(GridShown()));
    Show(BattleSpeedText, std::to_string(BattleSpeed::Stored()) + "x");
    // The scale is a factor, shown as a percentage. Rounding guards against float error: a product
    // of 109.99 gives 110, where a plain cast would cut it to 109.
    Show(UiScaleText, Percent(static_cast<int>(std::lround(UiScaleSetting::Value() * 100.0f))));
    Show(FullscreenState, OnOff(WindowSetting::Fullscreen()));
    // When WindowSize gives no value, the current screen size is shown instead.
    Show(WindowSizeText, WindowSetting::SizeText(WindowSetting::WindowSize().value_or(GetWorld().ScreenSize())));
}

void SettingsPanelController::Tick(float /*dt*/) {
    if (!IsShown()) return;
    // Texts placed here follow a language switch on the next frame.
    Refresh();
    if (!GetWorld().Input().KeyPressed("Escape") || !WidgetSystem::TakesKeys(GetWorld(), Object())) return;
    // The else keeps one press to one page; without it the same press would close the keys page
    // and the settings together.
    if (Shown(KeysPage))
        CloseKeys();
    else
        Close();
}

void SettingsPanelController::DescribeFields(FieldTable<SettingsPanelController>& table) {
    // The strings are separate from the C++ names, so renaming a member does not change them. The
    // actions take no arguments; the Down and Up methods supply the direction to StepVolume and
    // StepWindowSize.
    table.Field("Panel", &SettingsPanelController::Panel)
        .Field("KeysPage", &SettingsPanelController::KeysPage)
        .Field("MusicState", &SettingsPanelController::MusicState)
        .Field("MusicVolumeText", &SettingsPanelController::MusicVolumeText)
        .Field("SoundsState", &SettingsPanelController::SoundsState)
        .Field("SoundsVolumeText", &SettingsPanelController::SoundsVolumeText)
        .Field("GridState", &SettingsPanelController::GridState)
        .Field("BattleSpeedText", &SettingsPanelController::BattleSpeedText)
        .Field("UiScaleText", &SettingsPanelController::UiScaleText)
        .Field("FullscreenState", &SettingsPanelController::FullscreenState)
        .Field("WindowSizeText", &SettingsPanelController::WindowSizeText)
        .Action("Open", &SettingsPanelController::Open)
        .Action("Close", &SettingsPanelController::Close)
        .Action("OpenKeys", &SettingsPanelController::OpenKeys)
        .Action("CloseKeys", &SettingsPanelController::CloseKeys)
        .Action("ToggleMusic", &SettingsPanelController::ToggleMusic)
        .Action("MusicVolumeDown", &SettingsPanelController::MusicVolumeDown)
        .Action("MusicVolumeUp", &SettingsPanelController::MusicVolumeUp)
        .Action("ToggleSounds", &SettingsPanelController::ToggleSounds)
        .Action("SoundsVolumeDown", &SettingsPanelController::SoundsVolumeDown)
        .Action("SoundsVolumeUp", &SettingsPanelController::SoundsVolumeUp)
        .Action("ToggleGrid", &SettingsPanelController::ToggleGrid)
        .Action("CycleBattleSpeed", &SettingsPanelController::CycleBattleSpeed)
        .Action("UiScaleDown", &SettingsPanelController::UiScaleDown)
        .Action("UiScaleUp", &SettingsPanelController::UiScaleUp)
        .Action("ToggleFullscreen", &SettingsPanelController::ToggleFullscreen)
        .Action("WindowSizeDown", &SettingsPanelController::WindowSizeDown)
        .Action("WindowSizeUp", &SettingsPanelController::WindowSizeUp);
}
