/*
 * Turns a click on a campaign's button into a selection in the shared campaign list, with Awake
 * wiring the button to Click.
 */
#include "screens/BtnCampaignController.h"

#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "platform/Widget.h"
#include "screens/ButtonColumn.h"

void BtnCampaignController::Awake() { ButtonColumn::ClickRuns(*this); }

void BtnCampaignController::Click() {
    CampaignsController* list = CampaignsController::Instance.Get();
    // The list may be absent, and a button may have no campaign assigned; either way the click is
    // ignored.
    if (!list || !Campaign) return;
    list->SelectCampaign(Campaign.Get());
}

void BtnCampaignController::DescribeFields(FieldTable<BtnCampaignController>& table) {
    table.Field("Campaign", &BtnCampaignController::Campaign)
        .Field("Icon", &BtnCampaignController::Icon)
        .Action("Click", &BtnCampaignController::Click);
}
