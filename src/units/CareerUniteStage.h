#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <optional>
#include <string>
#include <vector>

// One profession of a race's career tree. A tree is authored as nested scene objects: a stage's
// follow-up professions lie inside its object. The roots (Level 1) are the units a castle of
// the race hires. Besides Enabled, a stage can be switched off in the scene (its component
// disabled or its object inactive): such a stage is not offered.
class CareerUniteStage : public Component {
public:
    static constexpr const char* TYPE_NAME = "CareerUniteStage";

    int Level = 1;                              // depth in the tree; roots 1
    int MoneyCostToLearnUniteProfession = 300;  // gold
    std::string UnitePrefabPath;                // the profession's unit template; the stage's key within its race
    bool Enabled = true;                        // still open to choose; false once a competing profession was chosen
    bool Selected = false;                      // learned by the player

    // The follow-up professions: the active stages inside this stage's object whose Level is
    // exactly Level + 1, in scene order; read once, on first use.
    const std::vector<Ref<CareerUniteStage>>& NextCareerUniteStages();
    // The first follow-up that is Enabled and Selected (learned), or none.
    CareerUniteStage* GetNextCareerUniteStage();
    // May a unit of this profession rise a level? True, with next none, while no follow-up can
    // still be chosen: none at all, or each one switched off in the scene or not Enabled.
    // Otherwise next is the learned follow-up and the result is whether there is one: false
    // holds the unit back until its player learns a follow-up.
    bool TryGetNextLevel(CareerUniteStage*& next);
    // Does this profession lead on? False (next none) without follow-ups or with all of them
    // switched off in the scene; otherwise true, with next the learned follow-up or none.
    bool TryGetNextLevelCareerInfo(CareerUniteStage*& next);
    // The profession and its direct follow-ups can no longer be chosen (Enabled false).
    void SetDisabledForAllNode();
    // Switched on in the scene: its component enabled and its object active.
    bool IsSwitchedOn() const { return IsActiveAndEnabled(); }

    // The player learns the profession `stage`, shown under `parent` (none for a root), paying
    // its price from `gold`. Refused, with gold unchanged, when the stage is not Enabled or
    // already Selected, when the parent is not Selected (professions are learned from the root
    // down), or when gold is below the price. Learning makes the stage Selected and closes the
    // parent's other unlearned follow-ups and their own follow-ups (SetDisabledForAllNode): one
    // profession per branch point. True when learned; a refusal tells why.
    enum class LearnRefusals { None, NotEnabled, AlreadyLearned, ParentNotLearned, NotEnoughGold };
    struct Learned {
        LearnRefusals Refusal = LearnRefusals::None;
        explicit operator bool() const { return Refusal == LearnRefusals::None; }
    };
    static Learned LearnProfession(CareerUniteStage& stage, CareerUniteStage* parent, int& gold);
    // The refusal LearnProfession would give with this gold, without learning.
    static LearnRefusals CheckLearnProfession(const CareerUniteStage& stage, const CareerUniteStage* parent, int gold);
    // The language key of the text that tells the player why; empty for None.
    static const char* TextKey(LearnRefusals refusal);

    static void DescribeFields(FieldTable<CareerUniteStage>& table);

private:
    std::optional<std::vector<Ref<CareerUniteStage>>> _nextCareerUniteStages;
};
