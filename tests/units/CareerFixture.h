#pragma once

#include "support/TestWorld.h"

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"
#include "units/SquadCastle.h"
#include "units/SquadHero.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Career trees in small inline scenes: a race record, a map hero and a castle as the squad sees
// them (stand-ins that write down what the squad told them), and units of the fixture templates
// Prefabs/Careers/Recruit (levels at 100, 200, ... points) and Prefabs/Careers/Swordsman (its
// follow-up profession, starting at level 2).
namespace career_fixture {

// The map hero of a squad, as the squad sees it: the human player's (Human) or another's, with
// a race record or none.
class CareerTestHero : public Component, public SquadHero {
public:
    static constexpr const char* TYPE_NAME = "CareerTestHero";
    bool Human = true;
    Ref<RaceOfUnites> RaceRecord;
    std::vector<std::string> Calls;

    bool IsHumanOwned() const override { return Human; }
    std::optional<int> PlayerGold() const override { return std::nullopt; }
    void SetPlayerGold(int /*gold*/) override {}
    RaceOfUnites* Race() const override { return RaceRecord.Get(); }
    void HeroLevelledUp(UniteSquad& squad) override { Calls.push_back("HeroLevelledUp " + squad.Object().Name); }
    void UniteProgressed(UniteProperties& unit, UniteProperties* replacement) override {
        Calls.push_back("Progressed " + unit.Object().Name + " " + std::to_string(unit.Level) +
                        (replacement ? " -> " + replacement->MainUnitePrefabPath : ""));
    }
    static void DescribeFields(FieldTable<CareerTestHero>& table) {
        table.Field("Human", &CareerTestHero::Human).Field("RaceRecord", &CareerTestHero::RaceRecord);
    }
};

// The castle a garrison stands in, as the squad sees it.
class CareerTestCastle : public Component, public SquadCastle {
public:
    static constexpr const char* TYPE_NAME = "CareerTestCastle";
    bool Mine = true;
    Ref<RaceOfUnites> RaceRecord;
    std::vector<std::string> Calls;

    bool IsMine() const override { return Mine; }
    RaceOfUnites* Race() const override { return RaceRecord.Get(); }
    void UniteProgressed(UniteProperties& unit, UniteProperties* replacement) override {
        Calls.push_back("Progressed " + unit.Object().Name + " " + std::to_string(unit.Level) +
                        (replacement ? " -> " + replacement->MainUnitePrefabPath : ""));
    }
    static void DescribeFields(FieldTable<CareerTestCastle>& table) {
        table.Field("Mine", &CareerTestCastle::Mine).Field("RaceRecord", &CareerTestCastle::RaceRecord);
    }
};

// A race record "race" (id "race"): the root "recruit" (learned by the scene) with the follow-ups
// "swordsman" (whose own follow-up is "knight") and "bowman" (then "ranger", then "warden").
// swordsmanAttributes go on the swordsman stage.
inline std::string Race(const std::string& id = "race", const std::string& swordsmanAttributes = "") {
    return "<Object name=\"" + id + "\" id=\"" + id +
           "\"><RaceOfUnites Race=\"Human\"/>"
           "<Object name=\"recruit\"><CareerUniteStage Level=\"1\" Selected=\"true\" "
           "UnitePrefabPath=\"Prefabs/Careers/Recruit\"/>"
           "<Object name=\"swordsman\"><CareerUniteStage Level=\"2\" UnitePrefabPath=\"Prefabs/Careers/Swordsman\" " +
           swordsmanAttributes +
           "/>"
           "<Object name=\"knight\"><CareerUniteStage Level=\"3\" UnitePrefabPath=\"Prefabs/Careers/Knight\"/></Object>"
           "</Object>"
           "<Object name=\"bowman\"><CareerUniteStage Level=\"2\" UnitePrefabPath=\"Prefabs/Careers/Bowman\"/>"
           "<Object name=\"ranger\"><CareerUniteStage Level=\"3\" UnitePrefabPath=\"Prefabs/Careers/Ranger\"/>"
           "<Object name=\"warden\"><CareerUniteStage Level=\"4\" UnitePrefabPath=\"Prefabs/Careers/Warden\"/></Object>"
           "</Object></Object></Object></Object>";
}

// A squad "squad" with a recruit "unit" (extra UniteProperties attributes) in line 1, position 2.
inline std::string RecruitSquad(const std::string& unitAttributes = "", const std::string& more = "") {
    return "<Object name=\"squad\"><UniteSquad/>"
           "<Object name=\"unit\"><UniteProperties Name=\"Recruit\" Line=\"1\" Position=\"2\" Hp=\"50\" MaxHp=\"50\" "
           "MainUnitePrefabPath=\"Prefabs/Careers/Recruit\" " +
           unitAttributes + "/><Object name=\"spear\"><Attack Damage=\"10\"/></Object></Object>" + more + "</Object>";
}

inline std::string InHero(const std::string& body, const std::string& heroAttributes = "RaceRecord=\"#race\"") {
    return "<Object name=\"hero\"><CareerTestHero " + heroAttributes + "/>" + body + "</Object>";
}

inline std::string InCastle(const std::string& body, const std::string& castleAttributes = "RaceRecord=\"#race\"") {
    return "<Object name=\"castle\"><CareerTestCastle " + castleAttributes + "/>" + body + "</Object>";
}

inline std::string Scene(const std::string& body) { return "<Scene name=\"careers\">" + body + "</Scene>"; }

class CareerWorld {
public:
    explicit CareerWorld(const std::string& body) {
        auto loaded = world->LoadSceneFromText(Scene(body));
        EXPECT_TRUE(loaded) << loaded.Error();
    }
    CareerUniteStage* Stage(const std::string& name) {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<CareerUniteStage>() : nullptr;
    }
    UniteProperties* Unit(const std::string& name = "unit") {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<UniteProperties>() : nullptr;
    }
    UniteSquad* Squad(const std::string& name = "squad") {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<UniteSquad>() : nullptr;
    }
    RaceOfUnites* RaceRecord(const std::string& name = "race") {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<RaceOfUnites>() : nullptr;
    }
    template <class T>
    T* Find(const std::string& name) {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Learns the stage under its parent with plenty of gold.
    void Learn(const std::string& stage, const std::string& parent) {
        int gold = 10000;
        ASSERT_TRUE(CareerUniteStage::LearnProfession(*Stage(stage), Stage(parent), gold)) << stage;
    }

    TestWorld world;
};

}  // namespace career_fixture
