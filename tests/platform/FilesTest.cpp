#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/Files.h"

#include "support/SaveFileFixtures.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {
// Sets an environment variable (none: unsets it) for the life of the object, then restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        // The old value is copied before the variable changes, because the pointer from getenv may
        // not survive a setenv or unsetenv.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    // A copy would restore the variable a second time, perhaps after someone else had set it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* _name;
    // Empty means the variable was unset, which differs from being set to an empty string.
    std::optional<std::string> _old;
};
}  // namespace

TEST(SharedDataFolders, FollowTheXdgVariablesWithTheirDefaults) {
    struct Case {
        const char* DataHome;  // none: unset
        const char* DataDirs;
        std::vector<std::string> Expected;
    };
    // An empty variable counts as unset, and the two variables fall back independently: a given
    // data home still goes with the default system folders.
    const Case cases[] = {
        {nullptr, nullptr, {"/home/player/.local/share", "/usr/local/share", "/usr/share"}},
        {"", "", {"/home/player/.local/share", "/usr/local/share", "/usr/share"}},
        {"/data/home", "/opt/share:/srv/share", {"/data/home", "/opt/share", "/srv/share"}},
        {"/data/home", nullptr, {"/data/home", "/usr/local/share", "/usr/share"}},
        // Relative entries are not valid XDG folders and are left out; empty entries too.
        {"relative/home",
         "/opt/share::relative:/srv/share:",
         {"/home/player/.local/share", "/opt/share", "/srv/share"}},
    };
    ScopedVariable home("HOME", "/home/player");
    for (const auto& c : cases) {
        ScopedVariable dataHome("XDG_DATA_HOME", c.DataHome);
        ScopedVariable dataDirs("XDG_DATA_DIRS", c.DataDirs);
        EXPECT_EQ(Files::SharedDataFolders(), c.Expected)
            << (c.DataHome ? c.DataHome : "(unset)") << " / " << (c.DataDirs ? c.DataDirs : "(unset)");
    }
}

TEST(ExecutableFolder, IsTheAbsoluteFolderOfTheRunningProgram) {
    std::filesystem::path folder = Files::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute()) << folder;
    // Ties the test to the file name of the test program; renaming that target breaks this line.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "banneret_tests")) << folder;
}

// The user's folders follow an absolute XDG variable, else HOME; a relative variable is ignored as
// the XDG rules ask, and without an absolute HOME there is no folder at all (never one in the
// folder the game was started from).
TEST(UserFolders, FollowAnAbsoluteXdgVariableElseHomeElseNone) {
    struct Case {
        const char* Home;  // none: unset
        const char* Variable;
        std::string Expected;
    };
    const Case cases[] = {
        {"/home/player", nullptr, "/home/player/.local/state/banneret"},
        {"/home/player", "", "/home/player/.local/state/banneret"},
        {"/home/player", "/var/state", "/var/state/banneret"},
        {"/home/player", "relative/state", "/home/player/.local/state/banneret"},
        {nullptr, "/var/state", "/var/state/banneret"},
        {nullptr, nullptr, ""},
        {"", nullptr, ""},
        {"relative/home", nullptr, ""},
        {nullptr, "relative/state", ""},
    };
    for (const auto& c : cases) {
        ScopedVariable home("HOME", c.Home);
        ScopedVariable variable("XDG_STATE_HOME", c.Variable);
        EXPECT_EQ(Files::UserFolder("XDG_STATE_HOME", ".local/state"), c.Expected)
            << (c.Home ? c.Home : "(unset)") << " / " << (c.Variable ? c.Variable : "(unset)");
    }
}

namespace {
// The names in a folder, hidden ones included.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(WriteAtomically, ReplacesTheOldFileWholeAndLeavesNothingBeside) {
    ScratchFolder folder("banneret-files");
    std::string path = folder.PathOf("game.save");
    ASSERT_TRUE(Files::WriteAtomically(path, "old text"));
    ASSERT_TRUE(Files::WriteAtomically(path, std::string(100000, 'n')));
    EXPECT_EQ(save_files::Bytes(path), std::string(100000, 'n'));
    ASSERT_TRUE(Files::WriteAtomically(path, ""));
    EXPECT_EQ(save_files::Bytes(path), "");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.save"});
}

// A write that the system refuses half-way (here: a file size limit, as a full disk does) leaves
// the old file as it was, removes its temporary file and says why.
TEST(WriteAtomically, AFailedWriteKeepsTheOldFileAndRemovesItsTemporaryFile) {
    ScratchFolder folder("banneret-files");
    std::string path = folder.PathOf("game.save");
    ASSERT_TRUE(Files::WriteAtomically(path, "the old save"));
    int reasonPipe[2];
    ASSERT_EQ(pipe(reasonPipe), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reasonPipe[0]);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        Result<void> written = Files::WriteAtomically(path, std::string(100000, 'x'));
        std::string reason = written.Error();
        (void)!write(reasonPipe[1], reason.data(), reason.size());
        _exit(written ? 0 : 1);
    }
    close(reasonPipe[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t got; (got = read(reasonPipe[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, got);
    close(reasonPipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the write was reported as done";
    EXPECT_NE(reason.find("game.save"), std::string::npos) << reason;
    EXPECT_NE(reason.find("left as it was"), std::string::npos) << reason;
    EXPECT_EQ(save_files::Bytes(path), "the old save");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.save"});
}

// Two writers of one file (two runs of the game saving at once) never mix their texts.
TEST(WriteAtomically, WritersOfOneFileAtOnceLeaveOneOfTheirTextsWhole) {
    ScratchFolder folder("banneret-files");
    std::string path = folder.PathOf("game.save");
    constexpr int WRITERS = 6;
    std::vector<std::string> texts;
    for (int i = 0; i < WRITERS; ++i) texts.push_back(std::string(1 << 20, static_cast<char>('a' + i)));
    std::vector<std::thread> writers;
    std::vector<int> ok(WRITERS, 0);
    for (int i = 0; i < WRITERS; ++i)
        writers.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) ok[i] += Files::WriteAtomically(path, texts[i]) ? 1 : 0;
        });
    for (auto& writer : writers) writer.join();
    for (int i = 0; i < WRITERS; ++i) EXPECT_EQ(ok[i], 3) << i;
    std::string written = save_files::Bytes(path);
    EXPECT_NE(std::find(texts.begin(), texts.end(), written), texts.end())
        << "mixed text of " << written.size() << " bytes";
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"game.save"});
}

// A full disk, for real: a 64 KB memory file system, mounted where only this test's child process
// sees it. Needs the right to mount (root in a container); skipped without it.
TEST(WriteAtomically, AFullDiskKeepsTheOldFileAndSaysTheDiskIsFull) {
    ScratchFolder folder("banneret-files");
    const std::string disk = folder.PathOf("disk");
    std::filesystem::create_directories(disk);
    enum Outcome { DONE = 0, REPORTED_DONE, OLD_FILE_CHANGED, TEMPORARY_LEFT, NO_REASON, NO_RIGHT = 77 };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(NO_RIGHT);
        const std::string path = disk + "/game.save";
        if (!Files::WriteAtomically(path, "the old save")) _exit(NO_RIGHT);
        Result<void> written = Files::WriteAtomically(path, std::string(200000, 'x'));
        if (written) _exit(REPORTED_DONE);
        if (save_files::Bytes(path) != "the old save") _exit(OLD_FILE_CHANGED);
        if (NamesIn(disk) != std::vector<std::string>{"game.save"}) _exit(TEMPORARY_LEFT);
        if (written.Error().find("the disk is full") == std::string::npos) _exit(NO_REASON);
        _exit(DONE);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NO_RIGHT) GTEST_SKIP() << "no right to mount a file system here";
    EXPECT_EQ(WEXITSTATUS(status), DONE) << "1: reported as written, 2: the old file changed, 3: a temporary file "
                                            "left, 4: the reason does not say the disk is full";
}

// A run with --data-dir keeps even its rebuildable files inside that folder, so a test never reads
// a navigation mesh another run left in the player's cache.
TEST(CacheFolder, IsInsideTheDataFolderGivenOnTheCommandLineAndMadeOnFirstUse) {
    ScratchFolder scratch{"banneret-cache"};
    TestDataFolder data{scratch.PathOf("data")};
    EXPECT_EQ(Files::CacheFolder(), Files::Join(scratch.PathOf("data"), "cache"));
    EXPECT_TRUE(std::filesystem::is_directory(Files::CacheFolder()));
}
