/*
 * Gathers what a race offers by searching the objects inside its own, and keeps each result in an
 * optional member. The two path lists are derived from the component lists, so asking for paths
 * fills the matching component list first. The stage map makes its own search, because it needs
 * stages of every level. Results are not refreshed, so objects added after the first call stay
 * unseen.
 */
#include "units/RaceOfUnites.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "units/CareerUniteStage.h"
#include "units/HireHeroSquadInfo.h"

const std::vector<Ref<CareerUniteStage>>& RaceOfUnites::CareerUniteStages() {
    // An unset optional means not searched yet, while an empty list is a finished result: a race
    // without stages is searched once, not on each call.
    if (!_careerUniteStages) {
        _careerUniteStages.emplace();
        for (CareerUniteStage* stage : Object().GetComponentsInChildren<CareerUniteStage>())
            if (stage->Level == 1) _careerUniteStages->emplace_back(stage);
    }
    return *_careerUniteStages;
}

const std::vector<std::string>& RaceOfUnites::AvailableUnitesPrefabsToHire() {
    if (!_availableUnitesPrefabsToHire) {
        _availableUnitesPrefabsToHire.emplace();
        // A stage can be gone by now; it is then skipped, and the paths no longer match the roots
        // index by index.
        for (const auto& stage : CareerUniteStages())
            if (stage) _availableUnitesPrefabsToHire->push_back(stage->UnitePrefabPath);
    }
    return *_availableUnitesPrefabsToHire;
}

const std::vector<Ref<HireHeroSquadInfo>>& RaceOfUnites::HireHeroSquadInfos() {
    if (!_hireHeroSquadInfos) {
        _hireHeroSquadInfos.emplace();
        for (HireHeroSquadInfo* info : Object().GetComponentsInChildren<HireHeroSquadInfo>())
            _hireHeroSquadInfos->emplace_back(info);
    }
    return *_hireHeroSquadInfos;
}

const std::vector<std::string>& RaceOfUnites::AvailableHeroesSquadsPrefabsToHire() {
    if (!_availableHeroesSquadsPrefabsToHire) {
        _availableHeroesSquadsPrefabsToHire.emplace();
        for (const auto& info : HireHeroSquadInfos())
            if (info) _availableHeroesSquadsPrefabsToHire->push_back(info->PrefabPath);
    }
    return *_availableHeroesSquadsPrefabsToHire;
}

const std::map<std::string, Ref<CareerUniteStage>>& RaceOfUnites::AllCareerUniteStages() {
    if (!_allCareerUniteStages) {
        _allCareerUniteStages.emplace();
        for (CareerUniteStage* stage : Object().GetComponentsInChildren<CareerUniteStage>()) {
            // try_emplace leaves a taken key alone, so the first stage found keeps the path, and
            // `at` leads to it for the message.
            auto [at, added] = _allCareerUniteStages->try_emplace(stage->UnitePrefabPath, stage);
            if (added) continue;
            const CareerUniteStage* first = at->second.Get();
            Log::Error("race \"" + Object().Name + "\": career stages \"" + (first ? first->Object().Name : "?") +
                       "\" and \"" + stage->Object().Name + "\" both have the unit template \"" +
                       stage->UnitePrefabPath + "\"; units of that template follow \"" +
                       (first ? first->Object().Name : "?") + "\" only");
        }
    }
    return *_allCareerUniteStages;
}

void RaceOfUnites::DescribeFields(FieldTable<RaceOfUnites>& table) {
    table.Enum("Race", &RaceOfUnites::Race, RaceNames()).Field("FlagPrefab", &RaceOfUnites::FlagPrefab);
}
