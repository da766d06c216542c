#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "units/Races.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class CareerUniteStage;
class HireHeroSquadInfo;

// A player's race record, found inside the player's object: its flag, its career trees (stage
// objects inside this one) and the hero squads its castles hire (HireHeroSquadInfo objects
// inside this one). The lists are read once, on first use, and kept for the rest of the game.
class RaceOfUnites : public Component {
public:
    static constexpr const char* TYPE_NAME = "RaceOfUnites";

    Races Race = Races::Neutrals;
    TemplateRef FlagPrefab;  // placed on castles and mines the player takes; unset: the site's own flag

    // The roots of the career trees (Level 1), in scene order.
    const std::vector<Ref<CareerUniteStage>>& CareerUniteStages();
    // The unit templates of the roots, in the same order: what a castle of this race hires.
    const std::vector<std::string>& AvailableUnitesPrefabsToHire();
    const std::vector<Ref<HireHeroSquadInfo>>& HireHeroSquadInfos();
    // The hero squad templates of HireHeroSquadInfos, in order.
    const std::vector<std::string>& AvailableHeroesSquadsPrefabsToHire();
    // Every stage inside the race object by its UnitePrefabPath. Paths are unique within a race:
    // a second stage with a path already taken is reported as a content error and left out.
    const std::map<std::string, Ref<CareerUniteStage>>& AllCareerUniteStages();

    static void DescribeFields(FieldTable<RaceOfUnites>& table);

private:
    std::optional<std::vector<Ref<CareerUniteStage>>> _careerUniteStages;
    std::optional<std::vector<std::string>> _availableUnitesPrefabsToHire;
    std::optional<std::vector<Ref<HireHeroSquadInfo>>> _hireHeroSquadInfos;
    std::optional<std::vector<std::string>> _availableHeroesSquadsPrefabsToHire;
    std::optional<std::map<std::string, Ref<CareerUniteStage>>> _allCareerUniteStages;
};
