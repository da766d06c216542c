// The proper names the game shows (its castles and the names new heroes get) are language keys
// like every other text: each has an English entry and a Russian one written in Cyrillic.

#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// key -> text of every entry of a language file.
std::map<std::string, std::string> Entries(const std::string& file) {
    std::map<std::string, std::string> entries;
    const std::string text = ReadFile(fs::path(BANNERET_CONTENT_DIR) / "Languages" / file);
    const std::regex entry(R"re(<l id="([^"]*)">([^<]*)</l>)re");
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it)
        entries.emplace((*it)[1].str(), (*it)[2].str());
    return entries;
}

// Russian letters are two bytes in UTF-8, led by 0xD0 or 0xD1.
bool HasCyrillic(const std::string& text) {
    for (unsigned char c : text)
        if (c == 0xD0 || c == 0xD1) return true;
    return false;
}

// The castle names of every shipped scene and the random hero names of every race.
std::set<std::string> ProperNames() {
    std::set<std::string> names;
    const std::regex castle(R"re(<MapCastle\b[^>]*\bName="([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BANNERET_CONTENT_DIR) / "Scenes")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        const std::string scene = ReadFile(entry.path());
        for (std::sregex_iterator it(scene.begin(), scene.end(), castle), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    for (const auto& [race, list] : UniteProperties::RandomNamesForHeroes) names.insert(list.begin(), list.end());
    return names;
}
}  // namespace

TEST(ProperNames, CastlesAndNewHeroesHaveEnglishAndCyrillicRussianEntries) {
    const std::map<std::string, std::string> english = Entries("english.xml");
    const std::map<std::string, std::string> russian = Entries("russian.xml");
    const std::set<std::string> names = ProperNames();
    EXPECT_TRUE(names.count("Westholm") && names.count("Grimhold")) << "the shipped castles are found";
    EXPECT_TRUE(names.count("Roland") && names.count("Urul")) << "the hero names are found";
    for (const std::string& name : names) {
        EXPECT_TRUE(english.count(name)) << "no English entry for \"" << name << "\"";
        auto found = russian.find(name);
        if (found == russian.end()) {
            ADD_FAILURE() << "no Russian entry for \"" << name << "\"";
            continue;
        }
        EXPECT_TRUE(HasCyrillic(found->second)) << "\"" << name << "\" stays \"" << found->second << "\" in Russian";
    }
}
