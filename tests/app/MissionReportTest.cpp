/*
 * Checks the "mission" record that GameReport::Build writes into a game's report, and how a
 * headless run deals with a faulty mission. The table test loads one scene afresh for each case,
 * drives its mission through the fixture's helpers and compares the whole record as text with its
 * white space removed. The helpers change the game's state directly, so a case must notify the
 * MissionController itself before it reads the record. The last test goes through files instead:
 * it writes a content folder, runs the game on it and reads back standard error and the report.
 */
#include "GameReport.h"
#include "app/HeadlessRun.h"

#include "missions/MissionScenes.h"

#include "map/MapCastle.h"
#include "missions/TriggerForAction.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

using namespace mission_scenes;

namespace {
// Removes white space inside quoted values too, so a task key "task take" reads "tasktake" in the
// expected records. The lambda takes an unsigned char because std::isspace is undefined for
// negative values.
std::string WithoutSpaces(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

// The mission record of the report, spaces left out; empty when there is none.
std::string MissionRecord(World& world) {
    std::string report = WithoutSpaces(GameReport::Build(world));
    std::size_t at = report.find("\"mission\":");
    // Takes everything from the key up to the last character of the report, which is the brace
    // closing it. This holds only while the mission is the last entry: {"day":3,"mission":null}
    // gives "mission":null.
    return at == std::string::npos ? std::string() : report.substr(at, report.size() - at - 1);
}

// Two triggers (numbers 7 and 9) that each fail the mission once a hero of the human player enters.
std::string Triggers() {
    std::string triggers;
    for (const char* id : {"7", "9"})
        triggers += std::string("<Object name=\"trigger") + id + "\" position=\"5 0 5\"><TriggerForAction Id=\"" + id +
                    "\"/><SphereCollider IsTrigger=\"true\" Radius=\"1\"/></Object>";
    return triggers;
}

// Holds one world for all cases of a test; Load puts a new scene into it, and the other helpers
// look up the scene's objects by id and act on them without playing a battle or a walk. They need
// Load to have succeeded, as the pointers they find are used unchecked.
class MissionReport : public ::testing::Test {
public:
    // Capture the orc castle, then hold out for a long time; the hero must stay alive throughout.
    void Load() {
        // A failed ASSERT leaves only Load, not the test that called it. The two sequential
        // actions are the tasks that currentAction steps through; "alive" runs beside them and
        // never shows up as the current task.
        ASSERT_TRUE(world->LoadSceneFromText(
            Game(R"(SequentialActions="#take;#hold" ParallelActions="#alive")",
                 Action("take", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle")") +
                     Action("hold", "SurviveAction", R"(Days="99")") +
                     Action("alive", "SurviveAction", R"(AliveMapUnites="#hero-squad")") + Triggers())));
        world.Frames(2);
    }
    MissionController* Mission() { return world->Find("main")->GetComponent<MissionController>(); }
    void TakeOrcCastle() {
        auto* castle = world->Find("orcCastle")->GetComponent<MapCastle>();
        // The castle leaves the orcs before the human player gets it, so it is not listed under
        // two owners. The mission is not told here; the case calls OnActionIsDone afterwards.
        world->Find("orcs")->GetComponent<PlayerController>()->RemoveCastle(castle);
        world->Find("human")->GetComponent<PlayerController>()->AddNewMapCastle(castle);
    }
    // Only the hit points are set, so the loss shows in the record after the case calls
    // OnActionIsDone.
    void KillHero() { world->Find("hero-leader")->GetComponent<UniteProperties>()->Hp = 0; }
    // Calls the trigger with the hero's DrawPath, as if the hero had entered its collider, so no
    // movement has to be played.
    void Fire(const std::string& trigger) {
        world->Find(trigger)->GetComponent<TriggerForAction>()->Fire(*world->Find("hero")->GetComponent<DrawPath>());
    }

    MapTestWorld world{Templates()};
};
}  // namespace

TEST_F(MissionReport, TheMissionRecordTellsItsStateItsCurrentTaskAndTheFiredTriggers) {
    // Play brings the freshly loaded mission into the wanted state; Record is the complete
    // expected text, so an extra or reordered field fails the case as well.
    struct Case {
        const char* Name;
        std::function<void(MissionReport&)> Play;
        std::string Record;
    };
    const Case cases[] = {
        {"at the start", [](MissionReport&) {},
         R"("mission":{"name":"Test","state":"running","currentAction":"tasktake","firedTriggers":[]})"},
        {"a trigger fired, the first task done",
         [](MissionReport& t) {
             t.Fire("trigger9");
             t.TakeOrcCastle();
             // The castle must have changed hands before this call: the first task then counts as
             // done and "hold" becomes current.
             t.Mission()->OnActionIsDone();
         },
         R"("mission":{"name":"Test","state":"running","currentAction":"taskhold","firedTriggers":[9]})"},
        {"won: the last task stays current",
         [](MissionReport& t) {
             t.Fire("trigger7");
             t.Fire("trigger9");
             // With two sequential tasks, the first call moves from "take" to "hold" and the
             // second goes past the end, which wins the mission. There is no third task to show,
             // so "hold" stays current.
             t.Mission()->NextSequentialAction();
             t.Mission()->NextSequentialAction();
         },
         R"("mission":{"name":"Test","state":"won","currentAction":"taskhold","firedTriggers":[7,9]})"},
        {"failed: the hero fell",
         [](MissionReport& t) {
             t.KillHero();
             t.Mission()->OnActionIsDone();
         },
         R"("mission":{"name":"Test","state":"failed","currentAction":"tasktake","firedTriggers":[]})"},
        {"won after it failed: the failure decided it",
         [](MissionReport& t) {
             t.KillHero();
             t.Mission()->OnActionIsDone();
             // These calls still move the current task on to "hold", but the state stays "failed":
             // the first outcome is final. The next case checks the same rule the other way round.
             t.Mission()->NextSequentialAction();
             t.Mission()->NextSequentialAction();
         },
         R"("mission":{"name":"Test","state":"failed","currentAction":"taskhold","firedTriggers":[]})"},
        {"failed after the win: the win decided it",
         [](MissionReport& t) {
             t.Mission()->NextSequentialAction();
             t.Mission()->NextSequentialAction();
             t.KillHero();
             t.Mission()->OnActionIsDone();
         },
         R"("mission":{"name":"Test","state":"won","currentAction":"taskhold","firedTriggers":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Loading again must also forget the fired triggers: the "won" case leaves 7 and 9 behind,
        // and the case after it expects an empty list.
        Load();
        c.Play(*this);
        EXPECT_EQ(MissionRecord(*world), c.Record);
    }
}

TEST(MissionReportWithoutMission, ASceneWithoutAMissionReportsNull) {
    MapTestWorld world{Templates()};
    ASSERT_TRUE(world->LoadSceneFromText(map_scenes::Scene(map_scenes::FIELD)));
    world.Frames(2);
    // The key is still written, with null as its value, so the helper returns this text and not an
    // empty string.
    EXPECT_EQ(MissionRecord(*world), R"("mission":null)");
}

// A mission whose objectives name what does not exist is played on: every fault reaches standard
// error with its file and line, the missing objective is passed over, the days go by, the report
// is written with the mission running, and the run counts as failed.
TEST(BrokenMission, TheHeadlessGameSaysWhatIsWrongAndPlaysOn) {
    HeadlessRun run{"banneret-brokenmission"};
    for (const auto& [path, text] : Templates()) run.Write("content/" + path + ".xml", text);
    // The line breaks put the trigger object on a later line than the actions, so a fault reported
    // with the wrong line number is noticed. "#gone" stands first in the sequence to show that the
    // mission moves past it to "take".
    const std::string scene =
        Game(R"(SequentialActions="#gone;#take;#hold")",
             "\n" + Action("take", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle;#keep")") +
                 Action("hold", "SurviveAction", R"(Days="99")") +
                 "\n<Object name=\"t\" position=\"50 0 5\"><TriggerForAction Id=\"4\"/>"
                 "<SphereCollider IsTrigger=\"true\" Radius=\"1\"/><Object name=\"wake\"><ActivateHero/></Object>"
                 "</Object>\n");
    run.Write("content/Scenes/Broken.xml", scene);
    // The line of `part` in the scene.
    auto line = [&scene](const std::string& part) {
        // Counts the line breaks before the first occurrence of `part` and adds one: three breaks
        // before it give ":4: ". The text must occur in the scene, since the result of find is
        // used as an offset unchecked.
        auto end = scene.begin() + static_cast<std::ptrdiff_t>(scene.find(part));
        return ":" + std::to_string(1 + std::count(scene.begin(), end, '\n')) + ": ";
    };
    std::string report = run.PathOf("report.json");
    // Exit code 1 goes with a run that played to its end but met faults, so the report is there to
    // be read below.
    EXPECT_EQ(run.Run({"--headless", "--scene", "Broken", "--days", "2", "--report", report}), 1) << run.Errors();
    const std::string file = run.PathOf("content/Scenes/Broken.xml");
    for (const std::string& fault :
         {file + line("<MissionController") + "SequentialActions: no object with id \"gone\"",
          file + line("#keep") + "CastlesForCapture: no object with id \"keep\"",
          file + line("#keep") +
              "CaptureCastlesAction \"take\": TaskMessage: key \"task take\" is missing from russian.xml and "
              "english.xml",
          file + line("<ActivateHero") + "ActivateHero \"wake\": DrawPath: names no hero to activate"})
        EXPECT_NE(run.Errors().find(fault), std::string::npos) << fault << "\n" << run.Errors();
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    std::string written = WithoutSpaces(text.str());
    // The game starts on day 1, so after two days played the report stands at day 3.
    EXPECT_NE(written.find(R"("day":3)"), std::string::npos) << written;
    EXPECT_NE(
        written.find(R"("mission":{"name":"Test","state":"running","currentAction":"tasktake","firedTriggers":[]})"),
        std::string::npos)
        << written;
}
