#include "app/HeadlessRun.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#ifndef BANNERET_CONTENT_DIR
#define BANNERET_CONTENT_DIR "content"
#endif

// A language entry without its id is a fault of the content: the run names the file, line and
// field, keeps what was read before it, and fails at the end instead of ending with 0.
TEST(ImpossibleContent, ALanguageEntryWithoutAnIdFailsTheRunWithFileLineAndField) {
    auto shipped = Files::ReadText(std::string(BANNERET_CONTENT_DIR) + "/Languages/english.xml");
    ASSERT_TRUE(shipped) << shipped.Error();
    const std::size_t end = shipped->rfind("</");
    ASSERT_NE(end, std::string::npos);
    const int line = static_cast<int>(std::count(shipped->begin(), shipped->begin() + end, '\n')) + 1;
    // the entry put before the root's end, faulty
    const std::pair<std::string, bool> cases[] = {
        {"<l>no key</l>\n", true},
        {"<group><l/></group>\n", true},
        {"<l id=\"A key of nobody\">text</l>\n", false},
    };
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
