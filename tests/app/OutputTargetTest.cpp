#include "app/HeadlessRun.h"

#include "support/ScratchFolder.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const char* OPPONENT = "Prefabs/Battle/SquadOfTwo";

// What stands at a path, to see that a refused output left it as it was.
std::string KindOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "nothing";
    if (S_ISCHR(info.st_mode)) return "device";
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISDIR(info.st_mode)) return "folder";
    if (S_ISLNK(info.st_mode)) return "link";
    if (S_ISREG(info.st_mode)) return "file";
    return "other";
}

// Makes at `path` a thing of `kind` that no output may replace; false when this process cannot
// (a device node needs root).
bool Make(const std::string& kind, const std::string& path, const std::string& scratch) {
    if (kind == "device") return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
    if (kind == "fifo") return mkfifo(path.c_str(), 0666) == 0;
    if (kind == "folder") return fs::create_directory(path);
    if (kind == "link") {
        std::string fifo = scratch + "/target.fifo";
        return mkfifo(fifo.c_str(), 0666) == 0 && symlink(fifo.c_str(), path.c_str()) == 0;
    }
    return false;
}

struct Refusal {
    const char* Kind;
    const char* Message;
};
const Refusal REFUSALS[] = {
    {"device", "is not a regular file"},
    {"fifo", "is not a regular file"},
    {"folder", "is a folder, not a file"},
    {"link", "is not a regular file"},  // a link to a fifo
};
}  // namespace

// Anything at the path that is not a regular file is refused before a byte is written and stays as
// it was; a regular file and a new name are written.
TEST(OutputTarget, OnlyARegularFileOrANewNameIsWritten) {
    for (const auto& refusal : REFUSALS) {
        SCOPED_TRACE(refusal.Kind);
        ScratchFolder scratch("banneret-outputs");
        std::string path = scratch.PathOf("out");
        if (!Make(refusal.Kind, path, scratch.Path().string())) {
            ASSERT_EQ(std::string(refusal.Kind), "device");
            ASSERT_NE(geteuid(), 0u) << "mknod failed as root";
            continue;  // the device row of the headless test below says why it is skipped
        }
        auto allowed = Files::MayWrite(path);
        ASSERT_FALSE(allowed);
        EXPECT_NE(allowed.Error().find(refusal.Message), std::string::npos) << allowed.Error();
        EXPECT_NE(allowed.Error().find(path), std::string::npos) << allowed.Error();
        auto written = Files::WriteAtomically(path, "{}\n");
        EXPECT_FALSE(written);
        EXPECT_EQ(KindOf(path), refusal.Kind);
        EXPECT_EQ(KindOf(path + ".tmp"), "nothing");
    }
    ScratchFolder scratch("banneret-outputs");
    for (const std::string name : {"new.json", "old.json"}) {
        if (name == "old.json") {
            ASSERT_TRUE(Files::WriteAtomically(scratch.PathOf(name), "old"));
        }
        EXPECT_TRUE(Files::MayWrite(scratch.PathOf(name))) << name;
        EXPECT_TRUE(Files::WriteAtomically(scratch.PathOf(name), "new")) << name;
        EXPECT_EQ(*Files::ReadText(scratch.PathOf(name)), "new");
    }
    // The temporary file is always made anew under a name of its own: a fifo beside the target
    // under a temporary-looking name is neither written into nor renamed over the target.
    ASSERT_EQ(mkfifo(scratch.PathOf("old.json.tmp").c_str(), 0666), 0);
    EXPECT_TRUE(Files::WriteAtomically(scratch.PathOf("old.json"), "newer"));
    EXPECT_EQ(KindOf(scratch.PathOf("old.json.tmp")), "fifo");
    EXPECT_EQ(*Files::ReadText(scratch.PathOf("old.json")), "newer");
}

// A report that may not be written is refused before the run plays (exit code 2), in both headless
// modes; the device case runs where the test may make a device node.
TEST(OutputTarget, AReportOverANonRegularFileIsRefusedBeforeTheRun) {
    const std::vector<std::string> modes[] = {
        {"--headless", "--scene", "Mission1", "--days", "1"},
        {"--headless", "--simulate-battle", "Prefabs/Battle/SquadOfThree", OPPONENT},
    };
    bool deviceSkipped = false;
    for (const auto& refusal : REFUSALS) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(refusal.Kind) + " " + mode[1]);
            HeadlessRun run{"banneret-outputs"};
            std::string report = run.PathOf("report.json");
            if (!Make(refusal.Kind, report, run.PathOf(""))) {
                deviceSkipped = true;
                continue;
            }
            std::vector<std::string> arguments = mode;
            arguments.insert(arguments.end(), {"--report", report});
            EXPECT_EQ(run.Run(arguments), 2) << run.Errors();
            EXPECT_NE(run.Errors().find("--report: \"" + report + "\" " + refusal.Message), std::string::npos)
                << run.Errors();
            EXPECT_EQ(KindOf(report), refusal.Kind);
            EXPECT_EQ(KindOf(report + ".tmp"), "nothing");
        }
    }
    if (deviceSkipped) GTEST_SKIP() << "the device-node case needs root to mknod; the other cases ran";
}

// A folder the run cannot write into is found out at the start, not after the whole run has played.
TEST(OutputTarget, AReportIntoAReadOnlyFolderIsRefusedAtTheStart) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder; this case needs an ordinary user";
    HeadlessRun run{"banneret-outputs"};
    fs::create_directories(run.PathOf("locked"));
    fs::permissions(run.PathOf("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    std::string report = run.PathOf("locked/report.json");
    EXPECT_EQ(run.Run({"--headless", "--scene", "Mission1", "--days", "1", "--report", report}), 2);
    EXPECT_NE(run.Errors().find("the folder \"" + run.PathOf("locked") + "\" cannot be written"), std::string::npos)
        << run.Errors();
    fs::permissions(run.PathOf("locked"), fs::perms::owner_all);
}
