/*
 * Checks the flags for generated maps from parsing to the written file. CommandLine::Parse either
 * refuses a combination with a message or yields options, which SkirmishLauncher turns into
 * generator settings or, in GenerateMap, into a scene file. Some errors, such as a missing output
 * folder, come up only in that last step, so they are tested there and not in the table of
 * refusals.
 */
#include "CommandLine.h"
#include "SkirmishLauncher.h"
#include "app/HeadlessRun.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(SkirmishCommandLine, BadGeneratedMapFlagsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // Without --players a map has 2 players, which the rows on races and seats rely on: three
    // races are too many, and seat shift 2 is refused because seats count from 0, leaving 0 and 1.
    const Case cases[] = {
        {{"--generate-map", "huge", "--out", "a.xml"}, "--generate-map: \"huge\" is no map size"},
        {{"--generate-map"}, "--generate-map needs a map size"},
        {{"--generate-map", "small"}, "--generate-map needs --out FILE"},
        {{"--skirmish", "small", "--out", "a.xml"}, "--out works with --generate-map"},
        {{"--skirmish", "small", "--players", "9"}, "--players: \"9\" is not a number of players from 2 to 8"},
        {{"--skirmish", "small", "--players", "1"}, "from 2 to 8"},
        {{"--skirmish", "small", "--races", "Human,Elf"}, "--races: \"Elf\" is no race"},
        {{"--skirmish", "small", "--races", "Human,Horde,Unholy"}, "--races names 3 races for 2 players"},
        {{"--skirmish", "small", "--neutrals", "deadly"}, "--neutrals: \"deadly\" is no neutral strength"},
        {{"--skirmish", "small", "--seat-shift", "2"}, "--seat-shift: 2 is no seat of a map for 2 players"},
        {{"--players", "3"}, "--players, --races, --neutrals and --seat-shift work with --generate-map or --skirmish"},
        {{"--skirmish", "small", "--scene", "Mission1"}, "--scene does not go with a generated map"},
        {{"--skirmish", "small", "--generate-map", "small", "--out", "a.xml"}, "do not go together"},
        {{"--generate-map", "small", "--out", "a.xml", "--headless"}, "--generate-map only writes the map"},
    };
    for (const Case& c : cases) {
        auto parsed = CommandLine::Parse(c.Arguments);
        ASSERT_FALSE(parsed) << c.Arguments.front() << " ... was taken";
        // The message is searched for as a part of the error, so a row may give just the telling
        // words, such as "from 2 to 8".
        EXPECT_NE(parsed.Error().find(c.Message), std::string::npos) << parsed.Error();
    }
}

TEST(SkirmishCommandLine, TheGeneratorsSettingsComeFromTheFlags) {
    // Seat shift 3 is the highest that 4 players allow. Two races for four players are fine, as
    // the list is repeated: player 2 gets entry 2 % 2 = 0, "Unholy".
    auto parsed = CommandLine::Parse({"--skirmish", "large", "--players", "4", "--races", "Unholy,Horde", "--neutrals",
                                      "strong", "--seed", "77", "--seat-shift", "3", "--headless", "--autoplay"});
    ASSERT_TRUE(parsed) << parsed.Error();
    const MapGenerationSettings settings = SkirmishLauncher::SettingsFrom(*parsed, 1);
    EXPECT_EQ(settings.Size, MapGenerationSettings::Sizes::Large);
    EXPECT_EQ(settings.Players, 4);
    EXPECT_EQ(settings.RaceOf(0), "Unholy");
    EXPECT_EQ(settings.RaceOf(1), "Horde");
    EXPECT_EQ(settings.RaceOf(2), "Unholy") << "the races are taken in turn";
    EXPECT_EQ(settings.NeutralStrength, MapGenerationSettings::Strengths::Strong);
    EXPECT_EQ(settings.Seed, 77u);
    EXPECT_EQ(settings.SeatShift, 3);
}

TEST(SkirmishCommandLine, GenerateMapWritesTheSceneAndRefusesAFolderThatDoesNotExist) {
    Log::SetMuted(true);
    ScratchFolder scratch{"banneret-generate"};
    const std::string file = scratch.PathOf("Map.xml");
    auto parsed = CommandLine::Parse(
        {"--generate-map", "small", "--seed", "4", "--out", file, "--content-dir", BANNERET_CONTENT_DIR});
    ASSERT_TRUE(parsed) << parsed.Error();
    // Capturing starts right before the call and must be ended by GetCapturedStdout before another
    // capture of the same stream can begin.
    testing::internal::CaptureStdout();
    EXPECT_EQ(SkirmishLauncher::GenerateMap(*parsed), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("seed 4"), std::string::npos) << said;
    auto text = Files::ReadText(file);
    ASSERT_TRUE(text) << text.Error();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the scene element.
    EXPECT_EQ(text->rfind("<Scene name=\"Skirmish\">", 0), 0u);

    // Parsing succeeds, since it does not look at the output folder; GenerateMap is what refuses
    // it, with exit code 2.
    auto missing = CommandLine::Parse({"--generate-map", "small", "--out", scratch.PathOf("no/such/Map.xml")});
    ASSERT_TRUE(missing);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SkirmishLauncher::GenerateMap(*missing), 2);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    // The topmost missing folder is checked, so a refusal that had created part of the path would
    // be noticed.
    EXPECT_FALSE(std::filesystem::exists(scratch.PathOf("no")));
}
