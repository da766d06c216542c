#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <string>
#include <vector>

// One campaign of the start scene: mission scenes played one after the other, with the name, the
// pictures and the starting lock of each. A mission's name is also the settings store key of its
// unlock flag: a stored "false" (any letter case) unlocks it; nothing ever locks it again.
class Campaign : public Component {
public:
    static constexpr const char* TYPE_NAME = "Campaign";
    static constexpr const char* START_GAME_SCENE = "StartScene1";

    std::string CampaignIcon;                     // sprite of the campaign button
    std::vector<std::string> MissionScenes;       // scene names, in play order
    std::vector<std::string> MissionNames;        // display names (language keys), same order
    std::vector<bool> MissionLocks;               // whether each mission starts locked
    std::vector<std::string> MissionScenesIcons;  // sprite of each unlocked mission's button
    std::string LockIcon;                         // sprite of a locked mission's button
    int MissionScenesIndex = 0;                   // the mission being played
    int MaxUnlockedLength = 1;                    // missions, from the first, the campaign plays in sequence
    std::string Name;                             // display name (a language key)

    // The scene after the mission being played, which it also makes the mission being played; the
    // start scene (and MissionScenesIndex 0) once the campaign, or its playable part, is over. With
    // MissionScenesIndex 0 the active scene's place in the campaign is looked up first, so a mission
    // opened from outside the campaign list still finds its place.
    std::string GetNextSceneName();
    // Loads the scene GetNextSceneName names, in the background.
    void LoadNextScene();
    void SetMissionScenesIndex(int index) { MissionScenesIndex = index; }

    // Whether the mission at `index` is locked now: its starting lock, unless its unlock flag in
    // the settings store says false. An index outside the campaign is locked.
    bool IsMissionLocked(int index) const;
    // Stores the unlock flag of the mission after the one being played (when there is one), as the
    // export of a won mission's hero does. The next mission's name, or empty at the campaign's end.
    std::string UnlockNextMission();
    // Where a scene stands in MissionScenes, or -1.
    int IndexOfScene(const std::string& sceneName) const;
    int MissionCount() const { return static_cast<int>(MissionScenes.size()); }

    static void DescribeFields(FieldTable<Campaign>& table);
};
