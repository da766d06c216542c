/*
 * Shows the result of a mission and carries out what the OK button does next. Init stores the
 * outcome in IsWin and picks title, hint and label from it. ExportHeroPanelControllerInit later
 * reads IsWin and takes one of three ways: on with the campaign, back to the newest save, or a
 * restart. Init chooses its hint from much the same conditions, so a change to one method usually
 * needs the matching change in the other.
 */
#include "screens/BaseOkPanelController.h"

#include "localization/UiTextLocalization.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "persistence/SavesController.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/ExportHeroPanelController.h"
#include "screens/MissionRestarter.h"
#include "screens/SavesUiController.h"

namespace {
// The text shows the key's translation through its hook; a hook that has not started yet takes
// the key from the text when it starts.
void ShowKey(::Text* text, const std::string& key) {
    if (!text) return;
    text->Value = key;
    if (auto* hook = text->GetComponent<UiTextLocalization>()) {
        hook->Init(key);
        hook->Reload();
    }
}
}  // namespace

void BaseOkPanelController::Init(const std::string& text, bool withActivate, bool isWin) {
    IsWin = isWin;
    const std::string& title = isWin ? WinTitle : FiascoTitle;
    // An empty key leaves the text already on the widget; the hint and the label follow the same
    // rule.
    if (!title.empty()) ShowKey(Title.Get(), title);
    // The campaign is looked up only for a win, so a loss always ends at the reload or replay
    // hint.
    const Campaign* campaign = isWin ? CampaignsController::RunningCampaign(GetWorld()) : nullptr;
    const int next = campaign ? campaign->IndexOfScene(GetWorld().ActiveSceneName()) + 1 : 0;
    // The campaign ends at its mission count or at its unlock limit, whichever comes first.
    // Winning index 2 of 3 missions gives next = 3, which is last; with a limit of 2, winning
    // index 1 already is.
    const bool last = campaign && (next >= campaign->MissionCount() || next >= campaign->MaxUnlockedLength);
    const bool reload = !isWin && SavesUiController::LoadHook && SavesController::GetLastSavePath();
    // On a loss with a save but no ReloadHint, campaign is null and the choice falls through to
    // ReplayHint.
    const std::string& hint = reload && !ReloadHint.empty()
                                  ? ReloadHint
                                  : (!campaign ? ReplayHint : (last ? CampaignEndHint : CampaignWinHint));
    if (!hint.empty()) ShowKey(Hint.Get(), hint);
    if (!text.empty()) {
        _shownKey = text;
        ShowKey(Text.Get(), text);
    }
    // Without activation the texts are prepared but the panel neither opens nor plays its sound.
    if (!withActivate) return;
    Object().SetActive(true);
    AudioSource* sound = OpenSound.Get();
    if (!sound) sound = GetComponent<AudioSource>();
    if (sound) sound->Play();
}

void BaseOkPanelController::ExportHeroPanelControllerInit() {
    Campaign* campaign = CampaignsController::RunningCampaign(GetWorld());
    if (IsWin && campaign) {
        ExportHeroPanelController* panel = ExportHeroPanel.Get();
        if (panel && !ExportHeroPanelController::HeroesStrongestFirst().empty()) {
            // This way out unlocks and loads nothing itself; the export panel takes over once this
            // one has closed.
            Close();
            panel->Init();
            return;
        }
        // Nobody to carry along: the next mission starts with its own hero.
        const std::string unlocked = campaign->UnlockNextMission();
        // An empty name only skips the log line; the campaign is still asked to load what comes
        // next.
        if (!unlocked.empty()) Log::Info("the mission \"" + unlocked + "\" is unlocked");
        CampaignsController::Instance->LoadSelectedCampaignNextMission();
        Close();
        return;
    }
    if (!IsWin && SavesUiController::LoadHook) {
        if (std::optional<std::string> last = SavesController::GetLastSavePath()) {
            // A save that cannot be read is not the end: the warning is logged and control falls
            // through to the restart below.
            Result<ContentNode> save = SavesController::ReadSave(*last);
            if (save) {
                Log::Info("after the loss the newest save " + *last + " is loaded");
                SavesUiController::LoadHook(*save, *last);
                Close();
                return;
            }
            Log::Warning("the newest save cannot be loaded after the loss: " + save.Error());
        }
    }
    // Reached by a win outside a campaign and by a loss with no usable save. Without a restarter
    // the panel just closes.
    if (MissionRestarter* restarter = MissionRestarter::Current()) {
        Log::Info(std::string("the mission starts again after its ") + (IsWin ? "win" : "loss"));
        restarter->RestartMission();
    }
    Close();
}

void BaseOkPanelController::Close() { Object().SetActive(false); }

// Asks about the whole hierarchy, so a panel that is active under a hidden parent does not count
// as shown.
bool BaseOkPanelController::IsShown() const { return Object().ActiveInHierarchy(); }

void BaseOkPanelController::DescribeFields(FieldTable<BaseOkPanelController>& table) {
    table.Field("Text", &BaseOkPanelController::Text)
        .Field("Title", &BaseOkPanelController::Title)
        .Field("WinTitle", &BaseOkPanelController::WinTitle)
        .Field("FiascoTitle", &BaseOkPanelController::FiascoTitle)
        .Field("OpenSound", &BaseOkPanelController::OpenSound)
        .Field("Hint", &BaseOkPanelController::Hint)
        .Field("ReplayHint", &BaseOkPanelController::ReplayHint)
        .Field("CampaignWinHint", &BaseOkPanelController::CampaignWinHint)
        .Field("CampaignEndHint", &BaseOkPanelController::CampaignEndHint)
        .Field("ReloadHint", &BaseOkPanelController::ReloadHint)
        .Field("IsWin", &BaseOkPanelController::IsWin)
        .Field("ExportHeroPanel", &BaseOkPanelController::ExportHeroPanel)
        .Action("ExportHeroPanelControllerInit", &BaseOkPanelController::ExportHeroPanelControllerInit)
        .Action("Close", &BaseOkPanelController::Close);
}
