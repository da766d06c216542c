/*
 * Writes a small content folder to disk, runs the content check over it and asserts on the
 * returned code and the collected text. The scene holds one sound career stage and four broken
 * ones, so a single run has to report each kind of mistake and stay silent about the sound stage.
 */
#include "support/ContentCheckRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Parent folders come first because an ofstream does not create them. The temporary stream closes
// at the end of its statement, so the text is on disk before the check reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string UnitTemplate(const std::string& name, const std::string& mainPath) {
    return "<Template>\n  <Object name=\"" + name + "\"><UniteProperties MainUnitePrefabPath=\"" + mainPath +
           "\"/></Object>\n</Template>\n";
}
}  // namespace

TEST(CareerContent, TheContentCheckFindsStagesWhoseUnitsCouldNeverFindThem) {
    ScratchFolder content("banneret-careers");
    Write(content.Path() / "Prefabs" / "Recruit.xml", UnitTemplate("Recruit", "Prefabs/Recruit"));
    // The recorded path differs from the template's own, "Prefabs/Misnamed", which is the mismatch
    // expected below.
    Write(content.Path() / "Prefabs" / "Misnamed.xml", UnitTemplate("Misnamed", "Prefabs/SomethingElse"));
    Write(content.Path() / "Prefabs" / "Banner.xml", "<Template>\n  <Object name=\"Banner\"/>\n</Template>\n");
    // "ghost" points to a template that is never written, and "twin" repeats the path of
    // "recruit".
    Write(content.Path() / "Scenes" / "Careers.xml", R"(<Scene name="Careers">
  <Object name="race"><RaceOfUnites/>
    <Object name="recruit"><CareerUniteStage Level="1" UnitePrefabPath="Prefabs/Recruit"/>
      <Object name="misnamed"><CareerUniteStage Level="2" UnitePrefabPath="Prefabs/Misnamed"/></Object>
      <Object name="banner"><CareerUniteStage Level="2" UnitePrefabPath="Prefabs/Banner"/></Object>
      <Object name="ghost"><CareerUniteStage Level="2" UnitePrefabPath="Prefabs/Ghost"/></Object>
      <Object name="twin"><CareerUniteStage Level="2" UnitePrefabPath="Prefabs/Recruit"/></Object>
    </Object>
  </Object>
</Scene>
)");
    std::string output;
    EXPECT_EQ(RunContentCheck(content.Path(), output), 1) << output;
    EXPECT_NE(output.find(R"(career stage "misnamed": the units of "Prefabs/Misnamed" have MainUnitePrefabPath )"
                          R"("Prefabs/SomethingElse")"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(R"(career stage "banner": "Prefabs/Banner" is not a unit)"), std::string::npos) << output;
    EXPECT_NE(output.find(R"(career stage "ghost": unit template "Prefabs/Ghost")"), std::string::npos) << output;
    EXPECT_NE(output.find(R"(career stages "recruit" and "twin" both have the unit template "Prefabs/Recruit")"),
              std::string::npos)
        << output;
    // The singular "stage" and the colon matter: the message about the twins says "career stages"
    // and must not match here.
    EXPECT_EQ(output.find(R"(career stage "recruit":)"), std::string::npos) << "the good stage passes";
}
