/*
 * Turns through tip pages on one panel and records in the settings store that the last page has
 * been reached. Opening, the two turning methods and the keys all end in ShowPage, which hides the
 * old page, moves CurrentIndex and shows the new one. ShowPage indexes _tips directly, so the
 * pages must be collected first; NextTip and PreviousTip do this by calling Tips(). NeedsEnd is
 * read from the store lazily, and it holds back the daily opening but not Activate itself.
 */
#include "screens/HelpfulTips.h"

#include "localization/AudioManager.h"
#include "localization/Singleton.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "platform/World.h"
#include "screens/ButtonMeasure.h"
#include "screens/Tip.h"
#include "turns/MainController.h"

#include <algorithm>
#include <cctype>
#include <string>

HelpfulTips* HelpfulTips::Current() {
    MainController* main = MainController::CurrentMainController.Get();
    SceneObject* panel = main ? main->HelpfulTips.Get() : nullptr;
    return panel ? panel->GetComponent<HelpfulTips>() : nullptr;
}

// The value is lower-cased before the comparison, so the "True" that ShowPage writes counts as
// set.
bool HelpfulTips::StoredNeedsEnd() {
    std::string value = Settings::GetString(NEEDS_END_SETTING, "false");
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value == "true";
}

void HelpfulTips::ReadSetting() {
    if (_settingRead) return;
    _settingRead = true;
    // The store can raise the flag but not lower it: a NeedsEnd already set on the component
    // survives a stored "False".
    NeedsEnd = NeedsEnd || StoredNeedsEnd();
}

// An empty list also counts as having no live page, so a panel without pages is searched again at
// each call.
const std::vector<Ref<Tip>>& HelpfulTips::Tips() {
    bool anyLeft = std::any_of(_tips.begin(), _tips.end(), [](const Ref<Tip>& tip) { return bool(tip); });
    if (!anyLeft) {
        _tips.clear();
        // One page shows at a time: none until the first is turned to.
        for (Tip* tip : Object().GetComponentsInChildren<Tip>(true)) {
            _tips.emplace_back(tip);
            // A Tip sitting on the panel's own object is left active, since switching it off would
            // hide the whole panel.
            if (&tip->Object() != &Object()) tip->Object().SetActive(false);
        }
        CurrentIndex = -1;
    }
    return _tips;
}

bool HelpfulTips::IsShown() const { return Object().ActiveInHierarchy(); }

void HelpfulTips::Activate() {
    ReadSetting();
    MainController* main = MainController::CurrentMainController.Get();
    // The pulse ends before the page check, so the button calms down even when there is nothing to
    // show.
    if (SceneObject* help = main ? main->BtnHelp.Get() : nullptr)
        if (auto* pulse = help->GetComponent<ButtonMeasure>()) pulse->EndMeasure();
    if (Tips().empty()) return;
    Object().SetActive(true);
    // Each opening moves on by one page: closed at index 2 of 5, the panel reopens at index 3.
    NextTip();
}

void HelpfulTips::ActivateForTraining(int day) {
    ReadSetting();
    if (day == _lastUsedDay) return;
    // The day is used up even when NeedsEnd then keeps the panel shut.
    _lastUsedDay = day;
    if (!NeedsEnd) Activate();
}

namespace {
// The page on display, or -1 for none (an index the content set past the pages counts as none).
int PageOnDisplay(int index, int count) { return index >= 0 && index < count ? index : -1; }
}  // namespace

void HelpfulTips::NextTip() {
    const int count = static_cast<int>(Tips().size());
    if (count == 0) return;
    const int current = PageOnDisplay(CurrentIndex, count);
    // With 5 pages, index 1 leads to 2 and index 4 back to 0; with none on display, -1 leads to 0.
    ShowPage(current + 1 >= count ? 0 : current + 1);
}

void HelpfulTips::PreviousTip() {
    const int count = static_cast<int>(Tips().size());
    if (count == 0) return;
    const int current = PageOnDisplay(CurrentIndex, count);
    // With 5 pages, index 3 leads to 2 and index 0 to 4; with none on display, -1 gives -2 and so
    // also the last page, 4.
    ShowPage(current - 1 < 0 ? count - 1 : current - 1);
}

void HelpfulTips::ShowPage(int index) {
    ReadSetting();
    const int count = static_cast<int>(_tips.size());
    // Hiding comes before showing because a single page is both the old and the new one; the other
    // way round it would end up hidden.
    if (const int current = PageOnDisplay(CurrentIndex, count); current >= 0)
        if (Tip* shown = _tips[current].Get()) shown->Object().SetActive(false);
    CurrentIndex = index;
    // Stepping back from the first page to the last counts as reaching it too, and a single page
    // counts at once. The NeedsEnd test keeps the flag from being stored again at later visits.
    if (CurrentIndex == count - 1 && !NeedsEnd) {
        NeedsEnd = true;
        // Also a tips panel the running game does not know of keeps its flag.
        Settings::SetString(NEEDS_END_SETTING, "True");
        if (AudioManager* audio = Singleton<AudioManager>::Instance()) audio->SaveOthers();
    }
    if (Tip* page = _tips[CurrentIndex].Get()) page->Object().SetActive(true);
    ShowPageNumber();
}

void HelpfulTips::ShowPageNumber() {
    Text* text = PageNumber.Get();
    if (!text) return;
    text->Value = std::to_string(CurrentIndex + 1) + " / " + std::to_string(_tips.size());
}

void HelpfulTips::Close() { Object().SetActive(false); }

void HelpfulTips::Tick(float /*dt*/) {
    const InputState& input = GetWorld().Input();
    if (!WidgetSystem::TakesKeys(GetWorld(), Object())) return;
    if (input.KeyPressed("Escape")) {
        Close();
    } else if (input.KeyPressed("Right") || input.KeyPressed("Space") || input.KeyPressed("Return") ||
               input.KeyPressed("Keypad Enter")) {
        NextTip();
    } else if (input.KeyPressed("Left")) {
        PreviousTip();
    }
}

void HelpfulTips::DescribeFields(FieldTable<HelpfulTips>& table) {
    table.Field("CurrentIndex", &HelpfulTips::CurrentIndex, {-1, 1e4})
        .Field("NeedsEnd", &HelpfulTips::NeedsEnd)
        .Field("PageNumber", &HelpfulTips::PageNumber)
        .Action("Activate", &HelpfulTips::Activate)
        .Action("NextTip", &HelpfulTips::NextTip)
        .Action("PreviousTip", &HelpfulTips::PreviousTip)
        .Action("Close", &HelpfulTips::Close);
}
