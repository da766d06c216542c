/*
 * Checks that the map figure of a hero, its MapPrefab, belongs to the race of the squad it leads.
 * The test covers the heroes placed in Mission1 first, then instantiates each distinct prefab
 * offered for hire and puts it through the same check.
 */
#include "support/TestWorld.h"

#include "map/DrawPath.h"
#include "platform/SceneObject.h"
#include "units/HireHeroSquadInfo.h"
#include "units/Races.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {
// The map figures each race's heroes may walk as.
const std::map<Races, std::set<std::string>>& FiguresOfRaces() {
    static const std::map<Races, std::set<std::string>> figures = {
        {Races::Human, {"Prefabs/Heroes/Knight", "Prefabs/Heroes/Ranger"}},
        {Races::Horde, {"Prefabs/Heroes/HordeWarlord", "Prefabs/Heroes/HordeShaman"}},
        {Races::Unholy, {"Prefabs/Heroes/UnholyNecromancer"}},
    };
    return figures;
}

// The ASSERTs here leave only this helper, so the caller goes on to the next hero after a failure.
void ExpectFigureOfItsRace(DrawPath& hero, const std::string& label) {
    const UniteSquad* squad = hero.CurrentUniteSquad();
    ASSERT_NE(squad, nullptr) << label;
    auto figures = FiguresOfRaces().find(squad->Race);
    ASSERT_NE(figures, FiguresOfRaces().end()) << label << ": a hero of a race without hero figures";
    EXPECT_EQ(figures->second.count(hero.MapPrefab), 1u) << label << " walks as " << hero.MapPrefab;
}
}  // namespace

// The computer player's clansmen must not look like the human player's knights on the map.
TEST(HeroFigures, EveryHeroOfMission1AndEveryHeroForHireLooksLikeItsRace) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(1);
    int heroes = 0;
    // A set, so a prefab offered in several places is instantiated once.
    std::set<std::string> hireable;
    for (DrawPath* hero : world->FindAll<DrawPath>()) {
        ++heroes;
        ExpectFigureOfItsRace(*hero, hero->Object().Name);
    }
    // The count is complete before any hire is instantiated, so it covers the scene's own heroes
    // only.
    EXPECT_GE(heroes, 4);
    for (HireHeroSquadInfo* info : world->FindAll<HireHeroSquadInfo>(true)) hireable.insert(info->PrefabPath);
    EXPECT_FALSE(hireable.empty());
    for (const std::string& path : hireable) {
        auto hired = world->Instantiate(path, nullptr);
        ASSERT_TRUE(hired) << hired.Error();
        DrawPath* hero = (*hired)->GetComponent<DrawPath>();
        ASSERT_NE(hero, nullptr) << path;
        ExpectFigureOfItsRace(*hero, path);
    }
}
