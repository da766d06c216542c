/*
 * Checks that settings survive being read back from storage and that dates are formatted and
 * parsed exactly. The settings calls are static and share one store, so the test sets up a data
 * folder of its own before the first of them.
 */
#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/DateTime.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

TEST(SettingsStore, ValuesSurviveARestartAndOddTextIsKept) {
    ScratchFolder scratch("banneret-settings");
    TestDataFolder folder(scratch.PathOf("data"));
    EXPECT_EQ(Settings::GetString("Lang", "ENG"), "ENG");
    Settings::SetString("Lang", "РУС");
    Settings::SetString("odd=key", "line one\nline=two\\");
    Settings::SetInt("IsMusicOn", 0);
    Settings::Reload();  // as a new run would read it
    EXPECT_EQ(Settings::GetString("Lang"), "РУС");
    EXPECT_EQ(Settings::GetString("odd=key"), "line one\nline=two\\");
    // The fallback of 1 differs from the stored 0, so a lost value would show.
    EXPECT_EQ(Settings::GetInt("IsMusicOn", 1), 0);
    EXPECT_EQ(Settings::GetInt("Lang", 7), 7);  // not a number
    Settings::DeleteKey("Lang");
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("Lang"));
}

TEST(Dates, FormatAndExactParseRoundTripAndRejectWhatIsNoDate) {
    DateTime when{2026, 12, 3, 7, 5, 9, 42};
    EXPECT_EQ(when.Format("HH:mm:ss"), "07:05:09");
    EXPECT_EQ(when.Format("ddMMyyyyHHmmssfff"), "03122026070509042");
    auto parsed = DateTime::ParseExact("03122026070509042", "ddMMyyyyHHmmssfff");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, when);
    // In turn: empty, a digit short, a digit too long, 31 February, month 13, and hour 25 with a
    // letter at the end.
    for (const char* bad :
         {"", "0312202607050904", "031220260705090421", "31022026070509042", "03132026070509042", "0312202625050904x"})
        EXPECT_FALSE(DateTime::ParseExact(bad, "ddMMyyyyHHmmssfff")) << bad;
    EXPECT_LT(DateTime::MinValue(), when);
}
