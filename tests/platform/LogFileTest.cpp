#include "platform/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

// Each run writes its own log file; the runs before move down one number, and only the last
// runsKept of them are kept.
TEST(LogFile, KeepsTheLogOfThisRunAndOfTheLastRuns) {
    const fs::path folder = fs::temp_directory_path() / ("banneret-log-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const bool muted = Log::Muted();
    Log::SetMuted(true);
    for (int run = 1; run <= 4; ++run) {
        ASSERT_TRUE(Log::KeepInFile(folder.string(), 2));
        Log::Warning("run " + std::to_string(run));
    }
    Log::CloseFile();
    Log::Info("after the file was closed");
    Log::SetMuted(muted);
    EXPECT_EQ(Read(folder / "banneret.log"), "[warning] run 4\n");
    EXPECT_EQ(Read(folder / "banneret.log.1"), "[warning] run 3\n");
    EXPECT_EQ(Read(folder / "banneret.log.2"), "[warning] run 2\n");
    EXPECT_FALSE(fs::exists(folder / "banneret.log.3"));
    // A folder that cannot hold the file is refused with its name.
    auto refused = Log::KeepInFile((folder / "missing" / "deeper").string(), 2);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("banneret.log"), std::string::npos) << refused.Error();
    fs::remove_all(folder);
}
