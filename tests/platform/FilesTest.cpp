#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {
// Sets an environment variable (none: unsets it) for the life of the object, then restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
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
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};
}  // namespace

TEST(SharedDataFolders, FollowTheXdgVariablesWithTheirDefaults) {
    struct Case {
        const char* DataHome;  // none: unset
        const char* DataDirs;
        std::vector<std::string> Expected;
    };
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

// A run with --data-dir keeps even its rebuildable files inside that folder, so a test never reads
// a navigation mesh another run left in the player's cache.
TEST(CacheFolder, IsInsideTheDataFolderGivenOnTheCommandLineAndMadeOnFirstUse) {
    ScratchFolder scratch{"banneret-cache"};
    TestDataFolder data{scratch.PathOf("data")};
    EXPECT_EQ(Files::CacheFolder(), Files::Join(scratch.PathOf("data"), "cache"));
    EXPECT_TRUE(std::filesystem::is_directory(Files::CacheFolder()));
}
