#include "screens/BtnMissionController.h"

#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/SceneLoader.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"

void BtnMissionController::Awake() {
    if (auto* button = GetComponent<Button>()) {
        Ref<BtnMissionController> self(this);
        button->OnClick = [self] {
            if (BtnMissionController* missionButton = self.Get()) missionButton->Click();
        };
    }
}

void BtnMissionController::Click() {
    if (Locked || MissionSceneName.empty()) return;
    if (::Campaign* campaign = Campaign.Get()) campaign->SetMissionScenesIndex(MissionIndex);
    if (CampaignsController* list = CampaignsController::Instance.Get())
        if (SceneObject* loading = list->LoadingPanel.Get()) loading->SetActive(true);
    Log::Info("the mission \"" + MissionSceneName + "\" starts from the campaign list");
    SceneLoader::StartLoad(GetWorld(), MissionSceneName);
}

void BtnMissionController::DescribeFields(FieldTable<BtnMissionController>& table) {
    table.Field("MissionIndex", &BtnMissionController::MissionIndex, {0, 1000})
        .Field("Name", &BtnMissionController::Name)
        .Field("MissionSceneName", &BtnMissionController::MissionSceneName)
        .Field("Locked", &BtnMissionController::Locked)
        .Field("Icon", &BtnMissionController::Icon)
        .Field("Campaign", &BtnMissionController::Campaign)
        .Action("Click", &BtnMissionController::Click);
}
