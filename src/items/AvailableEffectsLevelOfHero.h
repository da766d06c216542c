#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BonusEffect;
class UniteSquad;

// A hero's skill list: a component on the map hero's object, above its squad. The skills are
// effect templates in offer order; a hero has one skill point per level above 1, and each learned
// skill is a copy of its template inside the map hero's object (where the squad's units find it,
// Inventory::GetSquadBonusEffects).
class AvailableEffectsLevelOfHero : public Component {
public:
    static constexpr const char* TYPE_NAME = "AvailableEffectsLevelOfHero";
    static constexpr int MIN_EFFECTS_FOR_LEVEL = 2;  // skills offered at the lowest levels
    static constexpr int MAX_EFFECTS_FOR_LEVEL = 2;  // skills added to the offer per level

    std::vector<TemplateRef> BonusEffectsPrefabs;  // the skills, in offer order
    // Entry i: skill i has been learned. Made all false, one entry per skill, when it is missing
    // or shorter than the skill list (see EnsureCheckedEffects).
    std::vector<bool> CheckedEffects;

    // level - 1 - the number of learned skills (negative when more are learned than the level allows).
    int GetAvailablePoints(int level);
    bool HasPoints(int level) { return GetAvailablePoints(level) > 0; }
    // The skills on offer: the first min(max(2 x level - 2, 2), skill count), none without skills.
    // Entry i is the record of skill i, read from its template; none for a template that cannot
    // be read (reported once).
    std::vector<const BonusEffect*> GetAvailable(int level);
    // Marks skill `index` learned; nothing for an index outside CheckedEffects.
    void CkeckEffect(int index);
    // Learns skill `index`: a copy of its template inside this object, marked learned, then the
    // squad re-indexed (which recomputes every living unit's bonuses). Nothing for an index outside
    // CheckedEffects or a template that cannot be built (reported; the skill stays unlearned).
    void InstantiateBonusEffect(int index, UniteSquad* squad);
    // Why a hero does not learn a skill; None when it did.
    enum class LearnRefusals {
        None,
        NoSkillSelected,  // no skill named (index -1)
        NotOffered,       // not among the skills offered at this level
        AlreadyLearned,
        NoPoints,  // no skill point left at this level
        NotBuilt,  // its template cannot be built (reported)
    };
    // The player's learn command: checks, then InstantiateBonusEffect for a hero of `level`.
    LearnRefusals LearnSkill(int index, int level, UniteSquad* squad);
    // The language key of the text that tells the player why; empty for None.
    static const char* TextKey(LearnRefusals refusal);
    // The skill a computer player learns: drawn uniformly among the offered, unlearned skills of
    // the highest Priority; none when every offered skill is learned.
    std::optional<int> GetAvailableWithMaxPriority(int level);

    // The learned flags cover every skill: missing entries are added as not learned.
    void EnsureCheckedEffects();
    // The list on the squad's parent object (or above it), or none.
    static AvailableEffectsLevelOfHero* Of(UniteSquad& squad);

    AvailableEffectsLevelOfHero();
    ~AvailableEffectsLevelOfHero() override;
    static void DescribeFields(FieldTable<AvailableEffectsLevelOfHero>& table);

private:
    // The record of skill `index` read from its template once, or none.
    const BonusEffect* Record(int index);

    // Records read so far, by template path; none for a template that could not be read.
    std::map<std::string, std::unique_ptr<BonusEffect>> _records;
};
