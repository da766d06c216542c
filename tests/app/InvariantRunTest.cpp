#include "CommandLine.h"
#include "HeadlessRunner.h"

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
// A headless run in this process with a content folder of its own (searched first) and a data
// folder in a scratch folder; standard error is kept.
class CheckedRun {
public:
    CheckedRun() { std::filesystem::create_directories(_scratch.Path() / "content"); }
    ~CheckedRun() { Log::SetMuted(_wasMuted); }
    CheckedRun(const CheckedRun&) = delete;
    CheckedRun& operator=(const CheckedRun&) = delete;

    void WriteScene(const std::string& name, const std::string& text) {
        std::filesystem::path path = _scratch.Path() / "content" / "Scenes" / (name + ".xml");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(Files::WriteAtomically(path.string(), text));
    }
    int Run(std::vector<std::string> arguments) {
        for (const std::string& folder : {_scratch.PathOf("content"), std::string(BANNERET_FIXTURES_DIR)}) {
            arguments.push_back("--content-dir");
            arguments.push_back(folder);
        }
        arguments.push_back("--data-dir");
        arguments.push_back(_scratch.PathOf("data"));
        auto parsed = CommandLine::Parse(arguments);
        EXPECT_TRUE(parsed) << parsed.Error();
        if (!parsed) return -1;
        testing::internal::CaptureStderr();
        int code = HeadlessRunner::Run(*parsed);
        _errors = testing::internal::GetCapturedStderr();
        return code;
    }
    const std::string& Errors() const { return _errors; }

private:
    bool _wasMuted = Log::Muted();
    ScratchFolder _scratch{"banneret-invariants"};
    TestDataFolder _dataFolder{_scratch.PathOf("data")};
    std::string _errors;
};
}  // namespace

TEST(InvariantChecks, ThirtyHeadlessDaysOfMission1BreakNone) {
    CheckedRun run;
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
    CheckedRun run;
    run.WriteScene("Broken", "<Scene name=\"Broken\">" + body + "</Scene>");
    EXPECT_EQ(run.Run({"--headless", "--scene", "Broken", "--days", "5", "--check-invariants"}),
              GameInvariants::EXIT_CODE)
        << run.Errors();
    EXPECT_NE(run.Errors().find("invariant \"squad grid\" broken on day 1: squad of \"knight\": \"first\" stands at "
                                "(0,1) but the grid holds it nowhere"),
              std::string::npos)
        << run.Errors();
    // Without the check (a release build without the flag) the same game plays its days through.
    if (HeadlessRunner::ChecksInvariants(CommandLine{})) return;
    CheckedRun unchecked;
    unchecked.WriteScene("Broken", "<Scene name=\"Broken\">" + body + "</Scene>");
    EXPECT_NE(unchecked.Run({"--headless", "--scene", "Broken", "--days", "5"}), GameInvariants::EXIT_CODE)
        << unchecked.Errors();
}
