/*
 * Tracks which skills a hero can learn and has learned. The skill list and the learned flags are
 * matched by index, and that same index passes through the offer, the computer player's choice and
 * the learn command. Reading a skill for the offer fills a cached record from its template without
 * building a scene object; only learning builds a real copy inside the hero. Skill points are not
 * stored but worked out from the level and the flags, so setting a flag is what spends a point.
 */
#include "items/AvailableEffectsLevelOfHero.h"

#include "items/BonusEffect.h"
#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
// Also ends the recursion when templates refer to each other in a circle. Steps into child objects
// count toward the same depth.
constexpr int MAX_TEMPLATE_DEPTH = 8;  // templates built on templates, as deep as a record is read

// The <Object> element of a template file's root.
const ContentNode* TemplateObject(const ContentNode& root) {
    if (root.Name == "Object") return &root;
    if (root.Name == "Template" && root.Children.size() == 1 && root.Children.front().Name == "Object")
        return &root.Children.front();
    return nullptr;
}

// Loads the BonusEffect of an <Object> element into the record: the object's own template first,
// then the element's fields on it, else those of its first child object with one. False when
// none is found.
bool LoadRecord(Content& content, const ContentNode& object, BonusEffect& record, LoadContext& context, int depth) {
    const ComponentRegistry::TypeInfo* type = ComponentRegistry::Find(BonusEffect::TYPE_NAME);
    if (!type || depth > MAX_TEMPLATE_DEPTH) return false;
    bool found = false;
    if (const std::string* base = object.Attribute("template")) {
        auto loaded = content.Template(*base);
        const ContentNode* baseObject = loaded ? TemplateObject(**loaded) : nullptr;
        // The base is loaded before the element's own fields, so the element's values win over the
        // template's.
        if (baseObject) found = LoadRecord(content, *baseObject, record, context, depth + 1);
    }
    for (const ContentNode& child : object.Children) {
        if (child.Name == BonusEffect::TYPE_NAME) {
            type->LoadFields(record, child, context);
            return true;
        }
    }
    // A record from the base template is enough; child objects are searched only when neither the
    // element nor its base has one.
    if (found) return true;
    for (const ContentNode& child : object.Children) {
        if (child.Name == "Object" && LoadRecord(content, child, record, context, depth + 1)) return true;
    }
    return false;
}
}  // namespace

// Defined here because destroying the record map needs the complete BonusEffect type, which the
// header only declares.
AvailableEffectsLevelOfHero::AvailableEffectsLevelOfHero() = default;
AvailableEffectsLevelOfHero::~AvailableEffectsLevelOfHero() = default;

void AvailableEffectsLevelOfHero::EnsureCheckedEffects() {
    // The list only grows: existing flags keep their places, and flags beyond the skill list are
    // kept too.
    if (CheckedEffects.size() < BonusEffectsPrefabs.size()) CheckedEffects.resize(BonusEffectsPrefabs.size(), false);
}

int AvailableEffectsLevelOfHero::GetAvailablePoints(int level) {
    long long learned = std::count(CheckedEffects.begin(), CheckedEffects.end(), true);
    // Level 4 with one skill learned leaves 2 points. The 64-bit sum and the clamp keep extreme
    // levels from overflowing an int.
    long long points = static_cast<long long>(level) - 1 - learned;
    return static_cast<int>(std::clamp<long long>(points, -2147483647LL, 2147483647LL));
}

std::vector<const BonusEffect*> AvailableEffectsLevelOfHero::GetAvailable(int level) {
    std::vector<const BonusEffect*> offered;
    long long count = static_cast<long long>(BonusEffectsPrefabs.size());
    if (count == 0) return offered;
    // Levels 1 and 2 offer 2 skills, level 3 offers 4 and level 5 offers 8, cut to the number of
    // skills there are.
    long long shown = std::max(static_cast<long long>(MAX_EFFECTS_FOR_LEVEL) * level - 2,
                               static_cast<long long>(MIN_EFFECTS_FOR_LEVEL));
    shown = std::min(shown, count);
    // An unreadable skill stays in the list as null, so that a position in the offer is still the
    // skill's index.
    for (int i = 0; i < static_cast<int>(shown); ++i) offered.push_back(Record(i));
    return offered;
}

const BonusEffect* AvailableEffectsLevelOfHero::Record(int index) {
    if (index < 0 || index >= static_cast<int>(BonusEffectsPrefabs.size())) return nullptr;
    const std::string& path = BonusEffectsPrefabs[static_cast<std::size_t>(index)].Path;
    auto known = _records.find(path);
    if (known != _records.end()) return known->second.get();
    // The empty entry is made before reading. If reading fails it stays, so later calls find it
    // and return null without reading or warning again. Skills with the same path share one
    // record, owned by this component.
    std::unique_ptr<BonusEffect>& slot = _records[path];
    std::string problem;
    auto loaded = GetWorld().GetContent().Template(path);
    const ContentNode* object = loaded ? TemplateObject(**loaded) : nullptr;
    if (!loaded) {
        problem = loaded.Error();
    } else if (!object) {
        problem = "not a template of one object";
    } else {
        auto record = std::make_unique<BonusEffect>();
        LoadContext context(&GetWorld());
        if (LoadRecord(GetWorld().GetContent(), *object, *record, context, 0))
            slot = std::move(record);
        else
            problem = "no BonusEffect in it";
        // Field errors are logged even when the record was loaded and is offered.
        for (const std::string& error : context.Errors()) Log::Warning(error);
    }
    if (!problem.empty())
        Log::Warning("skill " + std::to_string(index) + " \"" + path + "\" of hero \"" + Object().Name +
                     "\" cannot be offered: " + problem);
    return slot.get();
}

void AvailableEffectsLevelOfHero::CkeckEffect(int index) {
    if (index >= 0 && index < static_cast<int>(CheckedEffects.size()))
        CheckedEffects[static_cast<std::size_t>(index)] = true;
}

void AvailableEffectsLevelOfHero::InstantiateBonusEffect(int index, UniteSquad* squad) {
    EnsureCheckedEffects();
    if (index < 0 || index >= static_cast<int>(CheckedEffects.size())) return;
    if (index >= static_cast<int>(BonusEffectsPrefabs.size())) return;  // a flag without a skill
    const std::string& path = BonusEffectsPrefabs[static_cast<std::size_t>(index)].Path;
    auto created = GetWorld().Instantiate(path, &Object());
    if (!created) {
        Log::Warning("skill \"" + path + "\" of hero \"" + Object().Name + "\" cannot be learned: " + created.Error());
        return;
    }
    // Marked only after the copy exists, so a failed build costs no point. The squad is re-indexed
    // last, when the new effect is already in place.
    CkeckEffect(index);
    if (squad) squad->Init();
}

// The order of the checks decides which reason the player gets: a known skill is reported as known
// even when no points are left.
AvailableEffectsLevelOfHero::LearnRefusals AvailableEffectsLevelOfHero::LearnSkill(int index, int level,
                                                                                   UniteSquad* squad) {
    if (index < 0) return LearnRefusals::NoSkillSelected;
    EnsureCheckedEffects();
    // The offer is never longer than the skill list, and the flags cover that list by now, so an
    // index that passes is valid for the flags below.
    if (index >= static_cast<int>(GetAvailable(level).size())) return LearnRefusals::NotOffered;
    if (CheckedEffects[static_cast<std::size_t>(index)]) return LearnRefusals::AlreadyLearned;
    if (GetAvailablePoints(level) <= 0) return LearnRefusals::NoPoints;
    InstantiateBonusEffect(index, squad);
    // InstantiateBonusEffect returns nothing; the flag was false before the call, so it shows
    // whether the copy was built.
    return CheckedEffects[static_cast<std::size_t>(index)] ? LearnRefusals::None : LearnRefusals::NotBuilt;
}

const char* AvailableEffectsLevelOfHero::TextKey(LearnRefusals refusal) {
    switch (refusal) {
        case LearnRefusals::None: return "";
        case LearnRefusals::NoSkillSelected: return "Select a skill to learn first";
        case LearnRefusals::NotOffered: return "This skill is not offered at the hero's level";
        case LearnRefusals::AlreadyLearned: return "The hero knows this skill already";
        case LearnRefusals::NoPoints: return "Not enough points.";
        case LearnRefusals::NotBuilt: return "This skill cannot be learned";
    }
    return "";
}

// Only picks an index. Points are not checked here; LearnSkill does that.
std::optional<int> AvailableEffectsLevelOfHero::GetAvailableWithMaxPriority(int level) {
    std::vector<const BonusEffect*> offered = GetAvailable(level);
    EnsureCheckedEffects();
    std::vector<int> candidates;
    int maxPriority = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (!offered[i] || CheckedEffects[i]) continue;
        // The first candidate sets the maximum whatever its value, so negative priorities work
        // too.
        if (candidates.empty() || offered[i]->Priority > maxPriority) maxPriority = offered[i]->Priority;
        candidates.push_back(static_cast<int>(i));
    }
    // With unlearned priorities 100, 300 and 300, the candidates 0, 1 and 2 shrink to 1 and 2, and
    // one of those is drawn.
    std::erase_if(candidates, [&](int i) { return offered[static_cast<std::size_t>(i)]->Priority != maxPriority; });
    if (candidates.empty()) return std::nullopt;
    // Using the size as the upper bound relies on Range leaving that bound out.
    return candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

AvailableEffectsLevelOfHero* AvailableEffectsLevelOfHero::Of(UniteSquad& squad) {
    // The search starts at the parent, so a list on the squad's own object is not considered, and
    // a squad without a parent has none.
    SceneObject* parent = squad.Object().Parent();
    return parent ? parent->GetComponentInParent<AvailableEffectsLevelOfHero>() : nullptr;
}

void AvailableEffectsLevelOfHero::DescribeFields(FieldTable<AvailableEffectsLevelOfHero>& table) {
    table.Field("BonusEffectsPrefabs", &AvailableEffectsLevelOfHero::BonusEffectsPrefabs)
        .Field("CheckedEffects", &AvailableEffectsLevelOfHero::CheckedEffects);
}
