/*
 * Starts a mission from its button in the campaign list. Awake wires the button to Click, which
 * first asks SceneLoader for the scene and only then changes the campaign's position and shows the
 * loading panel.
 */
#include "screens/BtnMissionController.h"

#include "localization/LanguagesController.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/SceneLoader.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/ButtonColumn.h"
#include "screens/StartMenuController.h"

void BtnMissionController::Awake() { ButtonColumn::ClickRuns(*this); }

void BtnMissionController::Click() {
    if (Locked || MissionSceneName.empty()) return;
    CampaignsController* list = CampaignsController::Instance.Get();
    // Without a campaign list only the loading panel is missed; the mission still starts.
    SceneObject* loading = list ? list->LoadingPanel.Get() : nullptr;
    Log::Info("the mission \"" + MissionSceneName + "\" starts from the campaign list");
    if (!SceneLoader::StartLoad(GetWorld(), MissionSceneName)) {
        // The start menu stays as it was and says so; the campaign keeps its place.
        StartMenuController::UserLog(LanguagesController::LocalText(CANNOT_OPEN_KEY));
        return;
    }
    // This must stay after the failure return, or a scene that did not load would still move the
    // campaign. A button without a campaign starts its mission all the same.
    if (::Campaign* campaign = Campaign.Get()) campaign->SetMissionScenesIndex(MissionIndex);
    if (loading) loading->SetActive(true);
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
