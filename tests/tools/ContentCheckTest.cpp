#include "support/ContentCheckRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A template of one object made of the template at `path`.
std::string TemplateMadeOf(const std::string& path) {
    return "<Template>\n  <Object name=\"Grave\" template=\"" + path + "\"/>\n</Template>\n";
}
}  // namespace

// A folder given to the check is read as the game reads a --content-dir folder: what it names is
// searched in it and then in the shipped content, and only its own files are checked. Whatever
// the check reports, it exits 1.
TEST(ContentCheck, AnOverlayFolderFindsTheShippedContentAndEveryReportedProblemFailsTheCheck) {
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Files;  // path in the folder -> text
        int Exit;
        std::vector<std::string> Says;
    };
    const Case cases[] = {
        {"a template made of a shipped one",
         {{"Prefabs/Grave.xml", TemplateMadeOf("Prefabs/enviroment/coffin/Skull1")}},
         0,
         {"1 files checked, 0 problems"}},
        {"a template made of one of its own folder",
         {{"Prefabs/Grave.xml", TemplateMadeOf("Prefabs/Stone")},
          {"Prefabs/Stone.xml", "<Template>\n  <Object name=\"Stone\"/>\n</Template>\n"}},
         0,
         {"2 files checked, 0 problems"}},
        {"a template made of one that is nowhere",
         {{"Prefabs/Grave.xml", TemplateMadeOf("Prefabs/enviroment/coffin/Skull9")}},
         1,
         {R"(Grave.xml:2: template: missing template "Prefabs/enviroment/coffin/Skull9")", "1 files checked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder overlay("banneret-overlay");
        for (const auto& [path, text] : c.Files) Write(overlay.Path() / path, text);
        std::string output;
        EXPECT_EQ(RunContentCheck(overlay.Path(), output), c.Exit) << output;
        for (const std::string& part : c.Says)
            EXPECT_NE(output.find(part), std::string::npos) << part << "\n" << output;
    }
}

TEST(ContentCheck, AFolderThatIsNoneIsReportedAndFailsTheCheck) {
    ScratchFolder scratch("banneret-overlay");
    const fs::path missing = scratch.Path() / "nothing here";
    std::string output;
    EXPECT_EQ(RunContentCheck(missing, output), 1) << output;
    EXPECT_NE(output.find(missing.string() + ": not a folder"), std::string::npos) << output;
}
