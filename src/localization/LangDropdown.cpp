/*
 * Builds the language options and carries a choice through to the settings and the screen texts.
 * Init fills _names and _options in step, so one index serves both, then hands the stored language
 * to IndexChanged, the same path a button click takes. IndexChanged marks the option, changes
 * SelectedLanguage, saves through AudioManager and refreshes the texts when needed.
 */
#include "localization/LangDropdown.h"

#include "localization/AudioManager.h"
#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"

void LangDropdown::Start() { Init(); }

void LangDropdown::Init() {
    // Filled names mean the options were built. The return below for an absent manager leaves
    // _names empty, so a later Init can still build them.
    if (!_names.empty()) return;
    AudioManager* audio = Singleton<AudioManager>::Instance();
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    if (!audio || !languages) return;
    if (!audio->Initialized) audio->InitializeManager();
    const auto& names = LanguagesController::LanguagesNames();
    const float count = static_cast<float>(names.size());
    for (const auto& [language, name] : names) {
        const int index = static_cast<int>(_names.size());
        _names.push_back(name);
        Button* button = nullptr;
        if (OptionPrefab.IsSet()) {
            auto made = GetWorld().Instantiate(OptionPrefab.Path, &Object());
            if (made) {
                (*made)->Name = name;
                button = (*made)->GetComponent<Button>();
                if (Text* label = (*made)->GetComponentInChildren<Text>(true)) label->Value = name;
            } else {
                Log::Warning("LangDropdown: " + made.Error());
            }
        }
        if (button) {
            // Each option takes an equal share of the width: with two names, option 0 spans 0 to
            // 0.5 and option 1 spans 0.5 to 1.
            button->AnchorMin = {static_cast<float>(index) / count, 0.0f};
            button->AnchorMax = {static_cast<float>(index + 1) / count, 1.0f};
            button->OnClick = [this, index] { IndexChanged(index); };
        }
        // Added even when there is no button, so that _options and _names keep the same indices.
        _options.emplace_back(button);
    }
    const std::string stored = LanguagesController::GetLanguageName(languages->SelectedLanguage);
    for (int index = 0; index < static_cast<int>(_names.size()); ++index)
        if (_names[index] == stored) _selected = index;
    if (_selected >= 0) IndexChanged(_selected);
}

void LangDropdown::IndexChanged(int index) {
    if (index < 0 || index >= static_cast<int>(_names.size())) return;
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    AudioManager* audio = Singleton<AudioManager>::Instance();
    if (!languages || !audio) return;
    _selected = index;
    ShowSelection();
    // Both values are taken before the assignment and the save, because the check at the end
    // compares against the state before the choice. Without a dictionary at this point the texts
    // are refreshed even if the language stays the same.
    const LanguagesController::Languages before = languages->SelectedLanguage;
    const bool loaded = languages->LanguagesDictionary.has_value();
    languages->SelectedLanguage = LanguagesController::GetLanguageByName(_names[index]);
    audio->SaveSettings();
    // The live switch: every localised text on the screens changes now, not seconds later.
    if (!loaded || before != languages->SelectedLanguage) LanguagesController::ReloadAll();
}

std::vector<std::string> LangDropdown::OptionNames() const { return _names; }

Button* LangDropdown::Option(int index) const {
    return index >= 0 && index < static_cast<int>(_options.size()) ? _options[index].Get() : nullptr;
}

void LangDropdown::ShowSelection() {
    for (int index = 0; index < static_cast<int>(_options.size()); ++index)
        if (Button* button = _options[index].Get()) button->Color = index == _selected ? SelectedColor : OptionColor;
}

void LangDropdown::DescribeFields(FieldTable<LangDropdown>& table) {
    table.Field("OptionPrefab", &LangDropdown::OptionPrefab)
        .Field("SelectedColor", &LangDropdown::SelectedColor, field_ranges::COLOUR)
        .Field("OptionColor", &LangDropdown::OptionColor, field_ranges::COLOUR)
        .Action("Init", &LangDropdown::Init);
}
