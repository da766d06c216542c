/*
 * Fills a container with campaign buttons once, when the panel starts, and keeps the panel
 * reachable through Instance until it is destroyed. Without a campaign list or a container no
 * button is made, yet the panel has already become Instance by then.
 */
#include "screens/CampaignsControllerPanelController.h"

#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/BtnCampaignController.h"
#include "screens/ButtonColumn.h"
#include "screens/MissionsPanelController.h"

Ref<CampaignsControllerPanelController> CampaignsControllerPanelController::Instance;

void CampaignsControllerPanelController::Start() {
    Instance = this;
    CampaignsController* list = CampaignsController::Instance.Get();
    SceneObject* container = Container.Get();
    if (!list || !container) return;
    // Counts buttons, not list entries: a missing campaign is skipped before index++ runs, so the
    // entries A, none, B get the places 0 and 1.
    int index = 0;
    for (const Ref<Campaign>& ref : list->Campaigns) {
        Campaign* campaign = ref.Get();
        if (!campaign) continue;
        SceneObject* button = ButtonColumn::Add(GetWorld(), BtnCampaignPrefab, *container, index++);
        if (!button) return;
        if (auto* controller = button->GetComponent<BtnCampaignController>()) {
            controller->Campaign = campaign;
            if (Image* icon = controller->Icon.Get(); icon && !campaign->CampaignIcon.empty())
                icon->Sprite = campaign->CampaignIcon;
        }
        ButtonColumn::ShowName(*button, campaign->Name);
    }
}

void CampaignsControllerPanelController::OnDestroy() {
    // Another panel may have become Instance in its own Start since, and that one must stay.
    if (Instance.Get() == this) Instance.Reset();
}

void CampaignsControllerPanelController::DescribeFields(FieldTable<CampaignsControllerPanelController>& table) {
    table.Field("MissionsPanelController", &CampaignsControllerPanelController::MissionsPanelController)
        .Field("BtnCampaignPrefab", &CampaignsControllerPanelController::BtnCampaignPrefab)
        .Field("Container", &CampaignsControllerPanelController::Container);
}
