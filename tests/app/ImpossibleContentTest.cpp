/*
 * Feeds damaged content to headless runs and to the content check, and compares the exit code and
 * the error text with what each fault has to produce. The faults come from shipped files changed
 * in memory or from short handwritten XML, saved in a scratch folder that is searched as content.
 * The expected messages carry line numbers, so the line breaks of the handwritten text are part of
 * what is tested.
 */
#include "app/HeadlessRun.h"
#include "support/ContentCheckRun.h"
#include "support/ScratchFolder.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#ifndef BANNERET_CONTENT_DIR
#define BANNERET_CONTENT_DIR "content"
#endif

// A language entry without its id is a fault of the content: the run names the file, line and
// field, keeps what was read before it, and fails at the end instead of ending with 0.
TEST(ImpossibleContent, ALanguageEntryWithoutAnIdFailsTheRunWithFileLineAndField) {
    auto shipped = Files::ReadText(std::string(BANNERET_CONTENT_DIR) + "/Languages/english.xml");
    ASSERT_TRUE(shipped) << shipped.Error();
    // The last "</" opens the root's closing tag, so text inserted here is still inside the root
    // and comes after the shipped entries.
    const std::size_t end = shipped->rfind("</");
    ASSERT_NE(end, std::string::npos);
    const int line = static_cast<int>(std::count(shipped->begin(), shipped->begin() + end, '\n')) + 1;
    // the entry put before the root's end, faulty
    const std::pair<std::string, bool> cases[] = {
        {"<l>no key</l>\n", true},
        {"<group><l/></group>\n", true},
        {"<l id=\"A key of nobody\">text</l>\n", false},
    };
    // The third entry has an id and must end with 0, which shows that the missing id fails the run
    // and not the changed file as such.
    for (const auto& [entry, faulty] : cases) {
        SCOPED_TRACE(entry);
        HeadlessRun run{"banneret-impossible"};
        std::string file = *shipped;
        file.insert(end, entry);
        run.Write("content/Languages/english.xml", file);
        int code = run.Run({"--headless", "--scene", "Mission1", "--days", "0"});
        EXPECT_EQ(code, faulty ? 1 : 0) << run.Errors();
        const std::string fault = run.PathOf("content/Languages/english.xml") + ":" + std::to_string(line) +
                                  ": id: a language entry without \"id\"";
        EXPECT_EQ(run.Errors().find(fault) != std::string::npos, faulty) << run.Errors();
    }
}

namespace {
// The shipped Mission1 with one text replaced.
std::string Mission1With(const std::string& from, const std::string& to) {
    // Gives an empty string when the scene cannot be read or does not hold the text looked for, so
    // callers check for empty before they use it. Only the first match is replaced.
    auto text = Files::ReadText(std::string(BANNERET_CONTENT_DIR) + "/Scenes/Mission1.xml");
    if (!text) return {};
    std::size_t at = text->find(from);
    if (at == std::string::npos) return {};
    return text->replace(at, from.size(), to);
}

// The unit's fields land on the third line of the text, which is why the problems expected for
// these cases begin with "3:".
std::string Unit(const std::string& fields) {
    return "<Template>\n  <Object name=\"U\">\n    <UniteProperties " + fields + "/>\n  </Object>\n</Template>\n";
}
}  // namespace

// Content that cannot stand is refused at load with its file, line and field, or clamped with a
// warning that says so, in the game and in the content check alike.
TEST(ImpossibleContent, IsRefusedOrClampedWithFileLineAndField) {
    std::string seven = "<Template>\n  <Object name=\"Crowd\">\n    <UniteSquad Race=\"Human\"/>\n";
    for (int i = 0; i < 7; ++i)
        seven += "    <Object name=\"S" + std::to_string(i) + "\"><UniteProperties Line=\"" +
                 std::to_string(i / 3 % 2) + "\" Position=\"" + std::to_string(i % 3) + "\"/></Object>\n";
    seven += "  </Object>\n</Template>\n";
    struct Case {
        const char* File;
        std::string Text;
        std::string Problem;  // after "<file>:"
    };
    const Case cases[] = {
        {"Prefabs/Impossible/HpAboveMax.xml", Unit("Hp=\"500\" MaxHp=\"100\""),
         "3: Hp: 500 is above MaxHp 100; taken as 100"},
        {"Prefabs/Impossible/NoMaxHp.xml", Unit("MaxHp=\"0\""), "3: MaxHp: 0 is outside 1 to 1000000"},
        {"Prefabs/Impossible/BelowNoHp.xml", Unit("MaxHp=\"-5\""), "3: MaxHp: -5 is outside 1 to 1000000"},
        {"Prefabs/Impossible/NegativeLevel.xml", Unit("Level=\"-3\""), "3: Level: -3 is outside 1 to 1000"},
        {"Prefabs/Impossible/Seven.xml", seven,
         "4: squad \"Crowd\": 7 units, more than the 6 cells of its grid; those without a cell are left out"},
        {"Prefabs/Impossible/TwoMissions.xml",
         "<Template>\n  <Object name=\"M\">\n    <MissionController Name=\"A\"/>\n    <MissionController "
         "Name=\"B\"/>\n  </Object>\n</Template>\n",
         "4: a second <MissionController> on one object; it is left out"},
        {"Prefabs/Impossible/Far.xml", "<Template>\n  <Object name=\"Far\" position=\"0 0 1e30\"/>\n</Template>\n",
         "2: position: \"0 0 1e30\" is outside -1000000 to 1000000 along an axis; the object keeps its place"},
        {"Prefabs/Impossible/Brook.xml",
         "<Template>\n  <Object name=\"Land\">\n    <Terrain Size=\"40 40\">\n      <Rivers>\n        <River "
         "Points=\"10 10\"/>\n      </Rivers>\n    </Terrain>\n  </Object>\n</Template>\n",
         "5: Points: 1 point, fewer than the 2 a river or road runs between; it is left out"},
        {"Scenes/Endless.xml",
         Mission1With("SequentialActions=\"#m1_opening;#m1_bandits;#m1_banner;#m1_eastwatch;#m1_grimhold\"",
                      "SequentialActions=\"\""),
         "17: MissionController \"MainController\": SequentialActions: the mission has no objective, so it can never "
         "be won"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // Stops when Mission1With found nothing to replace; otherwise an empty scene file would be
        // checked instead of the intended fault.
        ASSERT_FALSE(c.Text.empty());
        ScratchFolder overlay("banneret-impossible");
        const std::string path = overlay.PathOf(c.File);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(Files::WriteAtomically(path, c.Text));
        std::string output;
        // The exit code is 1 for clamped values too, such as Hp 500 taken as 100, and not only for
        // content that is refused.
        EXPECT_EQ(RunContentCheck(overlay.Path(), output), 1) << output;
        EXPECT_NE(output.find(path + ":" + c.Problem), std::string::npos) << output;
    }
}

// A hero listed by two players is named at the start of the run (and by the content check), which
// then fails.
TEST(ImpossibleContent, AHeroListedByTwoPlayersFailsTheRun) {
    HeadlessRun run{"banneret-impossible"};
    const std::string scene =
        Mission1With("MapHeroes=\"#hero_c1;#hero_c2\"", "MapHeroes=\"#hero_c1;#hero_c2;#hero_h2\"");
    ASSERT_FALSE(scene.empty());
    run.Write("content/Scenes/Mission1.xml", scene);
    EXPECT_EQ(run.Run({"--headless", "--scene", "Mission1", "--days", "0"}), 1) << run.Errors();
    // The message gives the hero's object name, HeroHuman2, while the list in the scene refers to
    // it by its id, hero_h2.
    EXPECT_NE(run.Errors().find("MapHeroes: hero \"HeroHuman2\" is listed by player"), std::string::npos)
        << run.Errors();
}
