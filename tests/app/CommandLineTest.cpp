/*
 * Checks how argument lists become settings, and how input-script text becomes events on numbered
 * frames. Both parsers return a result that tests true on success and otherwise carries a message
 * in Error(). Refusals are mostly checked by a fragment of that message, so rewording an error
 * means updating its rows here. The usage text is also compared with the README and the manual
 * page, both found from the parent of BANNERET_CONTENT_DIR, so an option has to be added in all
 * three places. Replay runs against a test world, one frame after another.
 */
#include "CommandLine.h"
#include "InputScript.h"

#include "support/TestWorld.h"

#include "platform/Widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

TEST(CommandLineOptions, ReadEveryFlagWithItsValue) {
    // One long line mixes flags, single values and a repeated option, so a parser that takes one
    // argument too many or too few for an option shifts everything after it and fails several
    // checks at once.
    auto parsed =
        CommandLine::Parse({"--headless", "--scene", "Mission2", "--days", "3", "--report", "r.json", "--seed", "42",
                            "--data-dir", "/tmp/d", "--content-dir", "extra", "--content-dir", "more"});
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_TRUE(parsed->Headless);
    EXPECT_EQ(parsed->Scene, "Mission2");
    EXPECT_EQ(parsed->Days, 3);
    EXPECT_EQ(parsed->ReportPath, "r.json");
    EXPECT_EQ(parsed->Seed, 42u);
    EXPECT_EQ(parsed->DataDir, "/tmp/d");
    // Each --content-dir adds to the list and the order given is kept, unlike --scene, which holds
    // a single value.
    EXPECT_EQ(parsed->ContentDirs, (std::vector<std::string>{"extra", "more"}));
    // The flag was not given above, so a headless run alone must leave it off; the next parse
    // turns it on.
    EXPECT_FALSE(parsed->CheckInvariants);
    auto checked = CommandLine::Parse({"--headless", "--days", "2", "--check-invariants"});
    ASSERT_TRUE(checked) << checked.Error();
    EXPECT_TRUE(checked->CheckInvariants);
    // A window game that plays itself stops after its days.
    auto windowAutoplay = CommandLine::Parse({"--autoplay", "--days", "4"});
    ASSERT_TRUE(windowAutoplay) << windowAutoplay.Error();
    EXPECT_FALSE(windowAutoplay->Headless);
    EXPECT_TRUE(windowAutoplay->Autoplay);
    EXPECT_EQ(windowAutoplay->Days, 4);
    // None of the files named here has to exist: Parse accepts the names as text. The size is one
    // argument split at the "x", so "800x600" gives Width 800 and Height 600.
    auto shot =
        CommandLine::Parse({"--screenshot", "a.png", "--frames", "10", "--input", "s.txt", "--size", "800x600"});
    ASSERT_TRUE(shot) << shot.Error();
    EXPECT_EQ(shot->Frames, 10);
    EXPECT_EQ(shot->Width, 800);
    EXPECT_EQ(shot->Height, 600);
    // --battle consumes the two arguments after it, and the parser must then go on to read
    // --battle-scene as an option of its own.
    auto battle = CommandLine::Parse({"--battle", "Prefabs/Squads/A", "Prefabs/Squads/B", "--battle-scene", "S"});
    ASSERT_TRUE(battle) << battle.Error();
    EXPECT_EQ(battle->BattleSquadA, "Prefabs/Squads/A");
    EXPECT_EQ(battle->BattleSquadB, "Prefabs/Squads/B");
    EXPECT_EQ(battle->BattleScene, "S");
}

TEST(CommandLineOptions, RefuseWhatCannotBeMeant) {
    // Message is a fragment that the error must contain, not the whole text, so a row can pin the
    // option name, the quoted value or only the reason.
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // The rows cover unknown names, missing values, malformed values and options that need or
    // exclude another one. A following "--" word is not taken as a value, so "--scene --headless"
    // lacks its scene name, while "-1" after --days is taken and refused as a number. Asking for
    // --help or --version does not hide a mistake elsewhere on the line: "--version --fly" is
    // still refused for "--fly".
    const Case cases[] = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--headless", "--days"}, "--days needs a number of days"},
        {{"--headless", "--days", "-1"}, "is not a number of days"},
        {{"--headless", "--days", "3x"}, "is not a number of days"},
        {{"--days", "3"}, "--days works with --headless or --autoplay"},
        {{"--check-invariants"}, "--check-invariants works with --headless"},
        {{"--seed", "abc"}, "is not a whole number"},
        {{"--seed", "99999999999999999999999"}, "is not a whole number"},
        {{"--scene", "--headless"}, "--scene needs a scene name"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
        {{"--headless", "--frame-stats"}, "--frame-stats needs the window"},
        {{"--frames", "5"}, "--frames works with --screenshot"},
        {{"--screenshot", "a.png", "--frames", "0"}, "is not a number of frames"},
        {{"--size", "100x100"}, "is not WIDTHxHEIGHT"},
        {{"--battle", "Prefabs/Squads/A"}, "--battle needs two squad templates"},
        {{"--battle", "A", "--seed", "1"}, "--battle needs two squad templates"},
        {{"--battle-scene", "S"}, "--battle-scene works with --battle"},
        {{"--headless", "--battle", "A", "B"}, "--battle opens the window"},
        {{"--versions"}, "unknown option \"--versions\""},
        {{"--version", "--fly"}, "unknown option \"--fly\""},
        {{"--help", "--days", "2"}, "--days works with --headless or --autoplay"},
        // Whole numbers are plain digits: no spaces, signs, trailing text or overflow.
        {{"--headless", "--days", " 5"}, "--days: \" 5\" is not a number of days"},
        {{"--headless", "--days", "5 "}, "is not a number of days"},
        {{"--headless", "--days", "+5"}, "is not a number of days"},
        {{"--headless", "--days", "0x10"}, "is not a number of days"},
        {{"--headless", "--days", "99999999999999999999"}, "is not a number of days"},
        {{"--seed", " 7"}, "--seed: \" 7\" is not a whole number"},
        {{"--seed", "-1"}, "is not a whole number"},
        {{"--seed", "+7"}, "is not a whole number"},
        {{"--seed", "7\n"}, "is not a whole number"},
        {{"--screenshot", "a.png", "--frames", "\t10"}, "is not a number of frames"},
        {{"--screenshot", "a.png", "--frames", "10.0"}, "is not a number of frames"},
        {{"--headless", "--simulate-battle", "A", "B", "--count", "1e3"}, "is not a number of battles"},
        {{"--headless", "--simulate-battle", "A", "B", "--count", " 100"}, "is not a number of battles"},
        {{"--size", " 800x600"}, "is not WIDTHxHEIGHT"},
        {{"--size", "800x 600"}, "is not WIDTHxHEIGHT"},
        {{"--size", "800x+600"}, "is not WIDTHxHEIGHT"},
        {{"--size", "800x600x2"}, "is not WIDTHxHEIGHT"},
        {{"--size", "x600"}, "is not WIDTHxHEIGHT"},
        // An empty value is no value.
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--content-dir", ""}, "--content-dir needs a folder"},
        {{"--headless", "--report", ""}, "--report needs a file name"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--headless", "--days", ""}, "--days needs a number of days"},
        {{"--headless", "--simulate-battle", "A", ""}, "--simulate-battle needs two squad templates"},
    };
    for (const auto& c : cases) {
        auto parsed = CommandLine::Parse(c.Arguments);
        EXPECT_FALSE(parsed) << c.Arguments.front();
        EXPECT_NE(parsed.Error().find(c.Message), std::string::npos) << parsed.Error();
    }
}

TEST(CommandLineOptions, WholeNumbersAreReadUpToTheirLimits) {
    // Both numbers sit exactly on their upper limit: 100000 days, and for the seed
    // 9223372036854775807, the largest signed 64-bit value. The last two checks of this test go
    // one higher in each case and must be refused.
    auto parsed = CommandLine::Parse({"--headless", "--days", "100000", "--seed", "9223372036854775807"});
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed->Days, 100000);
    EXPECT_EQ(parsed->Seed, 9223372036854775807u);
    // Leading zeros do not switch to octal or count as an error: "007" is 7. Zero is a valid seed.
    auto zero = CommandLine::Parse({"--headless", "--days", "007", "--seed", "0"});
    ASSERT_TRUE(zero) << zero.Error();
    EXPECT_EQ(zero->Days, 7);
    EXPECT_EQ(zero->Seed, 0u);
    EXPECT_FALSE(CommandLine::Parse({"--headless", "--days", "100001"}));
    EXPECT_FALSE(CommandLine::Parse({"--seed", "9223372036854775808"}));
}

TEST(CommandLineOptions, HelpAndVersionAskToPrintAndStop) {
    struct Case {
        std::vector<std::string> Arguments;
        bool Help;
        bool Version;
    };
    // The first row is an empty argument list, which is valid and asks for neither text. Help and
    // Version are independent flags, so giving both sets both, and choosing which to print is left
    // to the caller.
    const Case cases[] = {
        {{}, false, false},
        {{"--help"}, true, false},
        {{"-h"}, true, false},
        {{"--version"}, false, true},
        {{"--headless", "--version"}, false, true},
        {{"--version", "--help"}, true, true},
    };
    for (const auto& c : cases) {
        auto parsed = CommandLine::Parse(c.Arguments);
        ASSERT_TRUE(parsed) << parsed.Error();
        EXPECT_EQ(parsed->ShowHelp, c.Help) << ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(parsed->ShowVersion, c.Version) << ::testing::PrintToString(c.Arguments);
    }
    // regex_match has to cover the whole string, so the version text is exactly the name, three
    // numbers parted by dots and one closing newline. An extra suffix or a missing newline fails.
    EXPECT_TRUE(std::regex_match(CommandLine::Version(), std::regex("Banneret [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << CommandLine::Version();
    const std::string usage = CommandLine::Usage();
    for (const char* flag : {"--version", "--help"}) EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

// The README's command-line block is the usage text, line for line.
TEST(CommandLineOptions, TheReadmeShowsTheUsageText) {
    std::ifstream readme(std::filesystem::path(BANNERET_CONTENT_DIR).parent_path() / "README.md");
    ASSERT_TRUE(readme);
    std::string line;
    // Three loops share one stream, so each goes on where the last stopped: this one consumes
    // lines up to the heading, the next up to the opening fence, and the third collects until the
    // closing fence. The comparisons are exact, so a heading with a trailing space or a fence with
    // a language tag is passed over.
    while (std::getline(readme, line) && line != "## Command line") {
    }
    while (std::getline(readme, line) && line != "```") {
    }
    std::ostringstream block;
    while (std::getline(readme, line) && line != "```") block << line << "\n";
    // The README block leaves out the "Usage: " lead of the printed text. It is first checked to
    // stand at position 0, then cut off, and the rest must match in every character, line ends
    // included.
    const std::string prefix = "Usage: ";
    const std::string usage = CommandLine::Usage();
    ASSERT_EQ(usage.rfind(prefix, 0), 0u);
    EXPECT_EQ(block.str(), usage.substr(prefix.size()));
}

TEST(InputScripts, RefuseMalformedLinesWithTheirLineNumber) {
    // The accepted script shows what the parser tolerates: a comment line, a blank line and
    // several event kinds. The second argument is the script's name, which the errors below put
    // before the line number, as in "s:1:".
    EXPECT_TRUE(InputScript::Parse("# comment\n\n10 click 5 6\n12 key Space 3\n20 drag 1 2 3 4 5\n", "s"));
    const std::pair<const char*, const char*> cases[] = {
        {"click 5 6", "s:1: a line starts with its frame number"},
        {"1 click 5", "s:1: the click event is missing its values"},
        {"# first\n0 tap 1 1", "s:2: frames count from 1"},
        {"4", "s:1: an event follows the frame number"},
        {"3 jump 1 1", "s:1: unknown event \"jump\""},
        {"3 tap 1 1 9", "s:1: unexpected \"9\""},
        {"3 shot", "s:1: the shot event is missing its values"},
    };
    for (const auto& [text, message] : cases) {
        auto parsed = InputScript::Parse(text, "s");
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.Error().find(message), std::string::npos) << parsed.Error();
    }
}

TEST(InputScripts, AKeyHoldsForAWholeNumberOfFramesOrTheLineIsRefused) {
    auto held = InputScript::Parse("3 key W 4\n", "s");
    ASSERT_TRUE(held) << held.Error();
    // The key goes down on frame 3 and is held for 4 frames, so its release falls on frame 3 + 4 =
    // 7, and that release counts as the script's last frame.
    EXPECT_EQ(held->LastFrame(), 7);
    // These hold lengths are not whole numbers that can be read: text, trailing letters, a
    // fraction, and a value too large for a 32-bit count. The message quotes the offending word,
    // so the fragment ends at its opening quote.
    for (const char* text : {"3 key W x", "3 key W 4x", "3 key W 2.5", "3 key W 99999999999"}) {
        auto parsed = InputScript::Parse(text, "s");
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.Error().find("s:1: the key event holds for a number of frames, not \""), std::string::npos)
            << parsed.Error();
    }
    // Zero and negative lengths are readable numbers but hold for no frame, and they get a
    // different message from the unreadable ones above.
    for (const char* text : {"3 key W 0", "3 key W -2"}) {
        auto parsed = InputScript::Parse(text, "s");
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.Error().find("s:1: the key event is missing its values"), std::string::npos) << parsed.Error();
    }
}

TEST(InputScripts, EventsEndByTheLastFrameAScriptCanCount) {
    // Both events end exactly on 2147483647, the largest 32-bit signed frame: the click is
    // released one frame after 2147483646, and the key ends at 2147483640 + 7. The lines are not
    // in frame order, which the parser accepts.
    auto last = InputScript::Parse("2147483646 click 1 1\n2147483640 key A 7\n", "s");
    ASSERT_TRUE(last) << last.Error();
    EXPECT_EQ(last->LastFrame(), 2147483647);
    // Each line would end on 2147483648, one past the limit: 2147483647 + 1 for the tap,
    // 2147483640 + 8 for the key, 2 + 2147483646 for the drag and 1 + 2147483647 for the second
    // key. The sum must be checked without overflowing, or the end would wrap round to a negative
    // frame.
    for (const char* text :
         {"2147483647 tap 1 1", "2147483640 key A 8", "2 drag 1 2 3 4 2147483646", "1 key A 2147483647"}) {
        auto parsed = InputScript::Parse(text, "s");
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.Error().find("s:1: the "), std::string::npos) << parsed.Error();
        EXPECT_NE(parsed.Error().find("event ends after frame 2147483647"), std::string::npos) << parsed.Error();
    }
}

TEST(InputScripts, ReplayTapsKeysAndWidgetClicksOnTheirFrames) {
    TestWorld world;
    // Both anchors are 0 0, so the offsets alone place the button, from (100, 100) to (200, 140).
    // The object's name is what clickwidget looks up.
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="s">
        <Object name="ok"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="100 100" OffsetMax="200 140"/></Object>
      </Scene>)"));
    auto script = InputScript::Parse("2 tap 30 40\n3 key W 2\n5 clickwidget ok\n", "s");
    ASSERT_TRUE(script);
    InputState& input = world->Input();
    // A step of the replay starts a new input frame and then applies the script's events for that
    // number. The steps must run in order without gaps, because a press made on one frame is ended
    // by a later one.
    auto frame = [&](int number) {
        input.BeginFrame();
        script->Apply(number, *world);
    };
    frame(1);
    EXPECT_TRUE(input.Touches.empty());
    frame(2);
    ASSERT_EQ(input.Touches.size(), 1u);
    EXPECT_EQ(input.Touches[0].Phase, Touch::Phases::Began);
    EXPECT_EQ(input.Touches[0].Position, glm::vec2(30, 40));
    // The tap that began on frame 2 ends here, on the same frame as the key press from the next
    // script line, so events of different lines overlap freely.
    frame(3);
    EXPECT_EQ(input.Touches[0].Phase, Touch::Phases::Ended);
    EXPECT_TRUE(input.KeyPressed("W"));
    // KeyPressed is true only on the frame the key goes down, while KeyHeld stays true through the
    // hold. With a hold of 2 from frame 3, the key is down on frames 3 and 4 and up on frame 5.
    frame(4);
    EXPECT_FALSE(input.KeyPressed("W"));
    EXPECT_TRUE(input.KeyHeld("W"));
    frame(5);
    EXPECT_FALSE(input.KeyHeld("W"));
    EXPECT_TRUE(input.MousePressed);
    // The click lands on the middle of the button: (100 + 200) / 2 = 150 across and (100 + 140) /
    // 2 = 120 down the other axis.
    EXPECT_EQ(input.MousePosition, glm::vec2(150, 120));
    frame(6);
    EXPECT_TRUE(input.MouseReleased);
    // The release of the widget click on frame 6 is the latest end in the script, after the tap's
    // 3 and the key's 5.
    EXPECT_EQ(script->LastFrame(), 6);
}

TEST(InputScripts, ShotsAreListedForTheirFrameInScriptOrder) {
    // Two shots share frame 4 with a tap line between them. Both must come back, in the order
    // written, and the tap's own frame must list none.
    auto script = InputScript::Parse("4 shot a.png\n2 tap 1 1\n4 shot b.png\n7 shot c.png\n", "s");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->ShotsAt(4), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(script->ShotsAt(2).empty());
    EXPECT_EQ(script->ShotsAt(7), (std::vector<std::string>{"c.png"}));
}

// --jobs sets the threads of --simulate-battle (none given: one per core) and means nothing else.
TEST(CommandLineOptions, JobsGoWithSimulateBattle) {
    auto parsed = CommandLine::Parse({"--headless", "--simulate-battle", "A", "B", "--jobs", "8"});
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed->Jobs, 8);
    auto unset = CommandLine::Parse({"--headless", "--simulate-battle", "A", "B"});
    ASSERT_TRUE(unset) << unset.Error();
    // Jobs is optional, so leaving it out can be told apart from any number given; a default of 1
    // would lose that difference.
    EXPECT_FALSE(unset->Jobs.has_value());
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const Case cases[] = {
        {{"--headless", "--jobs", "4"}, "--jobs works with --simulate-battle"},
        {{"--headless", "--simulate-battle", "A", "B", "--jobs"}, "--jobs needs a number of threads"},
        {{"--headless", "--simulate-battle", "A", "B", "--jobs", "0"}, "is not a number of threads from 1 to 1024"},
        {{"--headless", "--simulate-battle", "A", "B", "--jobs", "2000"}, "is not a number of threads"},
        {{"--headless", "--simulate-battle", "A", "B", "--jobs", "two"}, "is not a number of threads"},
    };
    for (const auto& c : cases) {
        auto refused = CommandLine::Parse(c.Arguments);
        EXPECT_FALSE(refused) << c.Arguments.back();
        EXPECT_NE(refused.Error().find(c.Message), std::string::npos) << refused.Error();
    }
}

// The conventional forms read the same: "--opt value", "--opt=value", short options with the
// value apart or attached, and --windowed / --fullscreen where the last one wins.
TEST(CommandLineOptions, ConventionalFormsReadTheSame) {
    // Each row states the complete expected outcome, so a form that sets the right field but
    // disturbs another one also fails.
    struct Case {
        std::vector<std::string> Arguments;
        std::string Scene;
        bool Fullscreen;
        bool NoSound;
        bool Version;
    };
    // Short flags can be joined, so "-fv" means "-f -v", while "-s" takes the rest of its word as
    // the value, so "-sMission2" names a scene. The headless default must not depend on order: "-s
    // Mission2 --headless" keeps Mission2 although --headless comes later.
    const Case cases[] = {
        {{"--scene", "Mission2"}, "Mission2", false, false, false},
        {{"--scene=Mission2"}, "Mission2", false, false, false},
        {{"-s", "Mission2"}, "Mission2", false, false, false},
        {{"-sMission2"}, "Mission2", false, false, false},
        {{"-v"}, "StartScene1", false, false, true},
        {{"--version"}, "StartScene1", false, false, true},
        {{"-f"}, "StartScene1", true, false, false},
        {{"--fullscreen", "--windowed"}, "StartScene1", false, false, false},
        {{"-w", "-f"}, "StartScene1", true, false, false},
        {{"-fv"}, "StartScene1", true, false, true},
        {{"--nosound", "-s", "Mission2"}, "Mission2", false, true, false},
        // A headless run has no start menu to show: it plays Mission1 unless told another scene.
        {{"--headless"}, "Mission1", false, false, false},
        {{"--headless", "-s", "Mission2"}, "Mission2", false, false, false},
        {{"-s", "Mission2", "--headless"}, "Mission2", false, false, false},
    };
    for (const auto& c : cases) {
        auto parsed = CommandLine::Parse(c.Arguments);
        ASSERT_TRUE(parsed) << ::testing::PrintToString(c.Arguments) << ": " << parsed.Error();
        EXPECT_EQ(parsed->Scene, c.Scene) << ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(parsed->Fullscreen, c.Fullscreen) << ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(parsed->NoSound, c.NoSound) << ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(parsed->ShowVersion, c.Version) << ::testing::PrintToString(c.Arguments);
    }
    // Values after '=' work for every option that takes one, the two-value options included.
    auto days = CommandLine::Parse({"--headless", "--days=3"});
    ASSERT_TRUE(days) << days.Error();
    EXPECT_EQ(days->Days, 3);
    // For a two-value option the "=" carries only the first value and the second is the next
    // argument, so "--simulate-battle=A" "B" gives squads A and B.
    auto equals = CommandLine::Parse({"--headless", "--seed=7", "--data-dir=/tmp/d", "--report=r.json",
                                      "--simulate-battle=A", "B", "--count=5", "--jobs=2"});
    ASSERT_TRUE(equals) << equals.Error();
    EXPECT_EQ(equals->Seed, 7u);
    EXPECT_EQ(equals->DataDir, "/tmp/d");
    EXPECT_EQ(equals->ReportPath, "r.json");
    EXPECT_EQ(equals->SimulateSquadA, "A");
    EXPECT_EQ(equals->SimulateSquadB, "B");
    EXPECT_EQ(equals->Count, 5);
    EXPECT_EQ(equals->Jobs, 2);
}

// A wrong command line is one message naming what was wrong; main prints it and TRY_HELP.
TEST(CommandLineOptions, AWrongCommandLineIsNamedInOneLine) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // The error names the part at fault: "--bogus=3" is reported without its value, and "-fx" as
    // "-x" because "-f" is valid. A short option that lacks its value is reported under its long
    // name, so "-s" gives "--scene needs a scene name".
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus=3"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"-fx"}, "unknown option \"-x\""},
        {{"--help=yes"}, "--help takes no value"},
        {{"-s"}, "--scene needs a scene name"},
        {{"--scene="}, "--scene needs a scene name"},
        {{"-s", "--headless"}, "--scene needs a scene name"},
        {{"Mission2"}, "unexpected argument \"Mission2\""},
        {{"--headless", "extra"}, "unexpected argument \"extra\""},
        {{"--battle=A"}, "--battle needs two squad templates"},
    };
    for (const auto& c : cases) {
        auto parsed = CommandLine::Parse(c.Arguments);
        ASSERT_FALSE(parsed) << ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(parsed.Error().find('\n'), std::string::npos) << parsed.Error();
        EXPECT_NE(parsed.Error().find(c.Message), std::string::npos) << parsed.Error();
    }
    EXPECT_EQ(std::string(CommandLine::TRY_HELP), "Try 'banneret --help' for more information.");
}

namespace {
// The options named in a text: "--name" words, or in roff "\-\-name" with "\-" for each hyphen.
std::set<std::string> OptionsNamedIn(std::string text) {
    // The search goes on from the replaced hyphen, which cannot match again because the pattern
    // starts with a backslash. "\-\-name" turns into "-\-name" and then "--name". The text is
    // taken by value, so the caller's copy is untouched.
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.replace(at, 2, "-");
    std::set<std::string> names;
    // The first group demands the start of the text or a character that is neither a hyphen nor a
    // lower-case letter, so the "-d" inside "data-dir" is not taken for a short option. The second
    // group is the option itself.
    const std::regex option("(^|[^-a-z])(--[a-z][a-z-]*|-[a-z])\\b");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    return names;
}
}  // namespace

// The manual page lists every option of --help and no other.
TEST(CommandLineOptions, TheManualPageNamesTheOptionsOfTheHelp) {
    std::ifstream page(std::filesystem::path(BANNERET_CONTENT_DIR).parent_path() / "packaging" / "banneret.6");
    ASSERT_TRUE(page);
    std::ostringstream text;
    text << page.rdbuf();
    std::string options = text.str();
    // Only the part between the two headings is compared, so options mentioned elsewhere on the
    // page do not count. Without the OPTIONS heading, substr throws and the test fails; without
    // FILES, the rest of the page is kept.
    options = options.substr(options.find(".SH OPTIONS"));
    options = options.substr(0, options.find(".SH FILES"));
    const std::set<std::string> help = OptionsNamedIn(CommandLine::Usage());
    // Guards the comparison below: if the pattern stopped finding options, two empty sets would
    // compare equal and the test would pass without checking anything.
    EXPECT_TRUE(help.count("--scene") && help.count("-s") && help.count("--nosound")) << CommandLine::Usage();
    EXPECT_EQ(OptionsNamedIn(options), help);
}

// --fullscreen and --windowed are the player's choice, kept from then on; without either the
// stored choice stands. --size wins over the stored window size for the run it is given to.
TEST(CommandLineOptions, TheWindowModeAndSizeAreKnownAsGivenOrNot) {
    // arguments, mode given, size given
    const std::vector<std::tuple<std::vector<std::string>, bool, bool>> cases = {
        {{}, false, false},
        {{"-f"}, true, false},
        {{"--windowed"}, true, false},
        {{"--size", "800x600"}, false, true},
        {{"-w", "--size=1920x1080"}, true, true},
    };
    for (const auto& [arguments, modeGiven, sizeGiven] : cases) {
        auto parsed = CommandLine::Parse(arguments);
        ASSERT_TRUE(parsed) << ::testing::PrintToString(arguments);
        EXPECT_EQ(parsed->WindowModeGiven, modeGiven) << ::testing::PrintToString(arguments);
        EXPECT_EQ(parsed->SizeGiven, sizeGiven) << ::testing::PrintToString(arguments);
    }
}
