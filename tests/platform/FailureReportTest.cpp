/*
 * Checks how failures reach the caller and the log. The first test runs failing loads on a World
 * with its own small content folder and expects a returned reason and a silent log. The second
 * points the static data folder of Files at an impossible path and expects a single log entry,
 * then puts the folder back.
 */
#include "support/TestWorld.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

// Engine calls that fail return the reason and log nothing; the caller decides how to report it.
TEST(FailureReports, AFailedLoadReturnsTheReasonAndLogsNothing) {
    TestWorld world;
    std::string folder = world.DataFolder() + "/content";
    std::filesystem::create_directories(folder + "/Prefabs");
    std::filesystem::create_directories(folder + "/Scenes");
    std::ofstream(folder + "/Prefabs/Empty.xml") << "<Template></Template>";
    std::ofstream(folder + "/Prefabs/Broken.xml") << "<Template><Object>";
    WorldOptions options;
    options.ContentRoots = {folder};
    // Reads content from the folder filled above, so the broken and empty templates are found
    // while the missing ones are not.
    World loader(options);
    struct Case {
        const char* Name;
        std::function<std::string()> Load;  // the reason of the failure
        const char* Reason;
    };
    // The background load is read right after the call with no frame run in between, so its error
    // must be set by then.
    const Case cases[] = {
        {"missing template", [&] { return loader.Instantiate("Prefabs/Missing", nullptr).Error(); }, "Prefabs/Missing"},
        {"missing template, placed",
         [&] { return loader.Instantiate("Prefabs/Missing", glm::vec3(1.0f), glm::quat(1, 0, 0, 0)).Error(); },
         "Prefabs/Missing"},
        {"template without its object", [&] { return loader.Instantiate("Prefabs/Empty", nullptr).Error(); },
         "exactly one <Object>"},
        {"unreadable template", [&] { return loader.Instantiate("Prefabs/Broken", nullptr).Error(); }, "Broken.xml"},
        {"missing scene", [&] { return loader.LoadScene("Nowhere").Error(); }, "Nowhere"},
        {"missing scene in the background", [&] { return loader.LoadSceneAsync("Nowhere")->Error; }, "Nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh recorder for each case, in place before the load, ties a stray log line to the
        // case that wrote it.
        LogRecorder log;
        std::string reason = c.Load();
        EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
        EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    }
}

// A data folder that cannot be created is reported once, however often the game asks for it.
TEST(FailureReports, AFolderThatCannotBeCreatedIsReportedOnce) {
    TestWorld world;
    std::string blocker = world.DataFolder() + "/blocker";
    // The parent must exist first, or the stream below could not create the blocking file.
    ASSERT_TRUE(Files::CreateFolder(world.DataFolder()));
    std::ofstream(blocker) << "a file where the folder should go";
    // A path below a regular file can never become a folder, whatever the user's permissions.
    std::string folder = blocker + "/banneret";
    LogRecorder log;
    Files::SetDataFolder(folder);
    EXPECT_EQ(Files::DataFolder(), folder);
    EXPECT_EQ(Files::DataFolder(), folder);
    EXPECT_EQ(Files::ConfigFolder(), folder);
    // The setting outlives this test, so it is put back for the code that runs afterwards.
    Files::SetDataFolder(world.DataFolder());
    EXPECT_EQ(log.Count(folder), 1) << ::testing::PrintToString(log.Lines());
}
