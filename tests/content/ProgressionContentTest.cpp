/*
 * Makes the shipped race, unit, hero and skill templates in a test world and checks that their
 * data keeps the rules that careers, hiring and hero skills depend on. The helpers read a career
 * tree straight from the scene: a stage's place comes from its nesting and its Level number, so
 * the tests can compare that view with what RaceOfUnites and CareerUniteStage work out. The first
 * tests look at templates one by one; the later ones load Mission1 or learn professions and
 * skills, then look at the changed units. Instantiate returns a result that has to be tested
 * before it is dereferenced, and the tests call Init on a squad before they walk its Unites.
 * SCOPED_TRACE names the race, stage or hero in a failure, since most checks run inside loops.
 */
#include "support/TestWorld.h"

#include "items/AvailableEffectsLevelOfHero.h"
#include "items/BonusEffect.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "platform/Animator.h"
#include "turns/PlayerController.h"
#include "units/Attack.h"
#include "units/CareerUniteStage.h"
#include "units/HireHeroSquadInfo.h"
#include "units/RaceOfUnites.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The tests that loop over this array cover a further race as soon as its path is added here. The
// hero squad test keeps a table of its own, which needs a new row as well.
const char* const RACES[] = {"Prefabs/Races/HumanRace", "Prefabs/Races/HordeRace", "Prefabs/Races/UnholyRace"};
// Used in two ways: below BANNERET_CONTENT_DIR as a directory on disk, and as the front part of
// the template path given to Instantiate.
const char* const SKILLS_FOLDER = "Prefabs/Effects/Skills";

// Binary mode leaves the bytes as they are, so keys outside ASCII are compared byte for byte. A
// file that cannot be opened gives an empty string; the fault then shows up as a failed search for
// each key, not here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns a key into the form it has inside an XML attribute. The ampersand is the one character
// replaced; the rest is copied unchanged, so a key without it comes back as it was.
std::string Escaped(const std::string& key) {
    std::string out;
    for (char c : key) out += c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

// The two language files, read once per test.
struct Languages {
    std::string English = ReadFile(fs::path(BANNERET_CONTENT_DIR) / "Languages" / "english.xml");
    std::string Russian = ReadFile(fs::path(BANNERET_CONTENT_DIR) / "Languages" / "russian.xml");
    // Searches for the complete opening tag, with the quote that ends the id, so a longer key that
    // merely begins with this one does not count as a match. The text inside the entry is not
    // looked at. Both checks are EXPECT, so a key absent from both languages is reported twice in
    // one run.
    void ExpectKey(const std::string& key) const {
        std::string tag = "<l id=\"" + Escaped(key) + "\">";
        EXPECT_NE(English.find(tag), std::string::npos) << "no English text for \"" << key << "\"";
        EXPECT_NE(Russian.find(tag), std::string::npos) << "no Russian text for \"" << key << "\"";
    }
};

// The follow-ups of a stage as the career rules find them: the stages inside its object one level
// deeper, in scene order.
std::vector<CareerUniteStage*> FollowUps(CareerUniteStage& stage) {
    std::vector<CareerUniteStage*> next;
    // The search covers the whole subtree, and the level test cuts it down to direct follow-ups:
    // below a stage of level 1 it keeps the stages of level 2 and drops those of level 3.
    for (CareerUniteStage* inside : stage.Object().GetComponentsInChildren<CareerUniteStage>(true))
        if (inside != &stage && inside->Level == stage.Level + 1) next.push_back(inside);
    return next;
}

// Goes by Level alone, wherever the stage lies in the race. That a root is a direct child of the
// race record is checked separately in the career tree test.
std::vector<CareerUniteStage*> Roots(SceneObject& race) {
    std::vector<CareerUniteStage*> roots;
    for (CareerUniteStage* stage : race.GetComponentsInChildren<CareerUniteStage>(true))
        if (stage->Level == 1) roots.push_back(stage);
    return roots;
}

// Levels below the stage along its deepest branch.
int Depth(CareerUniteStage& stage) {
    // A stage without follow-ups has depth 0, and a chain of levels 1, 2, 3 gives its root depth
    // 2. The recursion ends because each step goes to a stage one level higher inside the current
    // one.
    int deepest = 0;
    for (CareerUniteStage* next : FollowUps(stage)) deepest = std::max(deepest, 1 + Depth(*next));
    return deepest;
}

// Answers for the whole tree below the stage, not just for the stage itself: a root with a single
// follow-up still has a fork when that follow-up splits in two.
bool HasFork(CareerUniteStage& stage) {
    std::vector<CareerUniteStage*> next = FollowUps(stage);
    if (next.size() >= 2) return true;
    for (CareerUniteStage* follow : next)
        if (HasFork(*follow)) return true;
    return false;
}

// Damage of one turn: a double attack strikes twice, an attack on all targets counts double.
int Punch(const UniteProperties& unit) {
    // The unit must have at least one attack, because front() on an empty list is undefined.
    // Further attacks do not add to the result.
    const Attack& first = *unit.Attacks.front();
    int punch = first.Damage;
    if (first.EffectType == Attack::EffectTypes::DoubleAttack) punch *= 2;
    // The two doublings multiply: 30 damage as a double attack on all targets counts as 30 * 2 * 2
    // = 120.
    if (unit.TargetCount == UniteProperties::TargetCountTypes::All) punch *= 2;
    return punch;
}

// What kind of fighter a unit is: reach, targets, side, what its attack does and its style.
auto Kind(const UniteProperties& unit) {
    // The enum values become plain ints, so that the tuples compare directly and print as readable
    // numbers when a check fails. Damage and hit points are left out on purpose of the comparison:
    // two units that differ in strength alone have the same kind.
    const Attack& first = *unit.Attacks.front();
    return std::make_tuple(static_cast<int>(unit.DamageAreaType), static_cast<int>(unit.TargetCount),
                           static_cast<int>(unit.TargetType), static_cast<int>(first.EffectType),
                           static_cast<int>(first.UniteType));
}

// Unit templates by path, each made once and kept until the world goes.
class Units {
public:
    // Keeps a reference to the world, which therefore has to outlive this object. The tests
    // declare the TestWorld first for that reason.
    explicit Units(World& world) : _world(world) {}
    UniteProperties* Get(const std::string& path) {
        auto found = _made.find(path);
        if (found != _made.end()) return found->second;
        auto made = _world.Instantiate(path, nullptr);
        UniteProperties* unit = made ? (*made)->GetComponent<UniteProperties>() : nullptr;
        // A null result is stored too, for a template that cannot be made or that has no
        // UniteProperties. Asking again then returns null without a second attempt, so callers
        // check the pointer before using it.
        _made[path] = unit;
        return unit;
    }

private:
    World& _world;
    std::map<std::string, UniteProperties*> _made;
};
}  // namespace

TEST(ProgressionContent, EveryProfessionIsAUnitWithPortraitFigureAndTextsInBothLanguages) {
    TestWorld world;
    Languages languages;
    Units units(*world);
    int professions = 0;
    for (const char* path : RACES) {
        SCOPED_TRACE(path);
        auto race = world->Instantiate(path, nullptr);
        ASSERT_TRUE(race) << race.Error();
        ASSERT_NE((*race)->GetComponent<RaceOfUnites>(), nullptr);
        // Filled anew for each race, so two races may share a unit but one race may not use it
        // twice. The unit path is also the key under which a race looks up its stages.
        std::set<std::string> keys;
        for (CareerUniteStage* stage : (*race)->GetComponentsInChildren<CareerUniteStage>(true)) {
            SCOPED_TRACE(stage->UnitePrefabPath);
            ++professions;
            EXPECT_TRUE(keys.insert(stage->UnitePrefabPath).second) << "two stages of one race share a unit";
            UniteProperties* unit = units.Get(stage->UnitePrefabPath);
            ASSERT_NE(unit, nullptr) << "no unit template";
            // The path a unit carries must be the one it was made from. The swordsman test below
            // recognises units by this field, both before and after a promotion.
            EXPECT_EQ(unit->MainUnitePrefabPath, stage->UnitePrefabPath);
            EXPECT_FALSE(unit->IsHero);
            EXPECT_FALSE(world->GetContent().ResolvePicture(unit->UniteSpritePath).empty()) << unit->UniteSpritePath;
            // The same field name means different things on the two types: on a stage
            // UnitePrefabPath leads to the unit template, on the unit it leads to the figure with
            // the Animator.
            auto figure = world->Instantiate(unit->UnitePrefabPath, nullptr);
            ASSERT_TRUE(figure) << figure.Error();
            EXPECT_NE((*figure)->GetComponent<Animator>(), nullptr);
            // The figure was made for this one check and goes at once, while the unit itself stays
            // in the Units cache.
            world->Destroy(*figure);
            languages.ExpectKey(unit->Name);
            EXPECT_FALSE(unit->Description.empty()) << unit->Name;
            languages.ExpectKey(unit->Description);
            for (const auto& attack : unit->Attacks) languages.ExpectKey(attack->Name);
            EXPECT_GT(stage->MoneyCostToLearnUniteProfession, 0);
        }
    }
    // Counts stages over the three races together. Without a lower bound the test would pass on
    // races that hold no stages, because the loop body would not run.
    EXPECT_GE(professions, 30);
}

TEST(ProgressionContent, EveryCareerTreeHasTwoLevelsBelowItsRootAForkAndGrowingProfessions) {
    TestWorld world;
    Units units(*world);
    for (const char* path : RACES) {
        SCOPED_TRACE(path);
        auto race = world->Instantiate(path, nullptr);
        ASSERT_TRUE(race) << race.Error();
        std::vector<CareerUniteStage*> roots = Roots(**race);
        ASSERT_GE(roots.size(), 3u);
        for (CareerUniteStage* root : roots) {
            SCOPED_TRACE(root->UnitePrefabPath);
            // The first star takes the object pointer out of the result and the second reaches the
            // object, whose address is then compared with the root's parent.
            EXPECT_EQ(root->Object().Parent(), &**race) << "a root lies directly in the race record";
            EXPECT_TRUE(root->Selected) << "a root starts learned, or its follow-ups could never be learned";
            // Depth counts steps below the root, so 2 asks for stages of levels 1, 2 and 3 along
            // at least one branch.
            EXPECT_GE(Depth(*root), 2);
            EXPECT_TRUE(HasFork(*root));
        }
        for (CareerUniteStage* stage : (*race)->GetComponentsInChildren<CareerUniteStage>(true)) {
            SCOPED_TRACE(stage->UnitePrefabPath);
            EXPECT_TRUE(stage->Enabled);
            if (stage->Level > 1) {
                EXPECT_FALSE(stage->Selected) << "professions are learned in the game, not given";
                // The search starts at the parent object so that the stage cannot find itself.
                // Together with the level check below it rejects a gap: a level 3 stage placed
                // directly inside a level 1 stage fails, since 1 + 1 is not 3.
                CareerUniteStage* parent = stage->Object().Parent()
                                               ? stage->Object().Parent()->GetComponentInParent<CareerUniteStage>()
                                               : nullptr;
                ASSERT_NE(parent, nullptr) << "a profession lies inside the stage it follows";
                EXPECT_EQ(parent->Level + 1, stage->Level);
            }
            UniteProperties* from = units.Get(stage->UnitePrefabPath);
            ASSERT_NE(from, nullptr);
            std::vector<CareerUniteStage*> next = FollowUps(*stage);
            for (CareerUniteStage* follow : next) {
                SCOPED_TRACE(follow->UnitePrefabPath);
                UniteProperties* to = units.Get(follow->UnitePrefabPath);
                ASSERT_NE(to, nullptr);
                // A giant fills two cells: changing to or from one would break the squad's grid.
                EXPECT_EQ(to->IsGiant, from->IsGiant);
                // More hit points or a harder punch is enough, so a follow-up may lose in one of
                // them if it gains in the other. The reward for killing it and its hiring price
                // must rise strictly, while the experience it needs may stay equal.
                EXPECT_TRUE(to->MaxHp > from->MaxHp || Punch(*to) > Punch(*from)) << "no stronger than " << from->Name;
                EXPECT_GT(to->ExperienceForKilling, from->ExperienceForKilling);
                EXPECT_GT(to->MoneyCostToHireUnite, from->MoneyCostToHireUnite);
                EXPECT_GE(to->NextExperience, from->NextExperience);
                // A root starts learned, so its learning price is no step in the rising row. The
                // comparison begins with the step from level 2 to level 3.
                if (stage->Level > 1) {
                    EXPECT_GT(follow->MoneyCostToLearnUniteProfession, stage->MoneyCostToLearnUniteProfession);
                }
            }
            // Compares each pair of follow-ups once; with three of them these are 0-1, 0-2 and
            // 1-2. The loop above has already asserted that their units exist, which is why Get is
            // dereferenced without a check.
            for (std::size_t i = 0; i < next.size(); ++i)
                for (std::size_t j = i + 1; j < next.size(); ++j)
                    EXPECT_NE(Kind(*units.Get(next[i]->UnitePrefabPath)), Kind(*units.Get(next[j]->UnitePrefabPath)))
                        << "the two choices of a fork fight alike: " << next[i]->UnitePrefabPath << " and "
                        << next[j]->UnitePrefabPath;
        }
    }
}

TEST(ProgressionContent, EveryRaceHiresHeroSquadsOfItsOwnRace) {
    TestWorld world;
    // Pairs each race path with the enum value its record and squads must carry and the folder its
    // hired units must come from. The folder is compared with the very start of the unit path, so
    // finding it further along does not count.
    const std::vector<std::tuple<std::string, Races, std::string>> races = {
        {"Prefabs/Races/HumanRace", Races::Human, "Prefabs/Unites/Human/"},
        {"Prefabs/Races/HordeRace", Races::Horde, "Prefabs/Unites/Horde/"},
        {"Prefabs/Races/UnholyRace", Races::Unholy, "Prefabs/Unites/Unholy/"}};
    for (const auto& [path, expected, folder] : races) {
        SCOPED_TRACE(path);
        auto race = world->Instantiate(path, nullptr);
        ASSERT_TRUE(race) << race.Error();
        RaceOfUnites* record = (*race)->GetComponent<RaceOfUnites>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Race, expected);
        // An empty list would skip the loop below and let the race pass without a single hero
        // having been looked at.
        ASSERT_FALSE(record->AvailableHeroesSquadsPrefabsToHire().empty());
        for (const std::string& heroPath : record->AvailableHeroesSquadsPrefabsToHire()) {
            SCOPED_TRACE(heroPath);
            auto hero = world->Instantiate(heroPath, nullptr);
            ASSERT_TRUE(hero) << hero.Error();
            DrawPath* mapHero = (*hero)->GetComponent<DrawPath>();
            ASSERT_NE(mapHero, nullptr);
            EXPECT_EQ(mapHero->PrefabPath, heroPath) << "a save recreates the hero from this path";
            UniteSquad* squad = (*hero)->GetComponentInChildren<UniteSquad>(true);
            ASSERT_NE(squad, nullptr);
            EXPECT_EQ(squad->Race, expected);
            // No frame runs in this test, so Init is called by hand before the members are
            // counted.
            squad->Init();
            int leaders = 0;
            for (const auto& member : squad->Unites) leaders += member.Get()->IsHero ? 1 : 0;
            // Exactly one, because the hero of a squad is looked up as the first member with
            // IsHero set; a second one would make the leader depend on the order of the members.
            EXPECT_EQ(leaders, 1);
            world->Destroy(*hero);
        }
        // What the castles hire is the roots, each a unit of the race's own folder.
        for (const std::string& unit : record->AvailableUnitesPrefabsToHire())
            EXPECT_EQ(unit.rfind(folder, 0), 0u) << unit;
    }
}

// A castle fills a squad with two of the first unit of its owner's hire list in front and another
// soldier of the list behind, and tops a hero's squad up with the first unit or the second
// soldier: every race heads its list with a soldier (two giants never fit a squad filled from
// three free places) and offers at least two soldiers.
TEST(ProgressionContent, EveryRaceHeadsItsHireListWithASoldierAndOffersASecondOne) {
    TestWorld world;
    for (const char* path : RACES) {
        SCOPED_TRACE(path);
        auto race = world->Instantiate(path, nullptr);
        ASSERT_TRUE(race) << race.Error();
        RaceOfUnites* record = (*race)->GetComponent<RaceOfUnites>();
        ASSERT_NE(record, nullptr);
        const std::vector<std::string>& hireList = record->AvailableUnitesPrefabsToHire();
        ASSERT_GE(hireList.size(), 2u);
        int soldiers = 0;
        for (std::size_t i = 0; i < hireList.size(); ++i) {
            SCOPED_TRACE(hireList[i]);
            auto unit = world->Instantiate(hireList[i], nullptr);
            ASSERT_TRUE(unit) << unit.Error();
            UniteProperties* unite = (*unit)->GetComponent<UniteProperties>();
            ASSERT_NE(unite, nullptr);
            // The ban on giants holds for the head of the list alone. Later entries may be giants
            // as long as enough soldiers remain.
            if (i == 0) {
                EXPECT_FALSE(unite->IsGiant) << "the head of the list is hired twice in front";
            }
            // The head counts as well, so one more soldier further down is enough. Soldier, giant,
            // soldier gives 2 and passes; soldier, giant, giant gives 1 and fails.
            soldiers += unite->IsGiant ? 0 : 1;
            world->Destroy(*unit);
        }
        EXPECT_GE(soldiers, 2);
    }
}

TEST(ProgressionContent, Mission1PlayersCarryTheRaceRecordsWithTheirCareerTrees) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(1);
    // Collects the races met in the loop. The two checks at the end then fail if the scene has no
    // players or lacks one of these races; an Unholy player is not required.
    std::set<Races> seen;
    for (PlayerController* player : world->FindAll<PlayerController>()) {
        SCOPED_TRACE(player->Name);
        RaceOfUnites* race = player->RaceOfUnites();
        ASSERT_NE(race, nullptr);
        seen.insert(race->Race);
        // The hire list has one entry for each root stage. The numbers are compared here, not the
        // paths.
        EXPECT_EQ(race->CareerUniteStages().size(), race->AvailableUnitesPrefabsToHire().size());
        for (const auto& root : race->CareerUniteStages()) {
            EXPECT_TRUE(root->Selected) << root->UnitePrefabPath;
            EXPECT_GE(Depth(*root.Get()), 2) << root->UnitePrefabPath;
        }
        EXPECT_FALSE(race->HireHeroSquadInfos().empty());
    }
    EXPECT_TRUE(seen.count(Races::Human));
    EXPECT_TRUE(seen.count(Races::Horde));
}

TEST(ProgressionContent, SkillTemplatesCoverEveryBonusEffectTypeWithTextsInBothLanguages) {
    TestWorld world;
    Languages languages;
    std::set<BonusEffect::BonusEffectTypes> types;
    // Reads the folder itself, so a new skill is tested without being listed here. The order of
    // the entries is unspecified and no check relies on it. Any file in the folder is taken for a
    // template and fails the test if it cannot be made.
    for (const auto& entry : fs::directory_iterator(fs::path(BANNERET_CONTENT_DIR) / SKILLS_FOLDER)) {
        // The stem drops the file extension, and the slash is added by hand so that the path has
        // the same form as PrefabPath on each platform.
        std::string path = std::string(SKILLS_FOLDER) + "/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto made = world->Instantiate(path, nullptr);
        ASSERT_TRUE(made) << made.Error();
        std::vector<BonusEffect*> effects = (*made)->GetComponentsInChildren<BonusEffect>(true);
        // An ASSERT, because front() on the next line needs an element.
        ASSERT_EQ(effects.size(), 1u) << "a skill is one effect";
        BonusEffect& skill = *effects.front();
        EXPECT_EQ(skill.PrefabPath, path) << "a save recreates a learned skill from this path";
        EXPECT_EQ(skill.BonusEffectTimeType, BonusEffect::BonusEffectTimeTypes::AllTime);
        EXPECT_NE(skill.BonusEffectTargetType, BonusEffect::BonusEffectTargetTypes::ForOneUnite)
            << "a one-unit effect is a potion's, gone at the next day";
        EXPECT_GT(skill.EffectValue, 0);
        EXPECT_GT(skill.Priority, 0);
        languages.ExpectKey(skill.Name);
        languages.ExpectKey(skill.Description);
        types.insert(skill.BonusEffectType);
        world->Destroy(*made);
    }
    // The set counts a type once however many templates have it. The number is exact: a type
    // without a template fails, and so does an eleventh type until this number is raised.
    EXPECT_EQ(types.size(), 10u);
}

TEST(ProgressionContent, EachRaceBuildsItsStageMapWithoutDuplicatesAndTheRulesSeeTheSameFollowUps) {
    TestWorld world;
    for (const char* path : RACES) {
        SCOPED_TRACE(path);
        // Has to exist before the race is made, so that messages logged during the making are
        // recorded too.
        LogRecorder log;
        auto race = world->Instantiate(path, nullptr);
        ASSERT_TRUE(race) << race.Error();
        RaceOfUnites* record = (*race)->GetComponent<RaceOfUnites>();
        ASSERT_NE(record, nullptr);
        std::vector<CareerUniteStage*> stages = (*race)->GetComponentsInChildren<CareerUniteStage>(true);
        // The map is keyed by unit path, so two stages with the same path would fall together and
        // leave it smaller than the list of stages.
        EXPECT_EQ(record->AllCareerUniteStages().size(), stages.size());
        // Read after the stage map was asked for, so that messages logged by that call also count.
        // A single line is enough to fail the test.
        for (const auto& line : log.Lines()) ADD_FAILURE() << line;
        for (CareerUniteStage* stage : stages) {
            SCOPED_TRACE(stage->UnitePrefabPath);
            // Compares addresses: the map must lead to this very stage, not to one that looks the
            // same. A path that is absent makes at() throw, which also fails the test.
            EXPECT_EQ(record->AllCareerUniteStages().at(stage->UnitePrefabPath).Get(), stage);
            std::vector<CareerUniteStage*> rules;
            for (const auto& next : stage->NextCareerUniteStages()) rules.push_back(next.Get());
            // Order matters in this comparison, since the learning test takes the first two
            // follow-ups by index.
            EXPECT_EQ(rules, FollowUps(*stage));
            // Every profession that leads on holds its units back until one follow-up is learned.
            CareerUniteStage* next = nullptr;
            // Nothing beyond the roots is learned in a race just made, so a stage with follow-ups
            // must answer false and a stage at the end of its branch true.
            EXPECT_EQ(stage->TryGetNextLevel(next), rules.empty());
        }
    }
}

TEST(ProgressionContent, LearningOneProfessionOfEveryForkClosesTheOtherAndItsFollowUps) {
    TestWorld world;
    for (const char* path : RACES) {
        SCOPED_TRACE(path);
        auto race = world->Instantiate(path, nullptr);
        ASSERT_TRUE(race) << race.Error();
        for (CareerUniteStage* root : Roots(**race)) {
            SCOPED_TRACE(root->UnitePrefabPath);
            const auto& choices = root->NextCareerUniteStages();
            // Stricter than HasFork: the root itself must split here, because the test learns one
            // of its follow-ups and expects the other to close.
            ASSERT_GE(choices.size(), 2u);
            CareerUniteStage& first = *choices[0].Get();
            CareerUniteStage& second = *choices[1].Get();
            // Exactly the price, to show that this amount is enough and that LearnProfession takes
            // it from the variable passed in, leaving 0.
            int gold = first.MoneyCostToLearnUniteProfession;
            ASSERT_TRUE(CareerUniteStage::LearnProfession(first, root, gold));
            EXPECT_EQ(gold, 0);
            EXPECT_FALSE(second.Enabled) << "the competing profession is closed";
            for (const auto& after : second.NextCareerUniteStages()) EXPECT_FALSE(after->Enabled);
            // A large sum, so that the closed branch and not the price is the reason for the
            // refusal. The amount must also be untouched afterwards.
            gold = 100000;
            EXPECT_FALSE(CareerUniteStage::LearnProfession(second, root, gold));
            EXPECT_EQ(gold, 100000);
            // The chosen branch leads on: its own follow-up can now be learned.
            for (const auto& after : first.NextCareerUniteStages()) {
                EXPECT_TRUE(after->Enabled);
                // Pays from the same purse in each pass. If the first choice had two follow-ups,
                // learning one would close the other and the next pass would fail on Enabled, so
                // the loop expects a chain at this point, not another fork.
                EXPECT_TRUE(CareerUniteStage::LearnProfession(*after.Get(), &first, gold)) << after->UnitePrefabPath;
            }
        }
    }
}

TEST(ProgressionContent, AHumanSwordsmanWaitsForItsProfessionAndBecomesAManAtArmsOnceItIsLearned) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(1);
    SceneObject* hero = world->Find("HeroHuman1");
    ASSERT_NE(hero, nullptr);
    UniteSquad* squad = hero->GetComponentInChildren<UniteSquad>(true);
    ASSERT_NE(squad, nullptr);
    UniteProperties* swordsman = nullptr;
    for (const auto& member : squad->Unites)
        if (member->MainUnitePrefabPath == "Prefabs/Unites/Human/Swordsman") swordsman = member.Get();
    ASSERT_NE(swordsman, nullptr);
    CareerUniteStage* stage = swordsman->FindCareerStage();
    ASSERT_NE(stage, nullptr) << "the swordsman is in the human player's tree";
    const int need = swordsman->GetExperianceForNextLevel();
    // Despite its name the call adds to what the unit has. If the need were 100, adding 110 would
    // leave 99 at level 1, because no follow-up of the swordsman's stage is learned yet.
    swordsman->SetExperiance(need + 10);
    EXPECT_EQ(swordsman->Level, 1);
    EXPECT_EQ(swordsman->Experience, need - 1) << "held one point short until a profession is learned";

    // Taken from the player marked IsMine, because the profession must be learned in the same tree
    // in which the swordsman's stage was found.
    RaceOfUnites* race = nullptr;
    for (PlayerController* player : world->FindAll<PlayerController>())
        if (player->IsMine) race = player->RaceOfUnites();
    ASSERT_NE(race, nullptr);
    CareerUniteStage* manAtArms = race->AllCareerUniteStages().at("Prefabs/Unites/Human/ManAtArms").Get();
    // A purse local to the test; the player's own gold is not involved.
    int gold = 1000;
    ASSERT_TRUE(CareerUniteStage::LearnProfession(*manAtArms, stage, gold));
    // Read before the level-up, since the promotion puts another unit in the swordsman's place and
    // that unit must stand in the same cell.
    const int line = swordsman->Line, position = swordsman->Position;
    // The one point held back above: with a need of 100 this makes 99 + 1 = 100, and now that a
    // follow-up is learned the level-up goes through.
    swordsman->SetExperiance(1);
    UniteProperties* promoted = swordsman->ReplacedBy();
    ASSERT_NE(promoted, nullptr) << "the level-up changed the profession";
    EXPECT_EQ(promoted->MainUnitePrefabPath, "Prefabs/Unites/Human/ManAtArms");
    EXPECT_EQ(promoted->Line, line);
    EXPECT_EQ(promoted->Position, position);
    // The old unit is still read here, which works because no frame has run since it was replaced.
    EXPECT_GT(promoted->MaxHp, swordsman->MaxHp);
}

namespace {
// Every map hero of Mission1 and every hero squad a race hires, made in the world.
std::vector<SceneObject*> ShippedHeroes(TestWorld& world) {
    std::vector<SceneObject*> heroes;
    // Collected before the hired squads are made, as those carry a DrawPath too and would
    // otherwise be listed twice.
    for (DrawPath* hero : world->FindAll<DrawPath>()) heroes.push_back(&hero->Object());
    for (const char* path : RACES) {
        auto race = world->Instantiate(path, nullptr);
        EXPECT_TRUE(race) << race.Error();
        // ASSERT cannot be used in a function that returns a value, so the EXPECT above records
        // the failure and this line skips the race.
        if (!race) continue;
        for (const std::string& heroPath :
             (*race)->GetComponent<RaceOfUnites>()->AvailableHeroesSquadsPrefabsToHire()) {
            auto hero = world->Instantiate(heroPath, nullptr);
            EXPECT_TRUE(hero) << hero.Error();
            if (hero) heroes.push_back(*hero);
        }
    }
    return heroes;
}

// Returns null for a squad without a hero, so the callers assert the result. The squad must have
// its members by then, which is why they call Init first.
UniteProperties* HeroUnit(UniteSquad& squad) {
    for (const auto& member : squad.Unites)
        if (member->IsHero) return member.Get();
    return nullptr;
}
}  // namespace

TEST(ProgressionContent, EveryShippedHeroCommandsAsManyPlacesAsItsSquadFills) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(1);
    std::vector<SceneObject*> heroes = ShippedHeroes(world);
    // Gives the heroes made by ShippedHeroes a frame of their own before they are read; the frame
    // above came too early for them.
    world.Frames(1);
    ASSERT_GE(heroes.size(), 7u);
    for (SceneObject* hero : heroes) {
        SCOPED_TRACE(hero->Name);
        UniteSquad* squad = hero->GetComponentInChildren<UniteSquad>(true);
        ASSERT_NE(squad, nullptr);
        squad->Init();
        UniteProperties* leader = HeroUnit(*squad);
        ASSERT_NE(leader, nullptr);
        // Compares places, not units, since a giant fills two of them. A hero may lead more places
        // than are filled.
        EXPECT_GE(leader->GetMaxCountUnites(), squad->GetCountEmployedPositions())
            << "the hero leads fewer places than its squad fills";
    }
}

TEST(ProgressionContent, EveryShippedHeroHasASkillListOfEveryTypeThatCanStillActAndAllTenAcrossTheHeroes) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(1);
    std::vector<SceneObject*> heroes = ShippedHeroes(world);
    world.Frames(1);
    std::set<BonusEffect::BonusEffectTypes> overall;
    for (SceneObject* hero : heroes) {
        SCOPED_TRACE(hero->Name);
        auto* skills = hero->GetComponent<AvailableEffectsLevelOfHero>();
        ASSERT_NE(skills, nullptr) << "no skill list";
        UniteSquad* squad = hero->GetComponentInChildren<UniteSquad>(true);
        ASSERT_NE(squad, nullptr);
        squad->Init();
        // The lookup from the squad must reach the component on the hero object, although the
        // squad may sit deeper in the hierarchy.
        EXPECT_EQ(AvailableEffectsLevelOfHero::Of(*squad), skills);
        EXPECT_TRUE(skills->CheckedEffects.empty()) << "a new hero has learned nothing";
        UniteProperties* leader = HeroUnit(*squad);
        ASSERT_NE(leader, nullptr);
        // Places the hero could still gain before the squad limit. A Commander skill adds one
        // place, so this is also the largest number of such skills that can have an effect.
        const int freePlaces = UniteSquad::MAX_COUNT_UNITES - leader->GetMaxCountUnites();
        std::vector<const BonusEffect*> all = skills->GetAvailable(100);  // a level high enough to offer every skill
        // With equal sizes, an index into the offered list also fits BonusEffectsPrefabs, which
        // the message below uses to name the template that failed.
        ASSERT_EQ(all.size(), skills->BonusEffectsPrefabs.size());
        std::set<BonusEffect::BonusEffectTypes> types;
        int commanders = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            ASSERT_NE(all[i], nullptr) << skills->BonusEffectsPrefabs[i].Path;
            types.insert(all[i]->BonusEffectType);
            commanders += all[i]->BonusEffectType == BonusEffect::BonusEffectTypes::Commander ? 1 : 0;
        }
        overall.insert(types.begin(), types.end());
        // Every type, except command beyond a full squad, which would be a wasted skill point.
        EXPECT_EQ(types.size(), freePlaces > 0 ? 10u : 9u);
        // With 2 places left the list may hold one or two Commander skills; with none left it may
        // not hold any, which agrees with the nine types asked for above.
        EXPECT_LE(commanders, freePlaces);
        // The first offers are what a hero of the lowest levels chooses from, the computer's too.
        EXPECT_EQ(skills->GetAvailable(2).size(), 2u);
        EXPECT_TRUE(skills->GetAvailableWithMaxPriority(2).has_value());
    }
    // Joined over the heroes, because one whose squad is already at the limit has no Commander
    // skill and reaches nine types at most.
    EXPECT_EQ(overall.size(), 10u);
}

TEST(ProgressionContent, ALearnedSkillShowsOnTheHeroAndItsSquad) {
    TestWorld world;
    auto made = world->Instantiate("Prefabs/Heroes/UnholyNecromancerHero", nullptr);
    ASSERT_TRUE(made) << made.Error();
    world.Frames(1);
    auto* skills = (*made)->GetComponent<AvailableEffectsLevelOfHero>();
    ASSERT_NE(skills, nullptr);
    UniteSquad* squad = (*made)->GetComponentInChildren<UniteSquad>(true);
    ASSERT_NE(squad, nullptr);
    squad->Init();
    UniteProperties* leader = HeroUnit(*squad);
    ASSERT_NE(leader, nullptr);
    // The first member that is not the hero stands for the rest of the squad when the effect of
    // the second skill is checked.
    UniteProperties* soldier = nullptr;
    for (const auto& member : squad->Unites)
        if (!member->IsHero && !soldier) soldier = member.Get();
    ASSERT_NE(soldier, nullptr);
    // The computer's first choice is the skill of highest priority among the first two offered.
    std::optional<int> choice = skills->GetAvailableWithMaxPriority(2);
    ASSERT_TRUE(choice.has_value());
    // The choice is an index into the list offered for level 2, not a skill. The same index is
    // passed to InstantiateBonusEffect below, so both must refer to the same list.
    const BonusEffect* record = skills->GetAvailable(2)[*choice];
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->BonusEffectType, BonusEffect::BonusEffectTypes::Commander);
    // Read before learning, so that the check measures the gain of one place and does not depend
    // on how many the hero started with.
    const int before = leader->GetMaxCountUnites();
    skills->InstantiateBonusEffect(*choice, squad);
    EXPECT_EQ(leader->GetMaxCountUnites(), before + 1);
    // Tactics, the second skill, reaches every unit of the squad.
    ASSERT_EQ(skills->GetAvailable(2)[1]->BonusEffectType, BonusEffect::BonusEffectTypes::Experience);
    skills->InstantiateBonusEffect(1, squad);
    EXPECT_GT(soldier->ExperienceBonusEffectValue, 0);
    // The level is passed in and not read from the leader, so the hero need not have reached level
    // 3 for this check.
    EXPECT_EQ(skills->GetAvailablePoints(3), 0) << "two skills learned by a hero of level 3";
}
