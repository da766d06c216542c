/*
 * Holds the list of campaigns across scene loads and switches the start scene's panels. Start
 * makes the newest list the shared Instance, through which RunningCampaign finds the campaign of
 * the active scene. The selection is kept twice, as a reference and as an index: the reference
 * wins, and the index restores it when it is empty. Choosing a campaign stores both and passes on
 * to the mission panel's view.
 */
#include "missions/CampaignsController.h"

#include "missions/Campaign.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>

Ref<CampaignsController> CampaignsController::Instance;

namespace {
// Panels may be unset or already destroyed; such a panel is skipped.
void SetShown(const Ref<SceneObject>& panel, bool shown) {
    if (SceneObject* object = panel.Get()) object->SetActive(shown);
}
}  // namespace

void CampaignsController::Start() {
    // Just the index is carried over, not the reference: GetSelectedCampaign then resolves it
    // against this list's own Campaigns.
    if (CampaignsController* earlier = Instance.Get(); earlier && earlier != this) {
        // The start scene came again: its list takes over, on the campaign chosen before.
        if (SelectedCampaignIndex < 0) SelectedCampaignIndex = earlier->SelectedCampaignIndex;
        GetWorld().Destroy(&earlier->Object());
    }
    // The earlier list's OnDestroy compares Instance with itself, so it cannot clear this new
    // value if it runs later.
    Instance = this;
    if (Object().Parent() == nullptr) GetWorld().DontDestroyOnLoad(&Object());
}

void CampaignsController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

int CampaignsController::GetCampaignIndex(const ::Campaign* campaign) const {
    // A null campaign gives -1 even when the list has an empty entry, which would otherwise
    // compare equal to it.
    for (std::size_t i = 0; i < Campaigns.size(); ++i)
        if (campaign && Campaigns[i].Get() == campaign) return static_cast<int>(i);
    return -1;
}

::Campaign* CampaignsController::GetSelectedCampaign() {
    if (::Campaign* selected = SelectedCampaign.Get()) return selected;
    // With three campaigns just 0 to 2 designate one; the initial -1 means nothing has been
    // chosen.
    if (SelectedCampaignIndex < 0 || SelectedCampaignIndex >= static_cast<int>(Campaigns.size())) return nullptr;
    SelectedCampaign = Campaigns[SelectedCampaignIndex].Get();
    return SelectedCampaign.Get();
}

::Campaign* CampaignsController::RunningCampaign(World& world) {
    CampaignsController* list = Instance.Get();
    ::Campaign* campaign = list ? list->GetSelectedCampaign() : nullptr;
    // A selection alone is not enough, because a mission can be opened outside the campaign while
    // one is still selected.
    if (!campaign || campaign->IndexOfScene(world.ActiveSceneName()) < 0) return nullptr;
    return campaign;
}

void CampaignsController::SelectCampaign(::Campaign* campaign) {
    SelectedCampaign = campaign;
    // The index is kept in step so that a later list can take the choice over; a campaign missing
    // from Campaigns stores -1.
    if (campaign) SelectedCampaignIndex = GetCampaignIndex(campaign);
    SetShown(CampaignPanel, false);
    if (MissionsPanelView* view = FindMissionsPanelView()) {
        // The buttons are filled in before the view is asked to show the panel, and the selection
        // above must be stored before either.
        view->Init();
        view->WaitAndActivete();
    }
}

MissionsPanelView* CampaignsController::FindMissionsPanelView() const {
    SceneObject* panel = MissionsPanel.Get();
    if (!panel) return nullptr;
    // MissionsPanelView is not a Component, so each component is tested at run time for also
    // implementing it; the first match is used.
    for (const auto& component : panel->Components())
        if (auto* view = dynamic_cast<MissionsPanelView*>(component.get())) return view;
    return nullptr;
}

void CampaignsController::LoadSelectedCampaignNextMission() {
    // Moves the campaign's MissionScenesIndex on as well, so a second call would go one mission
    // further.
    if (::Campaign* campaign = GetSelectedCampaign()) campaign->LoadNextScene();
}

void CampaignsController::CloseCampaignPanel() {
    SetShown(CampaignPanel, false);
    SetShown(StartMenuPanel, true);
}

void CampaignsController::CloseMissionsPanel() {
    SetShown(MissionsPanel, false);
    SetShown(StartMenuPanel, true);
}

void CampaignsController::ActivateCampaignPanel() {
    SetShown(CampaignPanel, true);
    SetShown(StartMenuPanel, false);
}

// StartMenuPanel is left as it is; ActivateCampaignPanel has hidden it when the player comes from
// the campaign panel.
void CampaignsController::ActivateMissionsPanel() {
    SetShown(CampaignPanel, false);
    SetShown(MissionsPanel, true);
}

void CampaignsController::DescribeFields(FieldTable<CampaignsController>& table) {
    table.Field("LoadingPanel", &CampaignsController::LoadingPanel)
        .Field("Campaigns", &CampaignsController::Campaigns)
        .Field("SelectedCampaignIndex", &CampaignsController::SelectedCampaignIndex, {-1, 1000})
        .Field("SelectedCampaign", &CampaignsController::SelectedCampaign)
        .Field("CampaignPanel", &CampaignsController::CampaignPanel)
        .Field("MissionsPanel", &CampaignsController::MissionsPanel)
        .Field("StartMenuPanel", &CampaignsController::StartMenuPanel)
        .Action("CloseCampaignPanel", &CampaignsController::CloseCampaignPanel)
        .Action("CloseMissionsPanel", &CampaignsController::CloseMissionsPanel)
        .Action("ActivateCampaignPanel", &CampaignsController::ActivateCampaignPanel)
        .Action("ActivateMissionsPanel", &CampaignsController::ActivateMissionsPanel);
}
