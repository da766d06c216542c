#include "FrameStats.h"

#include "support/ShippedLanguageFile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The median and the 95th percentile of the game's own work come out of the histogram within one
// of its steps, with frames beyond its top counted at the top.
TEST(FrameStats, MedianAndPercentileOfTheGamesWorkFollowTheFrames) {
    struct Case {
        const char* What;
        std::vector<double> GameMs;
        double Median;
        double Percentile95;
    };
    std::vector<double> ramp;
    for (int i = 1; i <= 100; ++i) ramp.push_back(i * 0.1);  // 0.1 to 10 ms
    const std::vector<Case> cases = {
        {"one frame", {0.5}, 0.5, 0.5},
        {"a ramp", ramp, 5.0, 9.5},
        {"mostly quick, a few slow",
         {0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 30.0},
         0.2,
         0.2},
        {"beyond the top", {500.0, 900.0}, FrameStats::MAX_MS, FrameStats::MAX_MS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        FrameStats stats;
        for (double ms : c.GameMs) stats.Add(1.0 / 60.0, ms / 1000.0, 0.002);
        EXPECT_EQ(stats.Frames(), static_cast<int>(c.GameMs.size()));
        EXPECT_NEAR(stats.GameWorkAt(0.5) * 1000.0, c.Median, FrameStats::STEP_MS * 1.01);
        EXPECT_NEAR(stats.GameWorkAt(0.95) * 1000.0, c.Percentile95, FrameStats::STEP_MS * 1.01);
    }
    EXPECT_EQ(FrameStats().GameWorkAt(0.5), 0.0) << "no frames yet";
}

// What the window shows is the player's language: three lines of language keys that both shipped
// languages hold, with their figures filled in, drawn no smaller than the smallest text.
TEST(FrameStats, TheOverlayShowsThreeTranslatedLinesWithTheirFigures) {
    TestWorld world;
    for (const char* file : {"english.xml", "russian.xml"}) {
        const auto keys = ShippedLanguageKeys(*world, file);
        for (const char* key : {"FrameStatsFrame", "FrameStatsGameWork", "FrameStatsDraw"})
            EXPECT_TRUE(keys.count(key)) << key << " in " << file;
    }
    FrameStats stats;
    stats.Add(0.016, 0.0005, 0.004);
    const std::vector<std::string> lines = stats.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("16.00"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("0.50"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("25"), std::string::npos) << lines[2] << ": the draw took a quarter of the frame";
    UiDrawList list;
    stats.AppendOverlay(list, 8.0f);
    int texts = 0;
    for (const UiDrawCommand& command : list.Commands) {
        if (command.Kind != UiDrawCommand::Kinds::Text) continue;
        ++texts;
        EXPECT_GE(command.FontSize, UiDrawCommand::MIN_FONT_PIXELS);
    }
    EXPECT_EQ(texts, 3);
}
