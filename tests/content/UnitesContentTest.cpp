/*
 * Walks the content folder for unit and squad templates, instantiates them in a TestWorld and
 * checks the rules they must keep, so a new template is tested as soon as its file exists. Battle
 * scenes are listed by hand instead. The unit test follows each unit on to its figure, sounds,
 * picture and icons, while the roster test gathers totals over all units. Failed ASSERT checks end
 * the whole test, so templates later in the list go unchecked, whereas EXPECT failures let the
 * loop go on.
 */
#include "support/TestWorld.h"

#include "battle/BattlePosition.h"
#include "battle/presentation/VisualUniteController.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Resource paths of the templates in a content folder (without ".xml"), recursively.
std::vector<std::string> Templates(const std::string& folder, bool skipFigures) {
    std::vector<std::string> paths;
    fs::path root = fs::path(BANNERET_CONTENT_DIR);
    // The iterator throws when the folder does not exist, so a wrong folder fails the test instead
    // of giving an empty list. The order of the entries is unspecified, and the tests must not
    // rely on it.
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        // Looks only at the folder directly above the file: Human/Figures/X.xml is skipped, a file
        // one folder deeper would not be.
        if (skipFigures && entry.path().parent_path().filename() == "Figures") continue;
        // Relative to the content root, not to the searched folder, because these strings are
        // passed to Instantiate and compared with the path a unit stores. generic_string gives
        // forward slashes on every platform, which the race lookup below also needs.
        fs::path relative = fs::relative(entry.path(), root);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    return paths;
}

// Child names that every unit's figure must have; renaming one in a figure template makes
// FindChild return null and fails the unit test.
const char* PARTS[] = {"LegL", "LegR", "ArmL", "ArmR", "Body", "Head"};
}  // namespace

TEST(UnitesContent, EveryUnitTemplateIsAPlayableUnitWithFigureAndPortrait) {
    TestWorld world;
    auto units = Templates("Prefabs/Unites", true);
    // Guards against a listing that is empty or far too short, with which the loop would pass
    // while checking little or nothing.
    ASSERT_GE(units.size(), 20u);
    for (const auto& path : units) {
        SCOPED_TRACE(path);
        auto made = world->Instantiate(path, nullptr);
        ASSERT_TRUE(made) << made.Error();
        auto* unit = (*made)->GetComponent<UniteProperties>();
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->Name.empty());
        EXPECT_GT(unit->MaxHp, 0);
        EXPECT_EQ(unit->Hp, unit->MaxHp);
        // The template stores its own path, so moving or renaming the file means changing this
        // value too.
        EXPECT_EQ(unit->MainUnitePrefabPath, path);
        for (int value : {unit->Accuracy, unit->Initiative, unit->Defense, unit->Evasiveness, unit->Block}) {
            EXPECT_GE(value, 0);
            EXPECT_LE(value, UniteProperties::MAX_PERCENT_VALUE);
        }
        // Fatal, because the first attack is read through front() further down.
        ASSERT_FALSE(unit->Attacks.empty());
        for (const auto& attack : unit->Attacks) {
            ASSERT_TRUE(attack);
            EXPECT_FALSE(attack->Name.empty());
            EXPECT_GE(attack->MaxActionTimeInSteps, 1);
            bool lasting = attack->EffectType == Attack::EffectTypes::PeriodicDamage ||
                           attack->EffectType == Attack::EffectTypes::Paralysis ||
                           attack->EffectType == Attack::EffectTypes::Buf ||
                           attack->EffectType == Attack::EffectTypes::Debuf;
            // A lasting effect shows an icon on the unit that carries it.
            if (lasting) {
                EXPECT_TRUE(attack->IconPrefab.IsSet()) << attack->Name;
                // A path that is set is not enough; it must also lead to an .xml template in the
                // content.
                EXPECT_FALSE(world->GetContent().Resolve(attack->IconPrefab.Path, {".xml"}).empty())
                    << attack->IconPrefab.Path;
            }
            bool buff =
                attack->EffectType == Attack::EffectTypes::Buf || attack->EffectType == Attack::EffectTypes::Debuf;
            // Works in both directions: a Buf or Debuf attack must name what it changes, and an
            // attack of another kind must leave the field at None.
            EXPECT_EQ(buff, attack->BufDebufType != Attack::BufDebufTypes::None) << attack->Name;
        }
        // Healers, buffers and resurrectors act on their own squad; the others on the enemy.
        Attack::EffectTypes main = unit->Attacks.front()->EffectType;
        bool supports = main == Attack::EffectTypes::Healing || main == Attack::EffectTypes::Buf ||
                        main == Attack::EffectTypes::Resurrection || main == Attack::EffectTypes::Redemption;
        // Only the first attack decides the side. A unit whose first attack heals must target
        // MyOwn, and a MyOwn unit whose first attack deals damage fails as well.
        EXPECT_EQ(unit->TargetType == UniteProperties::TargetTypes::MyOwn, supports);
        EXPECT_FALSE(world->GetContent().ResolvePicture(unit->UniteSpritePath).empty()) << unit->UniteSpritePath;

        // The figure is a separate instance made from a path held by the unit, so it has to be
        // destroyed on its own at the end of the loop.
        auto figure = world->Instantiate(unit->UnitePrefabPath, nullptr);
        ASSERT_TRUE(figure) << figure.Error();
        EXPECT_NE((*figure)->GetComponent<Animator>(), nullptr);
        auto* visual = (*figure)->GetComponent<VisualUniteController>();
        ASSERT_NE(visual, nullptr);
        EXPECT_GT(visual->AllAttackTime, 0.0f);
        for (const std::string* sound : {&visual->AttackSound, &visual->HitSound, &visual->DeathSound})
            EXPECT_FALSE(world->GetContent().ResolveSound(*sound).empty()) << "no sound " << *sound;
        for (const char* part : PARTS) EXPECT_NE((*figure)->FindChild(part), nullptr) << part;
        // Ranged units show a projectile or a spell; close fighters a weapon trail.
        if (unit->DamageAreaType == UniteProperties::DamageAreaTypes::NearTarget) {
            EXPECT_TRUE(visual->MeleeAttackTrailObject) << "no weapon trail";
        } else {
            EXPECT_TRUE(visual->ArrowPrefab.IsSet() || visual->MageEffectPrefab.IsSet()) << "no projectile or spell";
        }
        float scale = (*figure)->GetTransform().LocalScale.y;
        // Compares two conditions, so both mistakes fail: a giant scaled 1.4 and an ordinary unit
        // scaled 1.5.
        EXPECT_EQ(scale >= 1.5f, unit->IsGiant) << "giants stand taller than the others";
        world->Destroy(*figure);
        world->Destroy(*made);
        world.Frames(1);
    }
}

TEST(UnitesContent, TheRosterCoversEveryEffectKindStyleRaceGiantsAndHeroes) {
    TestWorld world;
    std::set<int> effects, kinds, styles;
    std::set<std::string> races;
    int giants = 0, heroes = 0;
    for (const auto& path : Templates("Prefabs/Unites", true)) {
        auto made = world->Instantiate(path, nullptr);
        ASSERT_TRUE(made) << made.Error();
        auto* unit = (*made)->GetComponent<UniteProperties>();
        ASSERT_NE(unit, nullptr) << path;
        // Cuts out the text between the prefix and the last slash. In "Prefabs/Unites/Human/X" the
        // prefix is 15 characters long and the last slash is at 20, so 5 characters, "Human",
        // remain. A deeper folder would become part of the name.
        races.insert(path.substr(std::string("Prefabs/Unites/").size(),
                                 path.rfind('/') - std::string("Prefabs/Unites/").size()));
        giants += unit->IsGiant ? 1 : 0;
        heroes += unit->IsHero ? 1 : 0;
        for (const auto& attack : unit->Attacks) {
            effects.insert(static_cast<int>(attack->EffectType));
            kinds.insert(static_cast<int>(attack->AttackTypesList));
            styles.insert(static_cast<int>(attack->UniteType));
        }
    }
    // Counts distinct values over the attacks of all units, not the attacks themselves. The
    // numbers are exact, so a template that brings in a further value fails here until the number
    // is raised.
    EXPECT_EQ(effects.size(), 10u);
    EXPECT_EQ(kinds.size(), 9u);
    EXPECT_EQ(styles.size(), 4u);
    // Asks only that these four are present; further race folders are allowed.
    for (const char* race : {"Human", "Horde", "Unholy", "Neutrals"}) EXPECT_TRUE(races.count(race)) << race;
    EXPECT_GE(giants, 3);
    EXPECT_GE(heroes, 3);
}

TEST(UnitesContent, EverySquadTemplateStandsOnTheGrid) {
    TestWorld world;
    auto squads = Templates("Prefabs/Squads", false);
    ASSERT_GE(squads.size(), 6u);
    for (const auto& path : squads) {
        SCOPED_TRACE(path);
        auto made = world->Instantiate(path, nullptr);
        ASSERT_TRUE(made) << made.Error();
        UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(*made);
        ASSERT_NE(squad, nullptr);
        // Init runs before the unit list and the employed positions are read; keep this order.
        squad->Init();
        ASSERT_FALSE(squad->Unites.empty());
        EXPECT_LE(squad->GetCountEmployedPositions(), UniteSquad::MAX_COUNT_UNITES);
        std::set<std::pair<int, int>> taken;
        for (const auto& member : squad->Unites) {
            UniteProperties* unit = member.Get();
            EXPECT_TRUE(unit->Line == 0 || unit->Line == 1) << unit->Name;
            EXPECT_TRUE(unit->Position >= 0 && unit->Position <= 2) << unit->Name;
            // insert reports false when the pair is already in the set, which is how two units on
            // one cell are found.
            EXPECT_TRUE(taken.insert({unit->Line, unit->Position}).second) << unit->Name << " shares a cell";
            if (unit->IsGiant) {
                EXPECT_EQ(unit->Line, 0) << unit->Name;
                EXPECT_TRUE(taken.insert({1, unit->Position}).second) << "the cell behind the giant is taken";
            }
        }
        world->Destroy(*made);
        world.Frames(1);
    }
}

TEST(UnitesContent, EveryBattleSceneHasTwelveDistinctCellsAndACamera) {
    TestWorld world;
    for (const char* path : {"Prefabs/BattleScenes/RoadBattleScene1", "Prefabs/BattleScenes/CastleBattleScene1",
                             "Prefabs/BattleScenes/CatacombsBattleScene1"}) {
        SCOPED_TRACE(path);
        auto made = world->Instantiate(path, nullptr);
        ASSERT_TRUE(made) << made.Error();
        auto cells = (*made)->GetComponentsInChildren<BattlePosition>(true);
        // Twelve is two teams times the two lines and three positions accepted in the squad test.
        ASSERT_EQ(cells.size(), 12u);
        std::set<std::tuple<int, int, int>> seen;
        for (BattlePosition* cell : cells) {
            EXPECT_TRUE(seen.insert({static_cast<int>(cell->Team), cell->Line, cell->Position}).second);
            // The two sides face each other.
            float facing = cell->Object().GetTransform().Forward().x;
            // Cells of Team1 must look towards positive x and those of the other team must not.
            EXPECT_EQ(facing > 0, cell->Team == Teams::Team1);
        }
        auto* camera = (*made)->GetComponentInChildren<Camera>(true);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->Object().Tag, "MainCamera");
        world->Destroy(*made);
        world.Frames(1);
    }
}
