#include "support/GameProcess.h"
#include "support/ScratchFolder.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <string>

#ifndef BANNERET_FIXTURES_DIR
#define BANNERET_FIXTURES_DIR "tests/fixtures"
#endif

// More threads than the machine can start (here: under a 4 GB address-space limit) fight on those
// that can start, say so, and give the report any number of threads gives.
TEST(ThreadLimit, MoreJobsThanCanStartFightOnThoseThatDoWithTheSameReport) {
    if (UNDER_SANITIZER) GTEST_SKIP() << "a sanitizer reserves more address space than the limit this test sets";
    ScratchFolder scratch("banneret-threads");
    const std::string battle =
        "--headless --simulate-battle Prefabs/Battle/SquadOfThree Prefabs/Battle/SquadOfTwo "
        "--count 1024 --content-dir \"" BANNERET_FIXTURES_DIR "\" --data-dir \"" +
        scratch.PathOf("data") + "\" --report ";
    const std::string limit = "ulimit -v 4000000 && ";
    std::string alone;
    ASSERT_EQ(RunGame(limit, battle + "\"" + scratch.PathOf("one.json") + "\" --jobs 1", alone), 0) << alone;
    auto expected = Files::ReadText(scratch.PathOf("one.json"));
    ASSERT_TRUE(expected) << expected.Error();
    // threads asked for, whether the run says it started fewer
    const std::pair<int, bool> cases[] = {{3, false}, {80, true}, {1024, true}};
    for (const auto& [jobs, fewer] : cases) {
        SCOPED_TRACE(jobs);
        std::string output;
        const std::string report = scratch.PathOf("jobs" + std::to_string(jobs) + ".json");
        EXPECT_EQ(RunGame(limit, battle + "\"" + report + "\" --jobs " + std::to_string(jobs), output), 0) << output;
        EXPECT_EQ(
            output.find("of the " + std::to_string(jobs) + " threads asked for could be started") != std::string::npos,
            fewer)
            << output;
        EXPECT_EQ(output.find("terminate"), std::string::npos) << output;
        auto written = Files::ReadText(report);
        ASSERT_TRUE(written) << written.Error();
        EXPECT_EQ(*written, *expected);
    }
}
