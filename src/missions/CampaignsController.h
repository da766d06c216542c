#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <vector>

class Campaign;
class SceneObject;

// What fills the mission choice panel with the buttons of the selected campaign's missions: a
// component of the MissionsPanel object, on the screens side.
class MissionsPanelView {
public:
    virtual void Init() = 0;
    virtual void WaitAndActivete() = 0;

protected:
    ~MissionsPanelView() = default;
};

// The campaign list of the program: made with the start scene, it survives scene loads, so that
// the running mission knows its campaign and its place in it. A later start scene's list takes
// over from the one before, keeping its selection.
class CampaignsController : public Component {
public:
    static constexpr const char* TYPE_NAME = "CampaignsController";

    static Ref<CampaignsController> Instance;

    Ref<SceneObject> LoadingPanel;           // shown while a mission scene loads
    std::vector<Ref<::Campaign>> Campaigns;  // in display order
    int SelectedCampaignIndex = -1;
    Ref<::Campaign> SelectedCampaign;  // none until chosen or derived from the index
    Ref<SceneObject> CampaignPanel;
    Ref<SceneObject> MissionsPanel;
    Ref<SceneObject> StartMenuPanel;

    void Start() override;
    void OnDestroy() override;

    // Position of the campaign in Campaigns, -1 when absent.
    int GetCampaignIndex(const ::Campaign* campaign) const;
    // SelectedCampaign, else the campaign SelectedCampaignIndex designates (which becomes
    // SelectedCampaign), else none.
    ::Campaign* GetSelectedCampaign();
    // The campaign of a running campaign mission: the selected campaign when the active scene is
    // one of its missions; none for a mission opened on its own.
    static ::Campaign* RunningCampaign(World& world);
    // Selects the campaign, hides the campaign panel, fills the mission panel and shows it 0.1
    // seconds later.
    void SelectCampaign(::Campaign* campaign);
    // The selected campaign's next scene, when a campaign is selected.
    void LoadSelectedCampaignNextMission();
    void CloseCampaignPanel();
    void CloseMissionsPanel();
    void ActivateCampaignPanel();
    void ActivateMissionsPanel();

    static void DescribeFields(FieldTable<CampaignsController>& table);

private:
    // The component of MissionsPanel that fills it (the panel may never have been shown), or none.
    MissionsPanelView* FindMissionsPanelView() const;
};
