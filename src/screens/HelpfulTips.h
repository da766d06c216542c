#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <vector>

class Text;
class Tip;

// The helpful tips of the map screen: pages (Tip objects of the panel's tree) shown one at a time on
// the panel, which is this component's object. Reaching the last page once marks the tips as worked
// through (NeedsEnd), kept in the settings store as NEEDS_END_SETTING across program runs; from then
// on they no longer open by themselves. While the panel shows, Right, Space and Enter turn to the
// next page, Left to the previous one and Escape closes it.
class HelpfulTips : public Component {
public:
    static constexpr const char* TYPE_NAME = "HelpfulTips";
    static constexpr const char* NEEDS_END_SETTING = "HelpfulTipsNeedsEnd";  // "True" or "False"

    int CurrentIndex = -1;  // the page on display; -1 until the first page is shown
    bool NeedsEnd = false;  // the player has reached the last page once
    Ref<Text> PageNumber;   // shows "{page} / {pages}"; none shows nothing

    // The tips of the running game's map screen (MainController::HelpfulTips), or none.
    static HelpfulTips* Current();
    // The stored flag: true once the tips have been worked through in any run.
    static bool StoredNeedsEnd();

    // The pages, inactive ones included, in scene order; collected on first use (CurrentIndex then
    // -1) and again when none of them is left.
    const std::vector<Ref<Tip>>& Tips();
    // Stops the help button's pulse; with pages, shows the panel and turns to the next page (the
    // first one the first time).
    void Activate();
    // Opens the tips once a day until they have been worked through: a second call for the same
    // day, or any call once NeedsEnd is set, does nothing.
    void ActivateForTraining(int day);
    // Hides the page on display and shows the next one, from the last back to the first.
    void NextTip();
    // Hides the page on display and shows the previous one, from the first on to the last.
    void PreviousTip();
    // Hides the panel; the page on display stays for the next opening.
    void Close();
    bool IsShown() const;

    void Tick(float dt) override;
    static void DescribeFields(FieldTable<HelpfulTips>& table);

private:
    // Reads NeedsEnd from the settings store once (a flag set before stays set).
    void ReadSetting();
    // Shows the page at CurrentIndex after the one on display was hidden; reaching the last page
    // sets NeedsEnd and stores it.
    void ShowPage(int index);
    void ShowPageNumber();

    std::vector<Ref<Tip>> _tips;
    int _lastUsedDay = -1;  // the day of the last ActivateForTraining
    bool _settingRead = false;
};
