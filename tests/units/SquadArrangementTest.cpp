/*
 * Runs a table of unit moves within one squad and between two, and checks both the answer and
 * where the units stand afterwards. Short specs are turned into scene text, so each row is loaded
 * through the ordinary content loader into its own world. The row's move is first asked about with
 * Check and then carried out with Move, and both must give the same refusal or None. Positions are
 * then read back from the object tree and compared with the squad's cell index and the unit's own
 * squad link, so the three records cannot drift apart unnoticed.
 */
#include "support/TestWorld.h"

#include "platform/TextLookup.h"

#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
using Refusals = SquadArrangement::Refusals;

// Two squads: "hero" led by a hero that may fill HeroLimit positions, and the garrison "castle"
// with its own limit. Units are given as "name:line,position[:hero][:giant][:dead]".
std::string Unit(const std::string& spec) {
    std::string name = spec.substr(0, spec.find(':'));
    std::string rest = spec.substr(spec.find(':') + 1);
    std::string where = rest.substr(0, rest.find(':'));
    std::string line = where.substr(0, where.find(','));
    std::string position = where.substr(where.find(',') + 1);
    std::string attributes = " Line=\"" + line + "\" Position=\"" + position + "\"";
    // Flags are searched in the rest, after the name, and with their colon, so a unit's name can
    // never be taken for a flag.
    if (rest.find(":hero") != std::string::npos) attributes += " IsHero=\"true\"";
    if (rest.find(":giant") != std::string::npos) attributes += " IsGiant=\"true\"";
    return "<Object name=\"" + name + "\"><UniteProperties" + attributes + "/></Object>";
}

std::string Scene(const std::vector<std::string>& hero, const std::vector<std::string>& castle, int castleLimit) {
    // The hero leads six positions through five Commander effects its map hero carries.
    std::string text = R"(<Scene name="arrangement"><Object name="mapHero"><Inventory/>)";
    // A unit's own MaxCountUnites is 1 by default, and five effects of 1 each raise it to the six
    // cells of the grid.
    for (int i = 1; i <= 5; ++i)
        text += "<Object name=\"leadership" + std::to_string(i) +
                "\"><BonusEffect BonusEffectType=\"Commander\" BonusEffectTimeType=\"AllTime\" "
                "EffectValue=\"1\"/></Object>";
    text += R"(<Object name="hero"><UniteSquad/>)";
    for (const std::string& unit : hero) text += Unit(unit);
    // Both the squad and its map hero are closed before the castle opens, so the castle stands
    // beside them, outside the object that carries the Commander effects, and takes its limit from
    // its own attribute.
    text += R"(</Object></Object><Object name="castle"><UniteSquad MaxCountUnites=")" + std::to_string(castleLimit) +
            "\"/>";
    for (const std::string& unit : castle) text += Unit(unit);
    return text + "</Object></Scene>";
}

// Line and Position name the target cell in the squad Target; the cell the unit starts from is in
// its spec.
struct MoveCase {
    const char* Name;
    std::vector<std::string> Hero, Castle;
    int CastleLimit;
    std::string Unite, Target;  // the moved unit, the squad it moves to
    int Line, Position;
    Refusals Refusal;
    // After the move: unit -> "squad:line,position" (checked only for the units named).
    std::map<std::string, std::string> After;
};

// The answer is built from the unit's parent object and its own Line and Position. The squad's
// index and the unit's squad link are then compared with that, and a mismatch is added to the
// text, so "hero:1,2 (not indexed)" fails the plain string comparison and says why. The cell must
// lie inside the grid, as it is used to index Lines.
std::string WhereIs(TestWorld& world, const std::string& name) {
    SceneObject* object = world->Find(name, true);
    if (!object) return "missing";
    auto* unit = object->GetComponent<UniteProperties>();
    auto* squad = object->Parent()->GetComponent<UniteSquad>();
    std::string where =
        object->Parent()->Name + ":" + std::to_string(unit->Line) + "," + std::to_string(unit->Position);
    if (squad->Lines[unit->Line][unit->Position].Get() != unit) where += " (not indexed)";
    if (unit->CurrentUniteSquad() != squad) where += " (wrong squad link)";
    return where;
}
}  // namespace

// A giant that moves to a cell with a soldier behind it sends that soldier behind the cell it
// leaves: when the troll goes from 0,1 to 0,2, the bow goes from 1,2 to 1,1. Between squads the
// soldier changes squad as well, which is refused if that soldier is the hero.
TEST(SquadArrangement, MovesAreAllowedOrRefusedByTheFirstRuleThatApplies) {
    const MoveCase cases[] = {
        {"a soldier onto an empty cell of its squad",
         {"lord:0,1:hero", "pike:0,0"},
         {},
         3,
         "pike",
         "hero",
         1,
         2,
         Refusals::None,
         {{"pike", "hero:1,2"}, {"lord", "hero:0,1"}}},
        {"two soldiers of one squad exchange",
         {"lord:0,1:hero", "pike:0,0", "bow:1,2"},
         {},
         3,
         "pike",
         "hero",
         1,
         2,
         Refusals::None,
         {{"pike", "hero:1,2"}, {"bow", "hero:0,0"}}},
        {"within its own squad the hero moves freely",
         {"lord:0,1:hero", "bow:1,0"},
         {},
         3,
         "lord",
         "hero",
         1,
         0,
         Refusals::None,
         {{"lord", "hero:1,0"}, {"bow", "hero:0,1"}}},
        {"a soldier behind a giant",
         {"lord:1,0:hero", "troll:0,1:giant", "pike:0,2"},
         {},
         3,
         "pike",
         "hero",
         1,
         1,
         Refusals::BehindGiant,
         {{"pike", "hero:0,2"}}},
        {"a giant to the back line",
         {"lord:0,0:hero", "troll:0,1:giant"},
         {},
         3,
         "troll",
         "hero",
         1,
         2,
         Refusals::GiantToSecondLine,
         {{"troll", "hero:0,1"}}},
        {"a giant onto a front cell with a soldier behind it pushes the soldier behind the cell it leaves",
         {"lord:0,0:hero", "troll:0,1:giant", "bow:1,2"},
         {},
         3,
         "troll",
         "hero",
         0,
         2,
         Refusals::None,
         {{"troll", "hero:0,2"}, {"bow", "hero:1,1"}, {"lord", "hero:0,0"}}},
        {"a giant exchanges with a front soldier that has a soldier behind",
         {"lord:1,0:hero", "troll:0,1:giant", "pike:0,2", "bow:1,2"},
         {},
         3,
         "troll",
         "hero",
         0,
         2,
         Refusals::None,
         {{"troll", "hero:0,2"}, {"pike", "hero:0,1"}, {"bow", "hero:1,1"}}},
        {"a soldier in the back line exchanged with a giant",
         {"lord:0,0:hero", "troll:0,1:giant", "bow:1,2"},
         {},
         3,
         "bow",
         "hero",
         0,
         1,
         Refusals::GiantGoesToSecondLine,
         {{"bow", "hero:1,2"}, {"troll", "hero:0,1"}}},
        {"a front soldier with a unit behind exchanged with a giant",
         {"lord:1,0:hero", "pike:0,0", "troll:0,1:giant"},
         {},
         3,
         "pike",
         "hero",
         0,
         1,
         Refusals::GiantWithUniteBehind,
         {{"pike", "hero:0,0"}}},
        {"a free front soldier exchanged with a giant",
         {"lord:1,2:hero", "pike:0,0", "troll:0,1:giant"},
         {},
         3,
         "pike",
         "hero",
         0,
         1,
         Refusals::None,
         {{"pike", "hero:0,1"}, {"troll", "hero:0,0"}}},
        {"the hero to the garrison",
         {"lord:0,0:hero"},
         {},
         3,
         "lord",
         "castle",
         0,
         1,
         Refusals::HeroToOtherSquad,
         {{"lord", "hero:0,0"}}},
        {"a garrison unit exchanged with the hero",
         {"lord:0,0:hero"},
         {"guard:0,0"},
         3,
         "guard",
         "hero",
         0,
         0,
         Refusals::HeroInOtherSquad,
         {{"guard", "castle:0,0"}, {"lord", "hero:0,0"}}},
        {"a soldier onto an empty cell of a full garrison",
         {"lord:0,0:hero", "pike:0,1"},
         {"guard:0,0", "archer:0,1"},
         2,
         "pike",
         "castle",
         0,
         2,
         Refusals::TargetSquadFull,
         {{"pike", "hero:0,1"}}},
        {"a soldier onto an empty cell of a garrison with room",
         {"lord:0,0:hero", "pike:0,1"},
         {"guard:0,0"},
         2,
         "pike",
         "castle",
         1,
         2,
         Refusals::None,
         {{"pike", "castle:1,2"}}},
        {"a giant needs two positions in the other squad",
         {"lord:0,0:hero", "troll:0,1:giant"},
         {"guard:0,0"},
         2,
         "troll",
         "castle",
         0,
         2,
         Refusals::TargetSquadFull,
         {{"troll", "hero:0,1"}}},
        {"two soldiers of full squads exchange",
         {"lord:0,0:hero", "pike:0,1"},
         {"guard:0,0", "archer:1,1"},
         2,
         "pike",
         "castle",
         1,
         1,
         Refusals::None,
         {{"pike", "castle:1,1"}, {"archer", "hero:0,1"}}},
        {"a giant from a full garrison exchanged into a full hero squad",
         {"lord:0,0:hero", "pike:0,1", "bow:1,0", "a:1,1", "b:1,2", "c:0,2"},
         {"troll:0,0:giant"},
         2,
         "pike",
         "castle",
         0,
         0,
         Refusals::ExchangeOverLimit,
         {{"pike", "hero:0,1"}, {"troll", "castle:0,0"}}},
        {"a giant exchanges with the hero of its own squad",
         {"lord:0,0:hero", "troll:0,1:giant"},
         {},
         3,
         "troll",
         "hero",
         0,
         0,
         Refusals::None,
         {{"troll", "hero:0,0"}, {"lord", "hero:0,1"}}},
        {"a garrison giant would push the hero behind it out of its squad",
         {"lord:1,1:hero"},
         {"troll:0,0:giant"},
         3,
         "troll",
         "hero",
         0,
         1,
         Refusals::GiantPushesHero,
         {{"troll", "castle:0,0"}, {"lord", "hero:1,1"}}},
        {"a giant moved to another squad takes the soldier behind into its old squad",
         {"lord:0,0:hero", "troll:0,1:giant"},
         {"guard:1,2"},
         4,
         "troll",
         "castle",
         0,
         2,
         Refusals::None,
         {{"troll", "castle:0,2"}, {"guard", "hero:1,1"}}},
        {"a target cell outside the grid",
         {"lord:0,0:hero", "pike:0,1"},
         {},
         3,
         "pike",
         "hero",
         2,
         0,
         Refusals::HeroInOtherSquad,
         {{"pike", "hero:0,1"}}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld world;
        LogRecorder log;
        ASSERT_TRUE(world->LoadSceneFromText(Scene(c.Hero, c.Castle, c.CastleLimit)));
        auto* unite = world->Find(c.Unite)->GetComponent<UniteProperties>();
        auto* target = world->Find(c.Target)->GetComponent<UniteSquad>();
        // Check comes first and must leave the squads as they are: if it moved anything, Move
        // would start from another arrangement and could give a different answer.
        EXPECT_EQ(SquadArrangement::Check(*unite, target, c.Line, c.Position), c.Refusal);
        EXPECT_EQ(SquadArrangement::Move(*unite, target, c.Line, c.Position), c.Refusal);
        if (c.Refusal != Refusals::None) {
            // The Russian text is the key for the lookup, and the log must hold what the lookup
            // returns. The bytes D0 and D1 begin the UTF-8 form of Russian letters, so finding
            // either in a line means that a text was logged untranslated.
            EXPECT_TRUE(log.Contains(TextLookup::Text(SquadArrangement::RussianText(c.Refusal))));
            // Looked up like every text: in the English game the line is English.
            for (const std::string& line : log.Lines())
                EXPECT_EQ(line.find_first_of("\xD0\xD1"), std::string::npos) << "Russian: " << line;
        }
        // This also runs after a refusal, where the expected cells are the starting ones: a
        // refused move must not leave a unit half moved.
        for (const auto& [name, where] : c.After) EXPECT_EQ(WhereIs(world, name), where) << name;
        auto* hero = world->Find("hero")->GetComponent<UniteSquad>();
        auto* castle = world->Find("castle")->GetComponent<UniteSquad>();
        // The rows name only some of the units, so the count catches the loss or doubling of the
        // others. It adds both squads because a unit may rightly change from one to the other.
        EXPECT_EQ(hero->Unites.size() + castle->Unites.size(), c.Hero.size() + c.Castle.size()) << "nobody is lost";
    }
}
