#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class AudioSource;
class ExportHeroPanelController;
class Text;

// A panel with a title, a text and an OK button; the map screen's mission result panel. The panel
// is this component's object. Texts are lookup keys, shown through the UiTextLocalization on their
// Text when it has one.
class BaseOkPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "BaseOkPanelController";

    Ref<::Text> Text;             // the label
    Ref<::Text> Title;            // shows WinTitle or FiascoTitle; may be absent
    std::string WinTitle;         // key of the title of a won outcome
    std::string FiascoTitle;      // key of the title of a lost one
    Ref<AudioSource> OpenSound;   // the sound source on the panel when left empty
    Ref<::Text> Hint;             // what the OK button does; may be absent
    std::string ReplayHint;       // key of the hint when OK plays the mission again
    std::string CampaignWinHint;  // key of the hint when OK goes on to the campaign's next mission
    std::string CampaignEndHint;  // key of the hint when OK ends the campaign (its last mission won)
    std::string ReloadHint;       // key of the hint when OK goes back to the newest save after a loss
    bool IsWin = true;
    Ref<::ExportHeroPanelController> ExportHeroPanel;  // where a won campaign mission's hero is chosen; may be absent

    // IsWin = isWin; the title and the hint follow it; the label shows the key `text` when one is
    // given; the panel opens (with its sound) when withActivate is true.
    void Init(const std::string& text, bool withActivate, bool isWin);
    // The OK button. A won mission of the running campaign opens the export panel, where the hero
    // for the next mission is chosen (without the panel, or without a hero to choose, the next
    // mission is unlocked and loaded at once; the start scene after the last one). A lost mission
    // goes back to the newest save when there is one (through SavesUiController::LoadHook);
    // otherwise it, and a mission played outside any campaign, is played again from its first day
    // (through the installed MissionRestarter). Then the panel hides itself.
    void ExportHeroPanelControllerInit();
    void Close();

    bool IsShown() const;
    // The key the label shows, empty before any.
    const std::string& ShownKey() const { return _shownKey; }

    static void DescribeFields(FieldTable<BaseOkPanelController>& table);

private:
    std::string _shownKey;
};
