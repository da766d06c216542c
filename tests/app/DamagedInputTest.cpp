#include "CommandLine.h"
#include "HeadlessRunner.h"
#include "InputScript.h"
#include "app/HeadlessRun.h"
#include "map/MapScenes.h"

#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "turns/GameInvariants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef BANNERET_FIXTURES_DIR
#define BANNERET_FIXTURES_DIR "tests/fixtures"
#endif

namespace {
const char* OPPONENT = "Prefabs/Battle/SquadOfTwo";

// A squad of one sound soldier (a fixture template) and whatever `more` adds.
std::string Squad(const std::string& name, const std::string& more) {
    return "<Template>\n  <Object name=\"" + name +
           "\">\n    <UniteSquad Race=\"Human\"/>\n"
           "    <Object name=\"Soldier\" template=\"Prefabs/Battle/Soldier\"><UniteProperties Line=\"0\" "
           "Position=\"0\"/></Object>\n    " +
           more + "\n  </Object>\n</Template>\n";
}

// Counts matches that do not overlap: the search goes on behind the end of the last match, so "aa"
// in "aaa" counts once. The part must not be empty, because the search moves on by its length.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

struct SquadCase {
    const char* Label;
    std::string Template;  // Prefabs/Damaged/Squad
    std::string Message;   // in standard error, exactly once; empty for a sound squad
};

// Each broken case adds a single fault to the same sound squad, so its message can be traced to
// that fault. The messages quote a value as it was written, hence nan in one and NaN in the other,
// and hit points ask for a whole number where a position asks for a number.
std::vector<SquadCase> SquadCases() {
    return {
        {"sound squad", Squad("Squad", ""), ""},
        {"missing unit template",
         Squad("Squad",
               "<Object name=\"Ghost\" template=\"Prefabs/Damaged/NoSuchUnit\"><UniteProperties Line=\"0\" "
               "Position=\"1\"/></Object>"),
         "missing template \"Prefabs/Damaged/NoSuchUnit\""},
        {"template that contains itself", Squad("Squad", "<Object name=\"Echo\" template=\"Prefabs/Damaged/Loop\"/>"),
         "templates nest too deep"},
        {"position not a number",
         Squad("Squad",
               "<Object name=\"Odd\" template=\"Prefabs/Battle/Soldier\" position=\"nan 0 0\"><UniteProperties "
               "Line=\"0\" Position=\"1\"/></Object>"),
         "\"nan\" is not a number"},
        {"hit points not a number",
         Squad("Squad",
               "<Object name=\"Odd\" template=\"Prefabs/Battle/Soldier\"><UniteProperties Line=\"0\" "
               "Position=\"1\" Hp=\"NaN\"/></Object>"),
         "\"NaN\" is not a whole number"},
    };
}
}  // namespace

// A squad built with content errors still fights (the report is written), but every error is shown
// once, not once a battle, and the run fails.
TEST(DamagedContent, SquadErrorsAreShownOnceAndFailTheBattleSimulation) {
    for (const SquadCase& c : SquadCases()) {
        SCOPED_TRACE(c.Label);
        HeadlessRun run{"banneret-damaged"};
        run.Write("content/Prefabs/Damaged/Squad.xml", c.Template);
        // The template names itself in its child, so only a limit on depth ends the nesting. It is
        // written for each case, though only the Echo case refers to it.
        run.Write("content/Prefabs/Damaged/Loop.xml",
                  "<Template><Object name=\"Loop\" template=\"Prefabs/Damaged/Loop\"/></Template>");
        std::string report = run.PathOf("battles.json");
        // Forty battles use the damaged squad, so an error reported per battle would be counted 40
        // times further down instead of once.
        int code = run.Run({"--headless", "--simulate-battle", "Prefabs/Damaged/Squad", OPPONENT, "--count", "40",
                            "--seed", "2", "--report", report});
        EXPECT_TRUE(Files::Exists(report));
        if (c.Message.empty()) {
            EXPECT_EQ(code, 0) << run.Errors();
            // The sound squad shows that the soldier and the opponent raise no content error
            // themselves, so the message of the other cases stems from what was added.
            EXPECT_EQ(Occurrences(run.Errors(), "content error"), 0) << run.Errors();
            continue;
        }
        EXPECT_EQ(code, 1) << run.Errors();
        EXPECT_EQ(Occurrences(run.Errors(), c.Message), 1) << run.Errors();
        EXPECT_NE(run.Errors().find("banneret: content error: "), std::string::npos) << run.Errors();
        EXPECT_NE(run.Errors().find("the run counts as failed"), std::string::npos) << run.Errors();
    }
}

// The same errors in a mission scene played headless, with the log on standard error or muted:
// each reaches standard error once and the run fails at the end.
TEST(DamagedContent, SceneErrorsAreShownOnceAndFailTheHeadlessDays) {
    const std::pair<std::string, std::string> cases[] = {
        {"<Object name=\"Lost\" template=\"Prefabs/Damaged/NoSuchThing\"/>", "missing template"},
        {"<Object name=\"Echo\" template=\"Prefabs/Damaged/Loop\"/>", "templates nest too deep"},
        {"<Object name=\"Odd\" position=\"0 nan 0\"/>", "\"nan\" is not a number"},
    };
    for (const auto& [object, message] : cases) {
        for (bool muted : {true, false}) {
            SCOPED_TRACE(object + (muted ? " (log muted)" : " (log shown)"));
            HeadlessRun run{"banneret-damaged"};
            run.Write("content/Scenes/Damaged.xml", "<Scene name=\"Damaged\">\n  " + object + "\n</Scene>\n");
            run.Write("content/Prefabs/Damaged/Loop.xml",
                      "<Template><Object name=\"Loop\" template=\"Prefabs/Damaged/Loop\"/></Template>");
            // Muting comes after the HeadlessRun is built, since that notes the earlier setting
            // and puts it back when destroyed. Set before, the change would leak into later tests.
            Log::SetMuted(muted);
            int code = run.Run({"--headless", "--scene", "Damaged", "--days", "0"});
            EXPECT_EQ(code, 1) << run.Errors();
            // With the log shown, a message sent both through the log and straight to standard
            // error would be counted twice.
            EXPECT_EQ(Occurrences(run.Errors(), message), 1) << run.Errors();
        }
    }
}

// Files the run writes go into folders that exist: a missing one is refused before anything is
// played (exit code 2) and is not made.
TEST(DamagedContent, AReportIntoAMissingFolderIsRefusedBeforePlaying) {
    const std::vector<std::string> modes[] = {
        {"--headless", "--scene", "Mission1", "--days", "1"},
        {"--headless", "--simulate-battle", "Prefabs/Battle/SquadOfThree", OPPONENT},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode[1]);
        HeadlessRun run{"banneret-damaged"};
        std::string report = run.PathOf("no/such/folder/report.json");
        std::vector<std::string> arguments = mode;
        arguments.insert(arguments.end(), {"--report", report});
        EXPECT_EQ(run.Run(arguments), 2);
        EXPECT_NE(run.Errors().find("--report: \"" + report + "\": the folder \"" + run.PathOf("no/such/folder") +
                                    "\" does not exist"),
                  std::string::npos)
            << run.Errors();
        // The topmost of the three missing folders is checked, since making any of them would make
        // this one too.
        EXPECT_FALSE(std::filesystem::exists(run.PathOf("no"))) << "no folder is made";
        EXPECT_EQ(run.Errors().find("content error"), std::string::npos) << run.Errors();
    }
}

TEST(DamagedContent, AShotIntoAMissingFolderRefusesTheInputScript) {
    ScratchFolder scratch("banneret-shots");
    const std::string script = scratch.PathOf("shots.input");
    // An empty message marks a script that must load. A shot with a bare file name passes. In the
    // last case the sound first shot does not save the script: one missing folder refuses all of
    // it, with a message that starts with the script's own path.
    const std::pair<std::string, std::string> cases[] = {
        {"3 shot " + scratch.PathOf("a.png") + "\n", ""},
        {"3 shot here.png\n", ""},
        {"3 shot " + scratch.PathOf("a.png") + "\n5 shot " + scratch.PathOf("gone/b.png") + "\n",
         script + ": shot \"" + scratch.PathOf("gone/b.png") + "\": the folder \"" + scratch.PathOf("gone") +
             "\" does not exist"},
    };
    for (const auto& [text, message] : cases) {
        ASSERT_TRUE(Files::WriteAtomically(script, text));
        auto loaded = InputScript::Load(script);
        if (message.empty()) {
            EXPECT_TRUE(loaded) << loaded.Error();
            continue;
        }
        ASSERT_FALSE(loaded) << text;
        EXPECT_EQ(loaded.Error(), message);
    }
}

// The battle simulation reads its settings from --data-dir (made when missing) and refuses a
// content folder that is not one, as the game does.
TEST(DamagedContent, TheBattleSimulationUsesTheDataFolderAndChecksTheContentFolders) {
    HeadlessRun run{"banneret-damaged"};
    // The data folder must not be there yet, or finding it after the run would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(run.PathOf("data")));
    EXPECT_EQ(run.Run({"--headless", "--simulate-battle", "Prefabs/Battle/SquadOfThree", OPPONENT, "--count", "3",
                       "--report", run.PathOf("r.json")}),
              0)
        << run.Errors();
    EXPECT_TRUE(std::filesystem::is_directory(run.PathOf("data")));
    EXPECT_EQ(Files::DataFolder(), run.PathOf("data"));

    // HeadlessRun adds its two usual content folders after this one, so a single bad folder among
    // three is enough for the refusal.
    EXPECT_EQ(run.Run({"--headless", "--simulate-battle", "Prefabs/Battle/SquadOfThree", OPPONENT, "--content-dir",
                       run.PathOf("missing")}),
              1);
    EXPECT_NE(run.Errors().find("--content-dir: \"" + run.PathOf("missing") + "\" is not a folder"), std::string::npos)
        << run.Errors();
}

// A settings value the game cannot read is warned about once at start-up.
TEST(DamagedContent, ASettingsWarningIsGivenOnce) {
    HeadlessRun run{"banneret-damaged"};
    run.Write("data/settings.txt", "IsMusicOn=loud\nIsSoundsOn=True\n");
    // The recorder must exist before the run, because the warning is given at start-up. Unlike a
    // content error, the unreadable value leaves the exit code at 0.
    LogRecorder log;
    EXPECT_EQ(run.Run({"--headless", "--scene", "Mission1", "--days", "0"}), 0) << run.Errors();
    EXPECT_EQ(log.Count("\"IsMusicOn\" holds \"loud\""), 1);
}

namespace {
// Two soldiers on one cell and one beyond the grid: each earns a warning when the squad is built.
std::string MisplacedSoldiers() {
    return "<Object name=\"Twin\" template=\"Prefabs/Battle/Soldier\"><UniteProperties Line=\"0\" "
           "Position=\"0\"/></Object>\n    <Object name=\"Stray\" template=\"Prefabs/Battle/Soldier\">"
           "<UniteProperties Line=\"2\" Position=\"0\"/></Object>";
}
const char* SHARED_CELL_WARNING = "unit \"Twin\" shares line 0, position 0 with unit \"Soldier\"";
const char* OFF_GRID_WARNING = "unit \"Stray\" stands at line 2, position 0, outside the 2 x 3 grid";
}  // namespace

// A squad's placement warnings reach standard error once each, whatever the mode: battle
// simulations on one thread or several (each builds the squads again), mission days with the log
// shown or muted. They are warnings: the run does not fail for them.
TEST(DamagedContent, SquadPlacementWarningsReachStandardErrorOnceInEveryMode) {
    const struct {
        const char* Label;
        std::vector<std::string> Arguments;
        bool Muted;
    } cases[] = {
        {"simulation, one thread",
         {"--headless", "--simulate-battle", "Prefabs/Damaged/Squad", OPPONENT, "--count", "20", "--jobs", "1"},
         false},
        {"simulation, three threads",
         {"--headless", "--simulate-battle", "Prefabs/Damaged/Squad", OPPONENT, "--count", "20", "--jobs", "3"},
         false},
        {"mission days", {"--headless", "--scene", "Placement", "--days", "3"}, false},
        {"mission days, log muted", {"--headless", "--scene", "Placement", "--days", "3"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        HeadlessRun run{"banneret-damaged"};
        run.Write("content/Prefabs/Damaged/Squad.xml", Squad("Squad", MisplacedSoldiers()));
        run.Write("content/Scenes/Placement.xml",
                  std::string("<Scene name=\"Placement\">") + map_scenes::MAIN_CONTROLLER + map_scenes::SCREEN +
                      map_scenes::FIELD +
                      "<Object name=\"human\" id=\"human\"><PlayerController IsMine=\"true\"/></Object>\n"
                      "<Object name=\"red\"><PlayerController/></Object>\n"
                      "<Object name=\"Camp\" template=\"Prefabs/Damaged/Squad\"/>\n</Scene>\n");
        Log::SetMuted(c.Muted);
        int code = run.Run(c.Arguments);
        // A build that checks the game at every day change (a debug build) stops the mission days
        // at the squad grid the soldiers break; the warnings come first all the same.
        const bool checked = c.Arguments[1] == "--scene" && HeadlessRunner::ChecksInvariants(CommandLine{});
        EXPECT_EQ(code, checked ? GameInvariants::EXIT_CODE : 0) << run.Errors();
        EXPECT_EQ(Occurrences(run.Errors(), SHARED_CELL_WARNING), 1) << run.Errors();
        EXPECT_EQ(Occurrences(run.Errors(), OFF_GRID_WARNING), 1) << run.Errors();
        if (!checked) {
            EXPECT_EQ(Occurrences(run.Errors(), "content error"), 0) << run.Errors();
        }
    }
}
