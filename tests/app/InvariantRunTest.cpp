/*
 * Runs whole games headless with the invariant check switched on and looks at the exit code and
 * the error text. A sound mission has to end with 0 and no mention of an invariant; a scene broken
 * on purpose has to stop with the check's own exit code. Each run has its own scratch folder, but
 * the check's on or off state outlives a run, so the run has to put it back.
 */
#include "CommandLine.h"
#include "HeadlessRunner.h"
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

TEST(InvariantChecks, ThirtyHeadlessDaysOfMission1BreakNone) {
    HeadlessRun run{"banneret-thirty-days"};  // a name without the word looked for below
    EXPECT_EQ(run.Run({"--headless", "--scene", "Mission1", "--days", "30", "--seed", "3", "--check-invariants"}), 0)
        << run.Errors();
    EXPECT_EQ(run.Errors().find("invariant"), std::string::npos) << run.Errors();
    EXPECT_FALSE(GameInvariants::DayChangeCheckOn()) << "the run leaves the check as it found it";
}

TEST(InvariantChecks, ABrokenGameStopsTheRunWithExitCodeThreeNamingTheInvariantTheDayAndTheObject) {
    // Two soldiers authored on the same cell: the index can hold only one of them.
    using namespace map_scenes;
    std::string hero = R"(
      <Object name="knight" id="knight" position="10 0 10"><DrawPath/><NavAgent/>
        <Object name="knight-squad"><UniteSquad MaxCountUnites="6"/>
          <Object name="first"><UniteProperties Position="1" Hp="30" MaxHp="30"/></Object>
          <Object name="second"><UniteProperties Position="1" Hp="30" MaxHp="30"/></Object>
        </Object></Object>)";
    std::string body =
        std::string(MAIN_CONTROLLER) + FIELD +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#knight"/></Object>)" + hero;
    HeadlessRun run{"banneret-invariants"};
    run.Write("content/Scenes/Broken.xml", "<Scene name=\"Broken\">" + body + "</Scene>");
    EXPECT_EQ(run.Run({"--headless", "--scene", "Broken", "--days", "5", "--check-invariants"}),
              GameInvariants::EXIT_CODE)
        << run.Errors();
    // Neither soldier sets a Line and both have Position 1, so the cell in the message is (0,1).
    // "first" is the one the grid lacks, and the run stops on day 1 of the 5 asked for.
    EXPECT_NE(run.Errors().find("invariant \"squad grid\" broken on day 1: squad of \"knight\": \"first\" stands at "
                                "(0,1) but the grid holds it nowhere"),
              std::string::npos)
        << run.Errors();
    // Without the check (a release build without the flag) the same game plays its days through.
    if (HeadlessRunner::ChecksInvariants(CommandLine{})) return;
    HeadlessRun unchecked{"banneret-invariants"};
    unchecked.Write("content/Scenes/Broken.xml", "<Scene name=\"Broken\">" + body + "</Scene>");
    // The same scene without the flag must not give the invariant exit code, which ties that code
    // to the check and not to the scene.
    EXPECT_NE(unchecked.Run({"--headless", "--scene", "Broken", "--days", "5"}), GameInvariants::EXIT_CODE)
        << unchecked.Errors();
}
