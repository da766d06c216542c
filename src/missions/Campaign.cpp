/*
 * Keeps a campaign's place in its list of mission scenes and decides which missions are open.
 * MissionScenesIndex is the shared state: GetNextSceneName moves it on, while UnlockNextMission
 * only reads it. For a won mission the unlock therefore has to come first: at index 1 it opens
 * mission 2, but after the move to 2 it would open mission 3.
 */
#include "missions/Campaign.h"

#include "missions/SceneLoader.h"
#include "platform/Settings.h"
#include "platform/World.h"

#include <algorithm>
#include <cctype>

namespace {
// The unlock flag as the store keeps it: "true"/"false" in any letter case, "true" when absent or
// unreadable.
bool StoredLock(const std::string& key) {
    std::string text = Settings::GetString(key, "true");
    // The unsigned char parameter matters, since tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text != "false";
}
}  // namespace

int Campaign::IndexOfScene(const std::string& sceneName) const {
    auto found = std::find(MissionScenes.begin(), MissionScenes.end(), sceneName);
    return found == MissionScenes.end() ? -1 : static_cast<int>(found - MissionScenes.begin());
}

std::string Campaign::GetNextSceneName() {
    // Index 0 means either the first mission or a place not yet known, so the active scene
    // decides; if it is not listed, 0 stands.
    if (MissionScenesIndex == 0) {
        const int found = IndexOfScene(GetWorld().ActiveSceneName());
        if (found >= 0) MissionScenesIndex = found;
    }
    const int next = MissionScenesIndex + 1;
    // With four scenes and MaxUnlockedLength 3, index 1 leads to scene 2; the next call finds 3 <
    // 3 false and returns to the start scene.
    if (next < MaxUnlockedLength && next < MissionCount()) {
        MissionScenesIndex = next;
        return MissionScenes[next];
    }
    MissionScenesIndex = 0;
    return START_GAME_SCENE;
}

void Campaign::LoadNextScene() { SceneLoader::StartLoad(GetWorld(), GetNextSceneName()); }

bool Campaign::IsMissionLocked(int index) const {
    if (index < 0 || index >= MissionCount()) return true;
    // A mission beyond the end of MissionLocks starts unlocked.
    const bool startsLocked = index < static_cast<int>(MissionLocks.size()) && MissionLocks[index];
    if (!startsLocked) return false;
    // Without a name there is no settings key to look up, so the starting lock holds.
    return index >= static_cast<int>(MissionNames.size()) || StoredLock(MissionNames[index]);
}

std::string Campaign::UnlockNextMission() {
    int current = MissionScenesIndex;
    // A scene outside the campaign gives -1, which is raised to 0 and so counts as the first
    // mission.
    if (current == 0) current = std::max(0, IndexOfScene(GetWorld().ActiveSceneName()));
    const int next = current + 1;
    if (next >= MissionCount() || next >= static_cast<int>(MissionNames.size())) return {};
    Settings::SetString(MissionNames[next], "false");
    return MissionNames[next];
}

void Campaign::DescribeFields(FieldTable<Campaign>& table) {
    table.Field("CampaignIcon", &Campaign::CampaignIcon)
        .Field("MissionScenes", &Campaign::MissionScenes)
        .Field("MissionNames", &Campaign::MissionNames)
        .Field("MissionLocks", &Campaign::MissionLocks)
        .Field("MissionScenesIcons", &Campaign::MissionScenesIcons)
        .Field("LockIcon", &Campaign::LockIcon)
        .Field("MissionScenesIndex", &Campaign::MissionScenesIndex, {0, 1000})
        .Field("MaxUnlockedLength", &Campaign::MaxUnlockedLength, {0, 1000})
        .Field("Name", &Campaign::Name);
}
