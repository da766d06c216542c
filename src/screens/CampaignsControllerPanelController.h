#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class MissionsPanelController;
class SceneObject;

// The campaign choice panel of the start scene: one button per campaign of the program's campaign
// list, made when the panel starts.
class CampaignsControllerPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "CampaignsControllerPanelController";

    static Ref<CampaignsControllerPanelController> Instance;

    Ref<::MissionsPanelController> MissionsPanelController;
    std::string BtnCampaignPrefab;  // template of a campaign button (a BtnCampaignController)
    Ref<SceneObject> Container;     // where the buttons are placed

    // Becomes Instance and makes the buttons, in the campaign list's order.
    void Start() override;
    void OnDestroy() override;

    static void DescribeFields(FieldTable<CampaignsControllerPanelController>& table);
};
