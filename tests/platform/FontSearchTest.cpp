#include "platform/FontSearch.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const char* const SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// A fontconfig configuration that knows only the fonts copied into its own folder, as on a
// machine whose fonts live somewhere the fixed places do not name.
class FontFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(SANS) || !fs::exists(SERIF)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        _root = fs::temp_directory_path() / ("banneret-font-search-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "fonts");
        std::ofstream(_root / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << (_root / "fonts").string() << "</dir>\n  <cachedir>"
            << (_root / "cache").string() << "</cachedir>\n</fontconfig>\n";
    }
    void TearDown() override { fs::remove_all(_root); }
    std::string Config() const { return (_root / "fonts.conf").string(); }
    std::string Copy(const char* font, const std::string& name) const {
        fs::copy_file(font, _root / "fonts" / name);
        return (_root / "fonts" / name).string();
    }
    fs::path _root;
};
}  // namespace

TEST_F(FontFolder, DejaVuSansIsFoundWhereFontconfigKnowsItBeforeTheFixedPlaces) {
    const std::string elsewhere = Copy(SANS, "DejaVuSans.ttf");
    Copy(SERIF, "DejaVuSerif.ttf");
    const std::string fixed = (_root / "nowhere" / "DejaVuSans.ttf").string();  // no such file
    EXPECT_EQ(FontSearch::Candidates(Config(), {fixed}), (std::vector<std::string>{elsewhere}));
    // The fixed places still count, after fontconfig's DejaVu Sans; a file is named once.
    EXPECT_EQ(FontSearch::Candidates(Config(), {SANS, elsewhere}), (std::vector<std::string>{elsewhere, SANS}));
}

TEST_F(FontFolder, WithoutDejaVuSansAnyFontWithCyrillicLettersIsTaken) {
    const std::string serif = Copy(SERIF, "OtherCyrillic.ttf");
    EXPECT_EQ(FontSearch::Candidates(Config(), {}), (std::vector<std::string>{serif}));
    // Nothing found anywhere: no candidates, and the caller falls back to its built-in font.
    fs::remove(serif);
    EXPECT_TRUE(FontSearch::Candidates(Config(), {}).empty());
}
