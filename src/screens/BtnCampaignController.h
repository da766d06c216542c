#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class Campaign;
class Image;

// A button of the campaign choice panel: a click selects its campaign.
class BtnCampaignController : public Component {
public:
    static constexpr const char* TYPE_NAME = "BtnCampaignController";

    Ref<::Campaign> Campaign;
    Ref<Image> Icon;

    // The button of this object runs Click.
    void Awake() override;
    // CampaignsController::SelectCampaign of the program's campaign list; nothing without a campaign.
    void Click();

    static void DescribeFields(FieldTable<BtnCampaignController>& table);
};
