#pragma once

#include "missions/CampaignsController.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class BtnMissionController;
class Campaign;
class SceneObject;
class ScrollRect;

// The mission choice panel of the start scene, which is this component's object: one button per
// mission of the selected campaign, the locked ones with the campaign's lock picture.
class MissionsPanelController : public Component, public MissionsPanelView {
public:
    static constexpr const char* TYPE_NAME = "MissionsPanelController";
    static constexpr double ACTIVATE_DELAY = 0.1;  // seconds from Init to the panel showing

    Ref<::Campaign> SelectedCampaign;
    std::string BtnMissionPrefab;  // template of a mission button (a BtnMissionController)
    Ref<SceneObject> Container;

    // Makes the buttons afresh for the campaign list's selected campaign (or, without one, the
    // panel's own SelectedCampaign) and scrolls to the top.
    void Init() override;
    // Shows the panel ACTIVATE_DELAY seconds later.
    void WaitAndActivete() override;
    // The buttons made by the last Init that still exist.
    std::vector<BtnMissionController*> Buttons() const;

    static void DescribeFields(FieldTable<MissionsPanelController>& table);

private:
    std::vector<Ref<BtnMissionController>> _btnMissionControllers;
    std::size_t _lastInitStart = 0;  // the first of _btnMissionControllers made by the last Init
    Ref<::ScrollRect> _scrollRect;
};
