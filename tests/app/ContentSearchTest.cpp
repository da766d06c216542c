/*
 * Checks where the program looks for its content and which of those folders it ends up using.
 * ShippedCandidates turns the program's folder and the data folders into an ordered list of paths,
 * and Roots puts the given content dirs before the first candidate that is a folder. The fixture
 * supplies a private tree for each test, so the results do not depend on what is installed on the
 * machine.
 */
#include "ContentSearch.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// A scratch tree standing in for an installed program in prefix/bin, a data home and two system
// data folders; removed when the test ends.
class ContentSearchTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's tree.
        // Clearing the path first removes anything left by an earlier run that was killed and had
        // the same id.
        _root = fs::temp_directory_path() / ("banneret-content-search-" + std::to_string(::getpid()));
        fs::remove_all(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    // This is the folder that holds the program, not the program file; the share folders are found
    // next to it, under the same prefix.
    std::string Program() const { return (_root / "prefix" / "bin").string(); }
    std::vector<std::string> DataFolders() const {
        return {(_root / "home").string(), (_root / "usr1").string(), (_root / "usr2").string()};
    }
    std::string At(const std::string& relative) const { return (_root / relative).string(); }

    fs::path _root;
};

// Paths relative to the scratch root, declared in the order they are searched; At makes them
// absolute.
const char* const INSTALLED = "prefix/share/banneret/content";
const char* const PACKAGED = "prefix/share/games/banneret/content";
const char* const BESIDE = "prefix/bin/content";
const char* const DATA_HOME = "home/banneret/content";
const char* const FIRST_SYSTEM = "usr1/banneret/content";
const char* const SECOND_SYSTEM = "usr2/banneret/content";
}  // namespace

TEST_F(ContentSearchTree, ShippedContentIsSoughtInstalledThenBesideTheProgramThenInTheDataFolders) {
    // Nothing has been created in the tree at this point, so the list is built from the paths
    // alone, whether they exist or not. Checking the disk is left to Roots.
    EXPECT_EQ(ContentSearch::ShippedCandidates(Program(), DataFolders()),
              (std::vector<std::string>{At(INSTALLED), At(PACKAGED), At(BESIDE), At(DATA_HOME), At(FIRST_SYSTEM),
                                        At(SECOND_SYSTEM)}));
    // A program whose folder is unknown still finds content in the data folders.
    EXPECT_EQ(ContentSearch::ShippedCandidates("", DataFolders()),
              (std::vector<std::string>{At(DATA_HOME), At(FIRST_SYSTEM), At(SECOND_SYSTEM)}));
}

TEST_F(ContentSearchTree, TheContentDirsComeFirstThenTheFirstShippedFolderThatExists) {
    struct Case {
        const char* Name;
        std::vector<std::string> Folders;  // made under the scratch tree
        std::vector<std::string> Files;    // plain files where a folder might be
        std::vector<std::string> ContentDirs;
        std::vector<std::string> Expected;  // under the scratch tree
    };
    // At most one shipped folder is used, even when several exist. The content dirs are passed
    // through unchecked: "mod" and "more" are never created here, yet they are returned in the
    // order given, and they are enough when no shipped content exists.
    const Case cases[] = {
        {"every place holds content", {INSTALLED, BESIDE, DATA_HOME, FIRST_SYSTEM, SECOND_SYSTEM}, {}, {}, {INSTALLED}},
        {"the Debian package's games data folder", {PACKAGED, BESIDE, DATA_HOME}, {}, {}, {PACKAGED}},
        {"the build folder", {BESIDE, DATA_HOME, SECOND_SYSTEM}, {}, {}, {BESIDE}},
        {"the data home", {DATA_HOME, FIRST_SYSTEM}, {}, {}, {DATA_HOME}},
        {"the first system folder", {FIRST_SYSTEM, SECOND_SYSTEM}, {}, {}, {FIRST_SYSTEM}},
        {"the last system folder", {SECOND_SYSTEM}, {}, {}, {SECOND_SYSTEM}},
        {"a file named content is no folder", {SECOND_SYSTEM}, {INSTALLED, BESIDE}, {}, {SECOND_SYSTEM}},
        {"content dirs before the shipped content", {BESIDE}, {}, {"mod", "more"}, {"mod", "more", BESIDE}},
        {"content dirs alone", {}, {}, {"mod"}, {"mod"}},
    };
    for (const auto& c : cases) {
        // Folders left from the row before would win the search: INSTALLED from the first row
        // would hide PACKAGED in the second.
        fs::remove_all(_root);
        for (const auto& folder : c.Folders) fs::create_directories(_root / folder);
        for (const auto& file : c.Files) {
            // Opening a file for writing does not create its folders, so they are made first. The
            // temporary stream closes at the end of its statement, which puts the file on disk
            // before Roots looks.
            fs::create_directories((_root / file).parent_path());
            std::ofstream(_root / file) << "not a folder";
        }
        std::vector<std::string> contentDirs;
        for (const auto& folder : c.ContentDirs) contentDirs.push_back(At(folder));
        std::vector<std::string> expected;
        for (const auto& folder : c.Expected) expected.push_back(At(folder));
        auto roots = ContentSearch::Roots(contentDirs, ContentSearch::ShippedCandidates(Program(), DataFolders()));
        ASSERT_TRUE(roots) << c.Name << ": " << roots.Error();
        EXPECT_EQ(*roots, expected) << c.Name;
    }
}

TEST_F(ContentSearchTree, NoContentAnywhereIsRefusedNamingEveryFolderSearched) {
    // The parents of two candidates exist but hold no content folder, so a search that stopped at
    // the parent would wrongly succeed here.
    fs::create_directories(_root / "prefix" / "bin");
    fs::create_directories(_root / "home" / "banneret");  // the player's data folder, without content
    auto candidates = ContentSearch::ShippedCandidates(Program(), DataFolders());
    auto roots = ContentSearch::Roots({}, candidates);
    ASSERT_FALSE(roots);
    EXPECT_NE(roots.Error().find("content was not found"), std::string::npos) << roots.Error();
    // The message must name each candidate, and then the option that lets the player point to a
    // folder directly.
    for (const auto& candidate : candidates)
        EXPECT_NE(roots.Error().find(candidate), std::string::npos) << roots.Error();
    EXPECT_NE(roots.Error().find("--content-dir"), std::string::npos) << roots.Error();
}
