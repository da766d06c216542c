/*
 * Fills a panel with a column of mission buttons and shows the panel after a short delay. Init
 * drops the earlier buttons, settles the campaign, then copies each mission's name, scene, lock
 * and icon onto a fresh button. Buttons() depends on the start index that Init stores, and the
 * scroll area is sized only once the last button exists.
 */
#include "screens/MissionsPanelController.h"

#include "missions/Campaign.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/BtnMissionController.h"
#include "screens/ButtonColumn.h"
#include "screens/ScrollRect.h"

void MissionsPanelController::Init() {
    _scrollRect = Object().GetComponentInChildren<::ScrollRect>(true);
    for (const Ref<BtnMissionController>& button : _btnMissionControllers)
        if (button) GetWorld().Destroy(&button->Object());
    if (CampaignsController* list = CampaignsController::Instance.Get())
        if (::Campaign* selected = list->GetSelectedCampaign()) SelectedCampaign = selected;
    // Earlier references stay in the list, so this index marks where the new ones begin: after a
    // first Init with 3 buttons, the second starts at 3. It is set before the early return, so
    // Buttons() is empty when there is no campaign or container.
    _lastInitStart = _btnMissionControllers.size();
    ::Campaign* campaign = SelectedCampaign.Get();
    SceneObject* container = Container.Get();
    if (!campaign || !container) return;
    SceneObject* last = nullptr;
    for (int i = 0; i < campaign->MissionCount(); ++i) {
        SceneObject* made = ButtonColumn::Add(GetWorld(), BtnMissionPrefab, *container, i);
        if (!made) break;
        last = made;
        auto* button = made->GetComponent<BtnMissionController>();
        // An object without the controller still takes its place in the column and counts as the
        // last one, but gets no mission.
        if (!button) continue;
        button->MissionIndex = i;
        button->Campaign = campaign;
        button->Name = i < static_cast<int>(campaign->MissionNames.size()) ? campaign->MissionNames[i] : "";
        button->MissionSceneName = campaign->MissionScenes[i];
        button->Locked = campaign->IsMissionLocked(i);
        // An empty icon leaves the template's picture in place. The std::string() branch makes the
        // whole expression a temporary, which the const reference keeps alive for the rest of the
        // loop body.
        const std::string& icon = button->Locked ? campaign->LockIcon
                                                 : (i < static_cast<int>(campaign->MissionScenesIcons.size())
                                                        ? campaign->MissionScenesIcons[i]
                                                        : std::string());
        if (Image* image = button->Icon.Get(); image && !icon.empty()) image->Sprite = icon;
        if (auto* control = made->GetComponent<Button>()) control->Interactable = !button->Locked;
        ButtonColumn::ShowName(*made, button->Name);
        _btnMissionControllers.emplace_back(button);
    }
    if (::ScrollRect* scroll = _scrollRect.Get()) {
        if (last) scroll->ContentSize.y = ButtonColumn::Height(*last, campaign->MissionCount());
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void MissionsPanelController::WaitAndActivete() {
    // The delayed step belongs to the campaign list, which lives while this panel is hidden.
    Ref<MissionsPanelController> self(this);
    // The panel may be destroyed during the delay, so the step holds a Ref and checks it instead
    // of keeping a bare pointer.
    auto show = [self] {
        if (MissionsPanelController* panel = self.Get()) panel->Object().SetActive(true);
    };
    if (CampaignsController* list = CampaignsController::Instance.Get())
        GetWorld().After(*list, ACTIVATE_DELAY, show);
    else
        show();
}

std::vector<BtnMissionController*> MissionsPanelController::Buttons() const {
    std::vector<BtnMissionController*> buttons;
    for (std::size_t i = _lastInitStart; i < _btnMissionControllers.size(); ++i)
        if (BtnMissionController* button = _btnMissionControllers[i].Get()) buttons.push_back(button);
    return buttons;
}

void MissionsPanelController::DescribeFields(FieldTable<MissionsPanelController>& table) {
    table.Field("SelectedCampaign", &MissionsPanelController::SelectedCampaign)
        .Field("BtnMissionPrefab", &MissionsPanelController::BtnMissionPrefab)
        .Field("Container", &MissionsPanelController::Container)
        .Action("Init", &MissionsPanelController::Init)
        .Action("WaitAndActivete", &MissionsPanelController::WaitAndActivete);
}
