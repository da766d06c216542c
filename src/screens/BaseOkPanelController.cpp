#include "screens/BaseOkPanelController.h"

#include "localization/UiTextLocalization.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/MissionRestarter.h"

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
    if (!title.empty()) ShowKey(Title.Get(), title);
    const Campaign* campaign = isWin ? CampaignsController::RunningCampaign(GetWorld()) : nullptr;
    const int next = campaign ? campaign->IndexOfScene(GetWorld().ActiveSceneName()) + 1 : 0;
    const bool last = campaign && (next >= campaign->MissionCount() || next >= campaign->MaxUnlockedLength);
    const std::string& hint = !campaign ? ReplayHint : (last ? CampaignEndHint : CampaignWinHint);
    if (!hint.empty()) ShowKey(Hint.Get(), hint);
    if (!text.empty()) {
        _shownKey = text;
        ShowKey(Text.Get(), text);
    }
    if (!withActivate) return;
    Object().SetActive(true);
    AudioSource* sound = OpenSound.Get();
    if (!sound) sound = GetComponent<AudioSource>();
    if (sound) sound->Play();
}

void BaseOkPanelController::ExportHeroPanelControllerInit() {
    // A won campaign mission unlocks the next one and leads on to it (the start scene after the
    // last); the hero is not carried along yet, so the next mission starts with its own.
    Campaign* campaign = CampaignsController::RunningCampaign(GetWorld());
    if (IsWin && campaign) {
        const std::string unlocked = campaign->UnlockNextMission();
        if (!unlocked.empty()) Log::Info("the mission \"" + unlocked + "\" is unlocked");
        CampaignsController::Instance->LoadSelectedCampaignNextMission();
        Close();
        return;
    }
    if (MissionRestarter* restarter = MissionRestarter::Current()) {
        Log::Info(std::string("the mission starts again after its ") + (IsWin ? "win" : "loss"));
        restarter->RestartMission();
    }
    Close();
}

void BaseOkPanelController::Close() { Object().SetActive(false); }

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
        .Field("IsWin", &BaseOkPanelController::IsWin)
        .Action("ExportHeroPanelControllerInit", &BaseOkPanelController::ExportHeroPanelControllerInit)
        .Action("Close", &BaseOkPanelController::Close);
}
