/*
 * Walks a career tree and lets a player learn professions in it. The follow-ups of a stage are
 * read once and kept as handles, while their Enabled and Selected flags are read afresh at each
 * question. LearnProfession changes those flags, and the two TryGet methods then tell from them
 * whether a unit may rise and into what.
 */
#include "units/CareerUniteStage.h"

#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "units/UniteProperties.h"

#include <algorithm>

const std::vector<Ref<CareerUniteStage>>& CareerUniteStage::NextCareerUniteStages() {
    // The optional tells "not read yet" from "read and found empty", so a stage without follow-ups
    // does not search again. Objects added to the scene later are not picked up.
    if (!_nextCareerUniteStages) {
        _nextCareerUniteStages.emplace();
        // The search goes through the whole subtree, so the level test keeps out deeper stages: a
        // Level 1 stage takes the Level 2 ones and skips the Level 3 ones nested inside them.
        for (CareerUniteStage* stage : Object().GetComponentsInChildren<CareerUniteStage>())
            if (stage != this && stage->Level == Level + 1) _nextCareerUniteStages->emplace_back(stage);
    }
    return *_nextCareerUniteStages;
}

CareerUniteStage* CareerUniteStage::GetNextCareerUniteStage() {
    for (const auto& stage : NextCareerUniteStages())
        if (stage && stage->Enabled && stage->Selected) return stage.Get();
    return nullptr;
}

bool CareerUniteStage::TryGetNextLevel(CareerUniteStage*& next) {
    next = nullptr;
    // Levels freely while no follow-up can still be chosen: none at all, all switched off in the
    // scene, all closed (not Enabled), or a mix of the two, which would otherwise hold the unit
    // back for good.
    const auto& stages = NextCareerUniteStages();
    // A learned follow-up stays Enabled and so counts as open. With two open and none learned the
    // result is false; once one is learned, next is that one.
    bool anyOpen = std::any_of(stages.begin(), stages.end(), [](const Ref<CareerUniteStage>& stage) {
        return stage && stage->IsSwitchedOn() && stage->Enabled;
    });
    if (!anyOpen) return true;
    next = GetNextCareerUniteStage();
    return next != nullptr;
}

bool CareerUniteStage::TryGetNextLevelCareerInfo(CareerUniteStage*& next) {
    next = nullptr;
    const auto& stages = NextCareerUniteStages();
    // Unlike TryGetNextLevel, closed follow-ups count here, since Enabled is not asked.
    bool anySwitchedOn = std::any_of(stages.begin(), stages.end(),
                                     [](const Ref<CareerUniteStage>& stage) { return stage && stage->IsSwitchedOn(); });
    if (!anySwitchedOn) return false;
    next = GetNextCareerUniteStage();
    return true;
}

void CareerUniteStage::SetDisabledForAllNode() {
    Enabled = false;
    // Goes one step down only. Deeper stages keep Enabled, but CheckLearnProfession still refuses
    // them while the stage above them is not Selected.
    for (const auto& stage : NextCareerUniteStages())
        if (stage) stage->Enabled = false;
}

CareerUniteStage::LearnRefusals CareerUniteStage::CheckLearnProfession(const CareerUniteStage& stage,
                                                                       const CareerUniteStage* parent, int gold) {
    // The order decides which reason is given: a learned stage answers AlreadyLearned even when
    // gold is short too. Gold equal to the price is enough.
    if (stage.Selected) return LearnRefusals::AlreadyLearned;
    if (!stage.Enabled) return LearnRefusals::NotEnabled;
    if (parent && !parent->Selected) return LearnRefusals::ParentNotLearned;
    if (gold < stage.MoneyCostToLearnUniteProfession) return LearnRefusals::NotEnoughGold;
    return LearnRefusals::None;
}

const char* CareerUniteStage::TextKey(LearnRefusals refusal) {
    switch (refusal) {
        case LearnRefusals::None: return "";
        case LearnRefusals::NotEnabled: return "Another profession of this branch was learned";
        case LearnRefusals::AlreadyLearned: return "This profession is learned already";
        case LearnRefusals::ParentNotLearned: return "Learn the profession above this one first";
        // The {0} is left in the key for the price; this method does not fill it in.
        case LearnRefusals::NotEnoughGold: return "Not enough gold to learn this profession: it costs {0}";
    }
    return "";
}

CareerUniteStage::Learned CareerUniteStage::LearnProfession(CareerUniteStage& stage, CareerUniteStage* parent,
                                                            int& gold) {
    if (LearnRefusals refusal = CheckLearnProfession(stage, parent, gold); refusal != LearnRefusals::None)
        return {refusal};
    gold = saturating::Sub(gold, stage.MoneyCostToLearnUniteProfession);
    stage.Selected = true;
    // A root has no parent, so learning it closes no other root. Siblings already learned are left
    // open.
    if (parent) {
        for (const auto& sibling : parent->NextCareerUniteStages())
            if (sibling && sibling.Get() != &stage && !sibling->Selected) sibling->SetDisabledForAllNode();
    }
    return {};
}

void CareerUniteStage::DescribeFields(FieldTable<CareerUniteStage>& table) {
    table.Field("Level", &CareerUniteStage::Level, {1, UniteProperties::LEVEL_LIMIT})
        .Field("MoneyCostToLearnUniteProfession", &CareerUniteStage::MoneyCostToLearnUniteProfession,
               field_ranges::NON_NEGATIVE_INT)
        .Field("UnitePrefabPath", &CareerUniteStage::UnitePrefabPath)
        .Field("Enabled", &CareerUniteStage::Enabled)
        .Field("Selected", &CareerUniteStage::Selected);
}
