/*
 * Checks what an award of experience does to a unit: collect points, gain plain levels, wait for a
 * profession to be learned, or be replaced by a unit made from another template. Each test
 * composes a world from text pieces for race, squad and owner, learns professions where a change
 * is wanted, and then awards points. A replacement can be read from the old unit right after the
 * award, but the old object goes away in the next frame, so the final state is taken from the
 * squad after that frame. The map hero records the calls it receives as strings, which makes their
 * number and order testable.
 */
#include "units/CareerFixture.h"

#include "platform/Log.h"

using namespace career_fixture;

namespace {
// The units of the squad, after the frame in which replaced units are destroyed.
std::vector<UniteProperties*> UnitsAfterFrame(CareerWorld& careers) {
    careers.world.Frames(1);
    std::vector<UniteProperties*> units;
    // Entries can be empty references and are left out. The returned pointers belong to the world
    // in careers and are valid only as long as it lives.
    for (const auto& unit : careers.Squad()->Unites)
        if (unit) units.push_back(unit.Get());
    return units;
}
}  // namespace

TEST(UniteExperience, PlainLevelUpsFollowTheStepTheBonusAndTheHighestLevel) {
    struct Case {
        const char* What;
        // The first three describe the unit before the award; Points is the size of the single
        // award.
        int Level, MaxHp, Bonus, Points;
        int ExpectLevel, ExpectExperience, ExpectMaxHp;
    };
    // Level 2 costs 100 and level 3 costs 200, so 350 points leave 350 - 100 - 200 = 50. Hit
    // points grow by a tenth, cut to a whole number: 95 + 9 = 104, then 104 + 10 = 114, while 9
    // grows by 0. The bonus is added per full hundred of the award: 250 becomes 250 + 2 * 20 =
    // 290, and after level 2 the remaining 190 is short of 200. From level 4, 1000 points pay 400
    // and then 500 and leave 100.
    const Case cases[] = {
        {"100 for level 2, 200 for level 3", 1, 95, 0, 350, 3, 50, 114},
        {"95 -> 104", 1, 95, 0, 100, 2, 0, 104},
        {"9 hit points grow by nothing", 1, 9, 0, 100, 2, 0, 9},
        {"one full hundred gives the bonus once", 1, 50, 20, 150, 2, 70, 55},
        {"below a full hundred no bonus", 1, 50, 20, 99, 1, 99, 50},
        {"two full hundreds give it twice", 1, 50, 20, 250, 2, 190, 55},
        {"at the highest level nothing changes", 5, 50, 0, 1000, 5, 0, 50},
        {"one large award carries a unit past the highest level", 4, 50, 0, 1000, 6, 100, 60},
    };
    for (const auto& c : cases) {
        // A neutral squad: no map hero, no castle, so no career tree, whatever the unit's template.
        CareerWorld careers(
            Race() + RecruitSquad("Level=\"" + std::to_string(c.Level) + "\" MaxHp=\"" + std::to_string(c.MaxHp) +
                                  "\" Hp=\"1\" ExperienceBonusEffectValue=\"" + std::to_string(c.Bonus) + "\""));
        UniteProperties* unit = careers.Unit();
        // The bonus is derived from effects and recomputed when the unit starts; set it after that.
        unit->ExperienceBonusEffectValue = c.Bonus;
        unit->SetExperiance(c.Points);
        EXPECT_EQ(unit->Level, c.ExpectLevel) << c.What;
        EXPECT_EQ(unit->Experience, c.ExpectExperience) << c.What;
        EXPECT_EQ(unit->MaxHp, c.ExpectMaxHp) << c.What;
        // The unit starts with a single hit point, so a missing heal after a level-up, or a heal
        // without one, shows at once.
        EXPECT_EQ(unit->Hp, c.Level == c.ExpectLevel ? 1 : unit->MaxHp) << c.What << ": a level-up heals completely";
        // A plain level-up keeps the same object, which is why the pointer taken before the award
        // can still be read here.
        EXPECT_EQ(unit->ReplacedBy(), nullptr) << c.What;
    }
}

TEST(UniteCareers, AUnitWaitsOnePointShortUntilItsNextProfessionIsLearnedThenChangesOnce) {
    CareerWorld careers(Race() + InHero(RecruitSquad()));
    UniteProperties* recruit = careers.Unit();
    ASSERT_EQ(recruit->FindCareerStage(), careers.Stage("recruit"));

    // Level 2 needs 100 points. The next profession is not learned yet, so the 150 are cut to 99
    // and the surplus is dropped, not saved for later.
    recruit->SetExperiance(150);
    EXPECT_EQ(recruit->Level, 1);
    EXPECT_EQ(recruit->Experience, 99) << "need - 1";
    recruit->SetExperiance(500);
    EXPECT_EQ(recruit->Experience, 99) << "still waiting, whatever it is given";
    EXPECT_TRUE(careers.Find<CareerTestHero>("hero")->Calls.empty()) << "no level gained";

    careers.Learn("swordsman", "recruit");
    // The waiting unit is one point short, so a single point makes 99 + 1 = 100 and sets off the
    // change with no surplus.
    recruit->SetExperiance(1);
    // This must be read before a frame runs, because the recruit is destroyed in that frame and
    // its pointer is then no longer usable.
    UniteProperties* swordsman = recruit->ReplacedBy();
    ASSERT_NE(swordsman, nullptr);
    EXPECT_EQ(swordsman->MainUnitePrefabPath, "Prefabs/Careers/Swordsman");
    EXPECT_EQ(swordsman->Line, 1);
    EXPECT_EQ(swordsman->Position, 2);
    EXPECT_EQ(swordsman->Level, 2) << "level and hit points come from the new template";
    EXPECT_EQ(swordsman->MaxHp, 90);
    EXPECT_EQ(swordsman->Experience, 0) << "exactly the points of the level-up: nothing left over";
    EXPECT_EQ(careers.Squad()->Lines[1][2].Get(), swordsman) << "the squad re-indexed at once";
    // The one entry shows that the hero is told about the change exactly once, with the new level
    // and the new template.
    EXPECT_EQ(careers.Find<CareerTestHero>("hero")->Calls,
              (std::vector<std::string>{"Progressed unit 2 -> Prefabs/Careers/Swordsman"}));

    std::vector<UniteProperties*> units = UnitsAfterFrame(careers);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0], swordsman);
    EXPECT_EQ(careers.world->Find("unit", true), nullptr) << "the old unit is gone";
}

TEST(UniteCareers, AProfessionChangePassesOnOnlyTheSurplusBeyondTheRaisedLevelsNeed) {
    struct Case {
        int Points;
        int ExpectLevel, ExpectExperience;
    };
    // The recruit needs 100 for level 2; the carry is what is left beyond the 200 that level 2
    // would need. The swordsman needs 300 for level 3 and waits for its own follow-up, the knight.
    const Case cases[] = {
        {100, 2, 0},
        {299, 2, 0},
        {450, 2, 150},
        {800, 2, 299},
    };
    // With 450 points, 100 pay for level 2 and 350 are left; 200 of these are dropped and 150 go
    // to the swordsman. With 299 the remaining 199 do not exceed 200, so nothing is carried. With
    // 800 the carry would be 500, but the swordsman waits at 300 - 1 = 299.
    for (const auto& c : cases) {
        CareerWorld careers(Race() + InHero(RecruitSquad()));
        careers.Learn("swordsman", "recruit");
        careers.Unit()->SetExperiance(c.Points);
        // The result is read through the squad and not by name, since the object named "unit" is
        // gone after a change.
        std::vector<UniteProperties*> units = UnitsAfterFrame(careers);
        ASSERT_EQ(units.size(), 1u) << c.Points;
        EXPECT_EQ(units[0]->MainUnitePrefabPath, "Prefabs/Careers/Swordsman") << c.Points;
        EXPECT_EQ(units[0]->Level, c.ExpectLevel) << c.Points;
        EXPECT_EQ(units[0]->Experience, c.ExpectExperience) << c.Points;
    }
}

TEST(UniteCareers, AGarrisonFindsItsCareerThroughTheCastleOwnerAndANeutralSquadLevelsPlainly) {
    {
        // The squad has no map hero here, so only the castle can lead to a career. Without one the
        // same 150 points would give level 2 with 50 left, as the neutral squad below shows.
        CareerWorld careers(Race() + InCastle(RecruitSquad()));
        careers.Unit()->SetExperiance(150);
        EXPECT_EQ(careers.Unit()->Level, 1);
        EXPECT_EQ(careers.Unit()->Experience, 99) << "held by the castle owner's career tree";
    }
    {
        // A hero whose player has no race record, standing in a castle: the castle's owner decides.
        CareerWorld careers(Race() + InCastle(InHero(RecruitSquad(), "")));
        EXPECT_EQ(careers.Unit()->FindCareerStage(), careers.Stage("recruit"));
    }
    {
        // The hero's race does not know the unit: the castle's race is asked next.
        CareerWorld careers(Race() + Race("other") + InCastle(InHero(RecruitSquad(), "RaceRecord=\"#other\"")));
        // Both races are built with the same stages, so the other one would match first. Giving
        // its recruit stage a different template path makes the search there fail and go on to the
        // castle.
        careers.world->Find("other", true)->FindChild("recruit")->GetComponent<CareerUniteStage>()->UnitePrefabPath =
            "Prefabs/Careers/Elsewhere";
        EXPECT_EQ(careers.Unit()->FindCareerStage(), careers.Stage("recruit"));
    }
    {
        CareerWorld careers(Race() + RecruitSquad());
        EXPECT_EQ(careers.Unit()->FindCareerStage(), nullptr);
        careers.Unit()->SetExperiance(150);
        EXPECT_EQ(careers.Unit()->Level, 2) << "a neutral squad's unit levels plainly";
        EXPECT_EQ(careers.Unit()->Experience, 50);
    }
    {
        CareerWorld careers(Race() + InHero(RecruitSquad("MainUnitePrefabPath=\"\"")));
        EXPECT_EQ(careers.Unit()->FindCareerStage(), nullptr) << "a unit without a template has no career";
    }
}

TEST(UniteCareers, AMissingProfessionTemplateIsReportedAndTheUnitKeepsItsPlace) {
    for (const char* path : {"Prefabs/Careers/Missing", "Prefabs/Careers/NotAUnit"}) {
        LogRecorder log;
        CareerWorld careers(Race("race", std::string("UnitePrefabPath=\"") + path + "\"") + InHero(RecruitSquad()));
        // The profession has to be learned, or the unit would wait at 99 and the template would
        // not be asked for at all.
        careers.Learn("swordsman", "recruit");
        UniteProperties* recruit = careers.Unit();
        // When the change fails, the award falls back to a plain level-up: 120 - 100 leaves 20
        // points at level 2, in the same unit object.
        recruit->SetExperiance(120);
        EXPECT_TRUE(log.Contains("cannot change profession")) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
        std::vector<UniteProperties*> units = UnitsAfterFrame(careers);
        ASSERT_EQ(units.size(), 1u) << path;
        EXPECT_EQ(units[0], recruit) << path;
        EXPECT_EQ(recruit->Level, 2) << path;
        EXPECT_EQ(recruit->Experience, 20) << path;
    }
}

TEST(UniteCareers, OnlyAPlainLevelUpOfTheHumanPlayersHeroOffersItsSkills) {
    const std::string hero = "<Object name=\"leader\"><UniteProperties IsHero=\"true\" Name=\"Roland\"/></Object>";
    {
        CareerWorld careers(Race() + InHero(RecruitSquad("", hero)));
        auto* mapHero = careers.Find<CareerTestHero>("hero");
        careers.Unit("leader")->SetExperiance(99);
        EXPECT_TRUE(mapHero->Calls.empty()) << "no level gained";
        // The 99 points from before count too: 99 + 250 = 349 pays 100 and 200 and leaves 49. Two
        // levels are gained in one award, so there are two progress calls but a single offer at
        // the end.
        careers.Unit("leader")->SetExperiance(250);
        EXPECT_EQ(mapHero->Calls,
                  (std::vector<std::string>{"Progressed leader 2", "Progressed leader 3", "HeroLevelledUp squad"}))
            << "offered once, after the award";
        mapHero->Calls.clear();
        careers.Unit()->SetExperiance(150);
        EXPECT_TRUE(mapHero->Calls.empty()) << "a soldier offers nothing";
    }
    {
        // The attribute text takes the place of the fixture's default, so the race has to be named
        // again along with the changed Human flag.
        CareerWorld careers(Race() + InHero(RecruitSquad("", hero), "Human=\"false\" RaceRecord=\"#race\""));
        careers.Unit("leader")->SetExperiance(100);
        EXPECT_EQ(careers.Find<CareerTestHero>("hero")->Calls, (std::vector<std::string>{"Progressed leader 2"}))
            << "a computer player's hero chooses its skills its own way";
    }
}

TEST(UniteExperience, TheSquadPassesEachShareThroughTheCareerRules) {
    CareerWorld careers(Race() + InHero(RecruitSquad("",
                                                     "<Object name=\"other\"><UniteProperties Position=\"0\" "
                                                     "MainUnitePrefabPath=\"Prefabs/Careers/Recruit\"/></Object>")));
    careers.Learn("swordsman", "recruit");
    // Two living units get 201 / 2 = 100 each, exactly the price of the change. Both are replaced
    // within this one call, so sharing has to reach the second unit although the first has already
    // given up its place.
    careers.Squad()->SetExperiance(201, true);
    std::vector<UniteProperties*> units = UnitsAfterFrame(careers);
    ASSERT_EQ(units.size(), 2u);
    for (UniteProperties* unit : units) {
        EXPECT_EQ(unit->MainUnitePrefabPath, "Prefabs/Careers/Swordsman");
        EXPECT_EQ(unit->Experience, 0) << "100 of 201 each, one point lost to the division";
    }
}
