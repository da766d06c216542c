/*
 * Loads small scenes whose numbers sit at or past the edge of what a field allows, and checks the
 * result from the loader through to the battle arithmetic. The first two tests wrap one component
 * in a scene, load it under a file name and compare both the log and the value that was kept. The
 * others start from loaded units and call the unit, squad and attack formulas, expecting exact
 * results or a stop at a limit. Each scene goes into a fresh TestWorld, but the maximum level
 * source belongs to the class, so the experience test has to put it back.
 */
#include "support/TestWorld.h"
#include "units/BonusEffectScenes.h"

#include "items/ItemInventory.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/Widget.h"
#include "turns/PlayerController.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {
// One component on one object, written on line 2 of "damaged.xml".
std::string OneComponent(const std::string& element) {
    return "<Scene name=\"damaged\">\n<Object name=\"o\">" + element + "</Object>\n</Scene>";
}

template <class T>
T* Loaded(TestWorld& world) {
    return world->Find("o")->GetComponent<T>();
}

struct NumberCase {
    const char* Element;  // the component with the one value under test
    const char* Field;
    bool Refused;
    double Kept;  // the field's value after the load: the default when refused
    std::function<double(TestWorld&)> Read;
};

// Builds a reader that looks the component up only when called, because the table is filled before
// any world exists. A double holds every 32-bit int exactly, so even INT_MAX can be compared with
// EXPECT_EQ.
template <class T, class V>
std::function<double(TestWorld&)> Read(V T::*member) {
    return [member](TestWorld& world) { return static_cast<double>(Loaded<T>(world)->*member); };
}
// Vectors are judged by y alone, so their rows put the number under test in the middle: "1 -1 1"
// would read as -1 if taken and reads as the default 1 when refused.
template <class T>
std::function<double(TestWorld&)> ReadY(glm::vec3 T::*member) {
    return [member](TestWorld& world) { return static_cast<double>((Loaded<T>(world)->*member).y); };
}
}  // namespace

TEST(DamagedContent, NumbersOutsideTheirFieldsRangeAreRefusedWithFileLineAndFieldAndTheDefaultStays) {
    using U = UniteProperties;
    // Neighbouring rows step over a limit: Level 1000 is taken, 1001 is refused and leaves 1.
    // Other numbers do not fit the type at all: -2147483649 is one below the smallest int, and
    // 1e39 is above the largest float, about 3.4e38. The low 32 bits of 4294967296 are 0, which is
    // also the default of Evasiveness, so in that row only the log check can tell a refusal from a
    // wrapped value.
    const NumberCase cases[] = {
        {R"(<UniteProperties Level="1000"/>)", "Level", false, 1000, Read(&U::Level)},
        {R"(<UniteProperties Level="1001"/>)", "Level", true, 1, Read(&U::Level)},
        {R"(<UniteProperties Level="0"/>)", "Level", true, 1, Read(&U::Level)},
        {R"(<UniteProperties MinLevel="2147483647"/>)", "MinLevel", true, 1, Read(&U::MinLevel)},
        {R"(<UniteProperties MaxHp="1000000" Hp="-1000000"/>)", "MaxHp", false, 1000000, Read(&U::MaxHp)},
        {R"(<UniteProperties MaxHp="1000001"/>)", "MaxHp", true, 100, Read(&U::MaxHp)},
        {R"(<UniteProperties Hp="-1000001"/>)", "Hp", true, 100, Read(&U::Hp)},
        {R"(<UniteProperties Accuracy="100"/>)", "Accuracy", false, 100, Read(&U::Accuracy)},
        {R"(<UniteProperties Accuracy="101"/>)", "Accuracy", true, 80, Read(&U::Accuracy)},
        {R"(<UniteProperties Accuracy="-1"/>)", "Accuracy", false, -1, Read(&U::Accuracy)},  // never hits
        {R"(<UniteProperties Accuracy="-100"/>)", "Accuracy", false, -100, Read(&U::Accuracy)},
        {R"(<UniteProperties Accuracy="-101"/>)", "Accuracy", true, 80, Read(&U::Accuracy)},
        {R"(<UniteProperties Accuracy="-2147483649"/>)", "Accuracy", true, 80, Read(&U::Accuracy)},
        {R"(<UniteProperties Evasiveness="-1"/>)", "Evasiveness", false, -1, Read(&U::Evasiveness)},  // never evades
        {R"(<UniteProperties Evasiveness="-101"/>)", "Evasiveness", true, 0, Read(&U::Evasiveness)},
        {R"(<UniteProperties Evasiveness="4294967296"/>)", "Evasiveness", true, 0, Read(&U::Evasiveness)},
        {R"(<UniteProperties Defense="-50"/>)", "Defense", false, -50, Read(&U::Defense)},  // takes more
        {R"(<UniteProperties Defense="-101"/>)", "Defense", true, 0, Read(&U::Defense)},
        {R"(<UniteProperties Initiative="-20"/>)", "Initiative", false, -20, Read(&U::Initiative)},
        {R"(<UniteProperties Initiative="-101"/>)", "Initiative", true, 60, Read(&U::Initiative)},
        {R"(<UniteProperties Block="-1"/>)", "Block", true, 0, Read(&U::Block)},
        {R"(<UniteProperties ExperienceForKilling="1000001"/>)", "ExperienceForKilling", true, 30,
         Read(&U::ExperienceForKilling)},
        {R"(<UniteProperties NextExperience="-100"/>)", "NextExperience", true, 100, Read(&U::NextExperience)},
        {R"(<UniteProperties Experience="2147483647"/>)", "Experience", false, INT_MAX, Read(&U::Experience)},
        {R"(<UniteProperties MoneyCostToHireUnite="-1"/>)", "MoneyCostToHireUnite", true, 100,
         Read(&U::MoneyCostToHireUnite)},
        {R"(<UniteProperties MaxCountUnites="7"/>)", "MaxCountUnites", true, 1, Read(&U::MaxCountUnites)},
        {R"(<Attack Damage="1000000"/>)", "Damage", false, 1000000, Read(&Attack::Damage)},
        {R"(<Attack Damage="1000001"/>)", "Damage", true, 0, Read(&Attack::Damage)},
        {R"(<Attack Damage="-2147483648"/>)", "Damage", true, 0, Read(&Attack::Damage)},
        {R"(<Attack MaxActionTimeInSteps="-1"/>)", "MaxActionTimeInSteps", true, 1,
         Read(&Attack::MaxActionTimeInSteps)},
        {R"(<UniteSquad MaxCountUnites="-1"/>)", "MaxCountUnites", true, 3, Read(&UniteSquad::MaxCountUnites)},
        {R"(<ItemInventory MoneyCost="-50"/>)", "MoneyCost", true, 200, Read(&ItemInventory::MoneyCost)},
        {R"(<MeshRenderer Segments="2"/>)", "Segments", true, 12, Read(&MeshRenderer::Segments)},
        {R"(<NavAgent Speed="nan"/>)", "Speed", true, 0, Read(&NavAgent::Speed)},
        {R"(<NavAgent Speed="inf"/>)", "Speed", true, 0, Read(&NavAgent::Speed)},
        {R"(<NavAgent Speed="1e39"/>)", "Speed", true, 0, Read(&NavAgent::Speed)},
        {R"(<NavAgent Speed="-1"/>)", "Speed", true, 0, Read(&NavAgent::Speed)},
        {R"(<Camera FieldOfView="180"/>)", "FieldOfView", true, 50, Read(&Camera::FieldOfView)},
        {R"(<Camera FieldOfView="-nan"/>)", "FieldOfView", true, 50, Read(&Camera::FieldOfView)},
        {R"(<Text FontSize="0"/>)", "FontSize", true, 18, Read(&Text::FontSize)},
        {R"(<BoxCollider Center="1 nan 2"/>)", "Center", true, 0, ReadY(&BoxCollider::Center)},
        {R"(<BoxCollider Size="1 -1 1"/>)", "Size", true, 1, ReadY(&BoxCollider::Size)},
        {R"(<BoxCollider Center="0 1000000 0"/>)", "Center", false, 1000000, ReadY(&BoxCollider::Center)},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.Element);
        TestWorld world;
        LogRecorder log;
        auto loaded = world->LoadSceneFromText(OneComponent(c.Element), "damaged.xml");
        ASSERT_TRUE(loaded) << "a bad value never stops the load: " << loaded.Error();
        const std::string where = std::string("damaged.xml:2: ") + c.Field + ": ";
        // Equality checks both ways: an accepted value must leave no message for its field. The
        // failure text tests for an empty log first, because a refusal that was never logged may
        // leave no front() to read.
        EXPECT_EQ(log.Contains(where), c.Refused) << (log.Lines().empty() ? "" : log.Lines().front());
        EXPECT_EQ(c.Read(world), c.Kept);
    }
}

TEST(DamagedContent, GoldTakesTheWholeRangeOfWholeNumbersAndNothingBeyond) {
    const struct {
        const char* Gold;
        bool Refused;
        int Kept;
    } cases[] = {{"2147483647", false, INT_MAX}, {"2147483648", true, 500}, {"0", false, 0}, {"-1", true, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Gold);
        TestWorld world;
        LogRecorder log;
        ASSERT_TRUE(world->LoadSceneFromText(OneComponent(std::string("<PlayerController Gold=\"") + c.Gold + "\"/>"),
                                             "damaged.xml"));
        EXPECT_EQ(log.Contains("damaged.xml:2: Gold: "), c.Refused);
        EXPECT_EQ(Loaded<PlayerController>(world)->Gold(), c.Kept);
    }
}

namespace {
// A unit at the top of every range the content allows, on its own in a squad.
// Its bonuses come from effects of its own.
const std::string TOP_UNIT = R"(<Scene name="top"><Object name="squad"><UniteSquad/>
  <Object name="unit"><UniteProperties Level="1000" MinLevel="1" MaxHp="1000000" Hp="1000000"
      NextExperience="1000000" ExperienceForKilling="1000000" Accuracy="100"/>
    <Object name="main"><Attack Damage="1000000"/></Object>)" +
                             bonus_effect_scenes::Effect("Attack", 1000) +
                             bonus_effect_scenes::Effect("Experience", 1000) +
                             bonus_effect_scenes::Effect("Accuracy", 100) + R"(</Object>
  <Object name="low"><UniteProperties Position="1" Level="1" MinLevel="1000" NextExperience="1000000"/>
    <Object name="low-main"><Attack Damage="1000000"/></Object>)" +
                             bonus_effect_scenes::Effect("Attack", -100) + R"(</Object>
</Object></Scene>)";
}  // namespace

// The scene holds both ends: "unit" stands 999 levels above its MinLevel with large bonuses, "low"
// 999 levels below with a bonus of -100 %. The steps build on each other, since later checks use
// the Hp and bonus set before them.
TEST(DamagedContent, TheFormulasStayWithinTheIntRangeAtTheEndsOfTheAllowedValues) {
    TestWorld world;
    LogRecorder log;
    ASSERT_TRUE(world->LoadSceneFromText(TOP_UNIT));
    // A refused value would be logged and replaced by its default, and the sums would then
    // describe another unit. The empty log rules that out.
    ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
    auto* top = world->Find("unit")->GetComponent<UniteProperties>();
    auto* low = world->Find("low")->GetComponent<UniteProperties>();
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();

    // 1,000,000 grown by 999 levels: 1,000,000 + 99,900,000; the bonus of 1000 % adds ten times that.
    EXPECT_EQ(Attack::GrownDamage(1000000, top), 100900000);
    // Each level adds 10 % of the base, so 999 levels add 999 x 100,000. Base and bonus together
    // make 1,109,900,000, about half of INT_MAX.
    EXPECT_EQ(top->GetAttack(), 100900000 + 1009000000);
    EXPECT_EQ(top->GetExpForKilling(), 100900000);
    EXPECT_EQ(top->GetExperianceForNextLevel(), 1000000000);
    EXPECT_EQ(top->GetMoneyCostForResurrection(), 1000000000) << "2 x level x MaxHp / 2";
    EXPECT_EQ(top->GetAccuracy(), UniteProperties::MAX_PERCENT_VALUE);
    EXPECT_EQ(low->GetAttack(), 0) << "999 levels below its type's: the bonus of -100 % takes the rest";
    // The level count includes MinLevel itself: 1 - 1000 + 1 = -998, times 1,000,000. For the top
    // unit the same count is 1000 - 1 + 1 = 1000.
    EXPECT_EQ(low->GetExperianceForNextLevel(), -998000000) << "never levels";
    EXPECT_EQ(squad->GetExpForKilling(), 0) << "nobody is dead";
    // A unit with 0 hit points counts as dead and enters the squad's sum. The low unit adds its
    // default of 30, with nothing taken off for the levels it lacks.
    top->Hp = 0;
    low->Hp = 0;
    EXPECT_EQ(squad->GetExpForKilling(), 100900000 + 30);
    top->AttackBonusEffectValue = 10000;  // as buffs of several attacks add up in a battle
    EXPECT_EQ(top->GetAttack(), INT_MAX) << "100,900,000 + 100 x 100,900,000 passes the int range";
    // The bonus part and the total are each held at INT_MAX, which is why the same number appears
    // twice.
    EXPECT_EQ(top->GetAttackInfo(), "100900000 + 2147483647 (2147483647)");

    // Hitting with the top damage: a target at the bottom of the hit points ends at 0, never wraps.
    Attack& hit = *world->Find("main")->GetComponent<Attack>();
    low->Hp = 1;
    hit.SetTarget(low);
    // The result is the hit points really taken, here the single one left, not the damage asked
    // for.
    EXPECT_EQ(hit.SetTargetDamage(INT_MAX, -100, false), 1);
    EXPECT_EQ(low->Hp, 0);
    low->Hp = 1000000;
    // A gain comes back as a negative result, hence the minus. The low unit has the default MaxHp
    // of 100, so the sum checked next also shows that this call does not cut Hp down to MaxHp.
    const int healed = -hit.SetTargetDamage(INT_MIN, 95, false);  // a negative hit gives hit points
    EXPECT_GT(healed, 0);
    EXPECT_EQ(low->Hp, 1000000 + healed);
    low->Hp = INT_MAX - 1;
    EXPECT_EQ(hit.SetTargetDamage(INT_MIN, 95, false), -1);
    EXPECT_EQ(low->Hp, INT_MAX) << "stops at the top instead of wrapping";
}

TEST(DamagedContent, ExperienceSaturatesAndLevelsStopAtTheLevelLimit) {
    // With NextExperience 0 a unit gathers points but stays at level 1, so the first three rows
    // test the sum alone: 100 + 50 = 150, and a sum past INT_MAX stays there. With NextExperience
    // 1 the threshold equals the level, so going from level 1 through 999 takes 1 + 2 + ... + 999
    // = 499,500 points, and INT_MAX covers every step in one call.
    const struct {
        const char* Unit;
        int Points;
        int Level;
        int Experience;           // -1: anything that is not negative
        int ExperienceBonus = 0;  // an Experience effect of the unit's own, per cent
    } cases[] = {
        {R"(Experience="2147483647" NextExperience="0")", 1, 1, INT_MAX},
        {R"(Experience="2147483000" NextExperience="0")", INT_MAX, 1, INT_MAX, 1000},
        {R"(Experience="100" NextExperience="0")", 50, 1, 150},
        {R"(Level="999" NextExperience="1")", INT_MAX, UniteProperties::LEVEL_LIMIT, -1},
        {R"(Level="1" NextExperience="1" MaxHp="1000000" Hp="1")", INT_MAX, UniteProperties::LEVEL_LIMIT, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Unit);
        TestWorld world;
        // The source is static and would outlive this world, so it is set before the points are
        // given and reset to null straight after, before it can reach another test.
        UniteProperties::SetMaxLevelSource([]() -> std::optional<int> { return UniteProperties::LEVEL_LIMIT; });
        std::string bonus = c.ExperienceBonus ? bonus_effect_scenes::Effect("Experience", c.ExperienceBonus) : "";
        ASSERT_TRUE(world->LoadSceneFromText(std::string("<Scene name=\"s\"><Object name=\"u\"><UniteProperties ") +
                                             c.Unit + "/>" + bonus + "</Object></Scene>"));
        auto* unit = world->Find("u")->GetComponent<UniteProperties>();
        unit->SetExperiance(c.Points);
        UniteProperties::SetMaxLevelSource(nullptr);
        EXPECT_EQ(unit->Level, c.Level);
        // The rows with many level-ups do not work out the remainder; a negative one would show
        // that the sum had wrapped.
        if (c.Experience >= 0) {
            EXPECT_EQ(unit->Experience, c.Experience);
        } else {
            EXPECT_GE(unit->Experience, 0);
        }
        EXPECT_LE(unit->MaxHp, UniteProperties::HP_LIMIT) << "hit points stop growing at the limit";
        if (unit->Level > 1) {
            EXPECT_EQ(unit->Hp, unit->MaxHp) << "every level-up heals fully";
        }
    }
}

TEST(DamagedContent, TheSquadsExperienceSumStopsAtTheTopOfTheIntRange) {
    std::string units;
    // The units share the default cell and outnumber the squad's default limit of 3, yet the sum
    // must still count them. Each is worth 100,900,000: 21 of them make 2,118,900,000, which fits,
    // and the 22nd passes INT_MAX.
    for (int i = 0; i < 30; ++i)
        units += "<Object name=\"u" + std::to_string(i) +
                 "\"><UniteProperties Hp=\"0\" Level=\"1000\" ExperienceForKilling=\"1000000\"/></Object>";
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText("<Scene name=\"s\"><Object name=\"squad\"><UniteSquad/>" + units +
                                         "</Object></Scene>"));
    EXPECT_EQ(world->Find("squad")->GetComponent<UniteSquad>()->GetExpForKilling(), INT_MAX)
        << "30 x 100,900,000 passes the int range";
}
