#include "screens/BtnCampaignController.h"

#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "platform/Widget.h"

void BtnCampaignController::Awake() {
    if (auto* button = GetComponent<Button>()) {
        Ref<BtnCampaignController> self(this);
        button->OnClick = [self] {
            if (BtnCampaignController* campaignButton = self.Get()) campaignButton->Click();
        };
    }
}

void BtnCampaignController::Click() {
    CampaignsController* list = CampaignsController::Instance.Get();
    if (!list || !Campaign) return;
    list->SelectCampaign(Campaign.Get());
}

void BtnCampaignController::DescribeFields(FieldTable<BtnCampaignController>& table) {
    table.Field("Campaign", &BtnCampaignController::Campaign)
        .Field("Icon", &BtnCampaignController::Icon)
        .Action("Click", &BtnCampaignController::Click);
}
