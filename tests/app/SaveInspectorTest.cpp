/*
 * Checks the conversion between encrypted save files and their XML at three levels: the command
 * line options that ask for it, the SaveInspector calls that do it, and the built program with its
 * exit code. The conversion tests work in a scratch folder and compare files byte for byte, mostly
 * feeding the output of one direction into the other. Refusals are checked for their reason and
 * for leaving no output file behind.
 */
#include "CommandLine.h"
#include "SaveInspector.h"

#include "support/SaveFileFixtures.h"
#include "support/ScratchFolder.h"

#include "persistence/SavesController.h"
#include "platform/AesCipher.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace save_files;

namespace {
// The root has two children, SceneName and Day, which the count in the round trip test relies on.
// Indentation and the final line break matter too, as the text is compared exactly.
constexpr const char* SAVE_XML =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<MainControllerSave>\n  <SceneName>Mission1</SceneName>\n  <Day>4</Day>\n</MainControllerSave>\n";
}  // namespace

TEST(SaveInspectorOptions, TakeTwoFilesAndStartNoGame) {
    auto toXml = CommandLine::Parse({"--save-to-xml", "a.save", "a.xml"});
    ASSERT_TRUE(toXml) << toXml.Error();
    EXPECT_EQ(toXml->SaveToXmlSave, "a.save");
    EXPECT_EQ(toXml->SaveToXmlOut, "a.xml");
    EXPECT_TRUE(toXml->InspectsSave());
    // The first file may be joined to the flag with "=" while the second follows as an argument of
    // its own; options after the two files are still read.
    auto toSave = CommandLine::Parse({"--xml-to-save=b.xml", "b.save", "--data-dir", "/tmp/d"});
    ASSERT_TRUE(toSave) << toSave.Error();
    EXPECT_EQ(toSave->XmlToSaveIn, "b.xml");
    EXPECT_EQ(toSave->XmlToSaveSave, "b.save");
    EXPECT_FALSE(CommandLine::Parse({"--scene", "Mission2"})->InspectsSave());

    // In the third row "--headless" stands where the second file belongs and must not be taken for
    // a file name. In the last two rows both files are given, and the flag that would start a game
    // is what gets refused.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--save-to-xml", "a.save"}, "--save-to-xml needs a save file and an XML file to write"},
        {{"--save-to-xml"}, "--save-to-xml needs a save file and an XML file to write"},
        {{"--xml-to-save", "a.xml", "--headless"}, "--xml-to-save needs an XML file and a save file to write"},
        {{"--save-to-xml", "a", "b", "--xml-to-save", "c", "d"}, "one at a time"},
        {{"--save-to-xml", "a", "b", "--headless"}, "starts no game"},
        {{"--xml-to-save", "a", "b", "--autoplay"}, "starts no game"},
    };
    for (const auto& [arguments, message] : refused) {
        auto parsed = CommandLine::Parse(arguments);
        // An ASSERT, because the error text below exists only when parsing failed.
        ASSERT_FALSE(parsed) << ::testing::PrintToString(arguments);
        EXPECT_NE(parsed.Error().find(message), std::string::npos) << parsed.Error();
    }
}

TEST(SaveInspector, TurnsASaveIntoItsXmlAndBackByteForByte) {
    ScratchFolder scratch("banneret-inspector");
    std::string xml = scratch.PathOf("in.xml");
    WriteBytes(xml, SAVE_XML);
    std::string message;
    ASSERT_EQ(SaveInspector::XmlToSave(xml, scratch.PathOf("game.save"), message), 0) << message;
    std::string cipher = Bytes(scratch.PathOf("game.save"));
    // Decrypting with the cipher itself shows that the save holds exactly the XML text,
    // independently of SaveToXml; ReadSave then shows that the game's own reader takes the file.
    EXPECT_EQ(AesCipher::Decrypt(cipher, AesCipher::BuildKey()).Value(), SAVE_XML);
    auto read = SavesController::ReadSave(scratch.PathOf("game.save"));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->Children.size(), 2u);

    ASSERT_EQ(SaveInspector::SaveToXml(scratch.PathOf("game.save"), scratch.PathOf("out.xml"), message), 0) << message;
    EXPECT_EQ(Bytes(scratch.PathOf("out.xml")), SAVE_XML);

    // An exported hero goes both ways too.
    WriteBytes(xml, "<MapHeroesSave><Name>Elwen</Name></MapHeroesSave>");
    // MapHeroesSave is a second root element that both directions must accept, besides
    // MainControllerSave.
    ASSERT_EQ(SaveInspector::XmlToSave(xml, scratch.PathOf("hero.export"), message), 0) << message;
    ASSERT_EQ(SaveInspector::SaveToXml(scratch.PathOf("hero.export"), scratch.PathOf("hero.xml"), message), 0)
        << message;
    EXPECT_EQ(Bytes(scratch.PathOf("hero.xml")), "<MapHeroesSave><Name>Elwen</Name></MapHeroesSave>");
}

// What is no save (or no save's text) is refused with a message and exit code 2, and nothing
// is written.
TEST(SaveInspector, RefusesWhatIsNoSaveAndWritesNothing) {
    ScratchFolder scratch("banneret-inspector");
    struct Case {
        const char* Label;
        std::string Content;
        bool Encrypted;  // given to --save-to-xml; else to --xml-to-save
        const char* Reason;
    };
    // The foreign root and the "words" row are properly encrypted, so they get past decryption and
    // are refused for their content. The first row is never encrypted and fails earlier; the last
    // one hands encrypted bytes to the direction that expects XML.
    const Case cases[] = {
        {"plain text as a save", SAVE_XML, true, "cut short"},
        {"a foreign root", SavesController::Encrypt("<language/>").Value(), true, "<language>"},
        {"not XML", SavesController::Encrypt("words").Value(), true, "not a readable XML document"},
        {"empty save", "", true, "empty"},
        {"broken XML", "<MainControllerSave><Day>", false, "not readable XML"},
        {"foreign XML", "<Template><Object/></Template>", false, "<Template>"},
        {"a save as XML", SavesController::Encrypt(SAVE_XML).Value(), false, "not a readable XML document"},
    };
    for (const auto& c : cases) {
        // All cases share these two paths: the input is overwritten each time, and since no case
        // may leave an output, a file found there comes from a refusal that wrote something.
        std::string in = scratch.PathOf("input");
        std::string out = scratch.PathOf("output");
        WriteBytes(in, c.Content);
        std::string message;
        int code =
            c.Encrypted ? SaveInspector::SaveToXml(in, out, message) : SaveInspector::XmlToSave(in, out, message);
        EXPECT_EQ(code, SaveInspector::EXIT_REFUSED) << c.Label;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << c.Label << ": " << message;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.Label;
        // The input must survive a refusal unchanged.
        EXPECT_EQ(Bytes(in), c.Content) << c.Label;
    }
    std::string message;
    // An input that does not exist is refused with the same code in both directions.
    EXPECT_EQ(SaveInspector::SaveToXml(scratch.PathOf("missing.save"), scratch.PathOf("o"), message),
              SaveInspector::EXIT_REFUSED);
    EXPECT_EQ(SaveInspector::XmlToSave(scratch.PathOf("missing.xml"), scratch.PathOf("o"), message),
              SaveInspector::EXIT_REFUSED);
}

// The program itself: the message on standard error, exit code 2.
TEST(SaveInspector, TheProgramSaysWhyAndExitsWithTwo) {
    ScratchFolder scratch("banneret-inspector");
    WriteBytes(scratch.PathOf("foreign.xml"), "<Template/>");
    WriteBytes(scratch.PathOf("good.xml"), SAVE_XML);
    std::string program = Files::Join(Files::ExecutableFolder(), "banneret");
    // Runs the program through the shell and returns its exit code. The single quotes keep paths
    // with spaces in one piece, and each run overwrites the "errors" file, so it must be read
    // before the next run.
    auto run = [&](const std::string& arguments) {
        std::string command = "'" + program + "' " + arguments + " 2>'" + scratch.PathOf("errors") + "'";
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512 and is unpacked to 2 here. An abnormal end gives -1, which matches none of the
        // expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The order of the three runs matters: the refused one must not create x.save, the second
    // creates it and the third turns it back into XML.
    EXPECT_EQ(run("--xml-to-save '" + scratch.PathOf("foreign.xml") + "' '" + scratch.PathOf("x.save") + "'"), 2);
    EXPECT_NE(Bytes(scratch.PathOf("errors")).find("<Template>"), std::string::npos) << Bytes(scratch.PathOf("errors"));
    EXPECT_FALSE(std::filesystem::exists(scratch.PathOf("x.save")));
    EXPECT_EQ(run("--xml-to-save '" + scratch.PathOf("good.xml") + "' '" + scratch.PathOf("x.save") + "'"), 0);
    EXPECT_EQ(run("--save-to-xml '" + scratch.PathOf("x.save") + "' '" + scratch.PathOf("back.xml") + "'"), 0);
    EXPECT_EQ(Bytes(scratch.PathOf("back.xml")), SAVE_XML);
}
