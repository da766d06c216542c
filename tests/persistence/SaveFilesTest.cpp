/*
 * Exercises the save folder from the outside: documents go in through SaveGame, AutoSave or raw
 * bytes written straight to disk, and come back through Read, ReadSave, List and GetLastSavePath.
 * Each test runs in a scratch data folder with the clock fixed, so the file names that carry the
 * date can be written out in full. Good files must read back with the same content, and bad ones
 * must yield a specific problem instead of a document. The autosave, listing and deletion tests
 * then check which files are left on disk, since a player's saves must not vanish or change by
 * accident.
 */
#include "persistence/SavesController.h"

#include "support/SaveFileFixtures.h"
#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/AesCipher.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace save_files;

namespace {
// A small record tree of the shape a saved game has.
ContentNode SavedGame(const std::string& scene = "M1", int day = 7) {
    // The order of the children matters to the tests: Day is the third child, and the overwrite
    // test reads it back as Children[2].
    ContentNode root = Element(SavesController::SAVE_ROOT);
    root.Children.push_back(Element("Id", "00000000-0000-0000-0000-000000000000"));
    root.Children.push_back(Element("SceneName", scene));
    root.Children.push_back(Element("Day", std::to_string(day)));
    ContentNode players = Element("PlayerControllerSaves");
    ContentNode player = Element("PlayerControllerSave");
    player.Children.push_back(Element("Gold", "1500"));
    // A name outside ASCII, so the round trip also covers multi-byte text.
    player.Children.push_back(Element("Name", "Сэр Роланд"));
    players.Children.push_back(player);
    root.Children.push_back(players);
    return root;
}

// Encrypts any text, including text that is no valid save, so that a test can get past decryption
// and reach the later checks. If encryption fails, the expectation records it and an empty string
// is returned, so the caller carries on without reading an absent value.
std::string Cipher(const std::string& xml) {
    auto cipher = SavesController::Encrypt(xml);
    EXPECT_TRUE(cipher);
    return cipher ? *cipher : std::string();
}

// A data folder of the test's own, with the clock fixed.
class SaveFiles : public ::testing::Test {
protected:
    // The date written into names is day, month, year, hour, minute, second and millisecond
    // without separators, so this moment appears as 05031998143015250 throughout the tests.
    void SetUp() override { DateTime::SetFixedNow(DateTime{1998, 3, 5, 14, 30, 15, 250}); }
    // The fixed time is static state, so it is cleared here or it would carry over into later
    // tests of the same process.
    void TearDown() override { DateTime::SetFixedNow(std::nullopt); }
    std::string SavePath(const std::string& name) const { return Files::Join(SavesController::GetSavesPath(), name); }
    // Sets a file's last-write time to the given number of seconds after a fixed moment.
    static void Touch(const std::string& path, int seconds) {
        // The start of the file clock differs between standard libraries, so the absolute moment
        // means little. The tests rely only on the distance between two touched files.
        fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(1700000000 + seconds)));
    }

    // Must stay declared before _data: members are built in declaration order, and _data takes its
    // path from this folder. Destruction runs the other way round, so the data folder is released
    // first.
    ScratchFolder _scratch{"banneret-saves"};
    TestDataFolder _data{_scratch.PathOf("data")};
};
}  // namespace

// Builds each name from a mission and a day, then parses it again behind a made-up folder, which
// shows that only the last part of the path counts. The parsed mission need not equal the one
// given, because characters are replaced on the way in and "_" separates the pieces on the way
// out.
TEST_F(SaveFiles, NamesFollowMissionDateAndDayAndReadBack) {
    struct Case {
        std::string Mission;
        int Day;
        std::string Save;         // CreateNewSaveName
        std::string ReadMission;  // FromFileName of the save name
        bool DateReads;
        std::string ReadDay;
    };
    // In "../../etc/x" the leading dot and every slash become "-", giving "-.-..-etc-x". Reading
    // that name back yields just "-", the text before its first dot, with no date and no day.
    // "My_Mission" splits into My, Mission, the date and 2, so the date digits land in the place
    // of the day.
    const Case cases[] = {
        {"M1", 7, "M1_05031998143015250_7.save", "M1", true, "7"},
        {"Mission1", 120, "Mission1_05031998143015250_120.save", "Mission1", true, "120"},
        // A name with "_" shifts the pieces: the date then reads as the earliest date.
        {"My_Mission", 2, "My_Mission_05031998143015250_2.save", "My", false, "05031998143015250"},
        // Nothing in a mission's name leads into another folder or hides the file.
        {"../../etc/x", 1, "-.-..-etc-x_05031998143015250_1.save", "-", false, ""},
        {".hidden", 3, "-hidden_05031998143015250_3.save", "-hidden", true, "3"},
    };
    for (const auto& c : cases) {
        std::string name = SavesController::CreateNewSaveName(c.Mission, c.Day);
        EXPECT_EQ(name, c.Save) << c.Mission;
        EXPECT_EQ(SavesController::CreateAutoSaveName(c.Mission, c.Day), "Autosave " + c.Save) << c.Mission;
        SaveFileInfo info = SavesController::FromFileName("/somewhere/" + name);
        EXPECT_EQ(info.FileName, name);
        EXPECT_EQ(info.Mission, c.ReadMission) << name;
        EXPECT_EQ(info.Day, c.ReadDay) << name;
        EXPECT_EQ(info.Date == DateTime({1998, 3, 5, 14, 30, 15, 250}), c.DateReads) << name;
        // A date that does not read is reported as the earliest date rather than as an error, so
        // such files still have a place when sorted by date.
        if (!c.DateReads) {
            EXPECT_EQ(info.Date, DateTime::MinValue()) << name;
        }
    }
    SaveFileInfo autosave = SavesController::FromFileName(SavesController::CreateAutoSaveName("M1", 7));
    // The autosave prefix is not stripped: it comes back as part of the mission.
    EXPECT_EQ(autosave.Mission, "Autosave M1");
    EXPECT_EQ(autosave.Day, "7");
    EXPECT_EQ(SavesController::FromFileName("notes.txt").Date, DateTime::MinValue());
    EXPECT_EQ(SavesController::CreateNewExportName("Mission1"), "Mission1.export");
    EXPECT_EQ(SavesController::CreateNewExportName("../Mission1"), "-.-Mission1.export");
}

// Checks the file at two levels: first the raw bytes and their decryption, then the document that
// ReadSave returns. The comparison goes through XML text, so it covers names, texts and nesting
// together.
TEST_F(SaveFiles, ASavedGameIsItsCipherTextAndReadsBackAsTheSameDocument) {
    auto path = SavesController::SaveGame("M1_05031998143015250_7.save", SavedGame());
    ASSERT_TRUE(path) << path.Error();
    EXPECT_EQ(*path, SavePath("M1_05031998143015250_7.save"));
    EXPECT_EQ(fs::path(*path).parent_path().filename(), "SAVES");
    std::string stored = Bytes(*path);
    // AES works on blocks of 16 bytes, so a complete file is a whole number of blocks. The
    // reader's CutShort problem rests on the same rule.
    EXPECT_EQ(stored.size() % 16, 0u);
    EXPECT_EQ(stored.find("MainControllerSave"), std::string::npos) << "the file is not encrypted";
    auto plain = AesCipher::Decrypt(stored, AesCipher::BuildKey());
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->find("<MainControllerSave SaveVersion=\"1\">"), std::string::npos) << *plain;

    auto read = SavesController::ReadSave(*path);
    ASSERT_TRUE(read) << read.Error();
    auto expected = XmlDocument::WriteText(SavedGame());
    ContentNode back = *read;
    // Writing adds a SaveVersion attribute to the root, which the document built by SavedGame does
    // not have. It is dropped here so that the two texts can be equal.
    back.Attributes.clear();
    auto written = XmlDocument::WriteText(back);
    ASSERT_TRUE(expected && written);
    EXPECT_EQ(*written, *expected);

    // Saving again under the same name (twice in one millisecond) replaces the file.
    ASSERT_TRUE(SavesController::SaveGame("M1_05031998143015250_7.save", SavedGame("M1", 8)));
    auto again = SavesController::ReadSave(*path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Children[2].Text, "8");
    EXPECT_EQ(SavesController::List().size(), 1u);
}

// SaveGame accepts a plain file name only: empty names, either kind of slash and a leading dot are
// refused. The document must also have the save root and at least one child, so a bare root is
// turned down even under a good name.
TEST_F(SaveFiles, RefusesNamesAndDocumentsThatAreNoSave) {
    for (const char* name : {"", "../outside.save", "sub/inner.save", ".hidden.save", "a\\b.save"}) {
        auto path = SavesController::SaveGame(name, SavedGame());
        EXPECT_FALSE(path) << name;
    }
    EXPECT_FALSE(SavesController::SaveGame("x.save", Element("MapHeroesSave")));
    EXPECT_FALSE(SavesController::SaveGame("x.save", Element(SavesController::SAVE_ROOT)));
    // This is where "../outside.save" would land if the name were joined to the save folder
    // unchecked.
    EXPECT_FALSE(fs::exists(_scratch.PathOf("data/outside.save")));
    EXPECT_TRUE(SavesController::List().empty());
}

// Whatever is wrong with a file, reading it says what, and neither reading, listing nor an
// autosave changes or deletes it.
TEST_F(SaveFiles, DamagedFilesAreRefusedWithTheirReasonAndLeftUntouched) {
    // This XML is 76 bytes long, so its cipher text fills several blocks. The size check below
    // makes sure that a whole block can be cut off and still leave a sizeable file.
    std::string good = Cipher("<?xml version=\"1.0\"?>\n<MainControllerSave><Day>3</Day></MainControllerSave>\n");
    ASSERT_GE(good.size(), 64u);
    // Returns a copy of the good file with a single bit changed at the given byte; the original
    // stays intact for the other cases.
    auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    // Differs from the game's key in one byte, which is enough to make the decrypted text useless.
    AesCipher::KeyAndIv otherKey = AesCipher::BuildKey();
    otherKey.Key[0] ^= 0x5a;
    auto otherKeyCipher = AesCipher::Encrypt("<MainControllerSave><Day>3</Day></MainControllerSave>", otherKey);
    ASSERT_TRUE(otherKeyCipher);
    struct Case {
        const char* Name;
        std::string Bytes;
        SaveProblems Problem;
    };
    // The length decides between two of the problems. Taking off 16 bytes leaves whole blocks, so
    // the loss shows only after decryption and counts as Damaged, while taking off 5 or adding 1
    // breaks the block size and counts as CutShort. The unencrypted save is 53 bytes, 5 more than
    // three blocks, and so is CutShort too. All names begin with "Autosave", which makes every
    // file a candidate when AutoSave later removes old ones.
    const Case cases[] = {
        {"Autosave Empty_05031998143015250_1.save", "", SaveProblems::Empty},
        {"Autosave Truncated_05031998143015250_1.save", good.substr(0, good.size() - 16), SaveProblems::Damaged},
        {"Autosave CutShort_05031998143015250_1.save", good.substr(0, good.size() - 5), SaveProblems::CutShort},
        {"Autosave FirstBit_05031998143015250_1.save", flipped(0), SaveProblems::Damaged},
        {"Autosave LastBit_05031998143015250_1.save", flipped(good.size() - 1), SaveProblems::Damaged},
        {"Autosave OneMore_05031998143015250_1.save", good + "x", SaveProblems::CutShort},
        {"Autosave NotXml_05031998143015250_1.save", Cipher("just some words"), SaveProblems::Damaged},
        {"Autosave Foreign_05031998143015250_1.save", Cipher("<language><l id=\"a\">b</l></language>"),
         SaveProblems::NotASave},
        {"Autosave Export_05031998143015250_1.save", Cipher("<MapHeroesSave/>"), SaveProblems::NotASave},
        {"Autosave Newer_05031998143015250_1.save", Cipher("<MainControllerSave SaveVersion=\"2\"/>"),
         SaveProblems::NewerVersion},
        {"Autosave BadVersion_05031998143015250_1.save", Cipher("<MainControllerSave SaveVersion=\"x\"/>"),
         SaveProblems::Damaged},
        {"Autosave OtherKey_05031998143015250_1.save", *otherKeyCipher, SaveProblems::Damaged},
        {"Autosave Plain_05031998143015250_1.save", "<MainControllerSave><Day>3</Day></MainControllerSave>",
         SaveProblems::CutShort},
    };
    for (const auto& c : cases) WriteBytes(SavePath(c.Name), c.Bytes);
    // Huge: a sparse file past the limit, never read into memory.
    std::string huge = SavePath("Autosave Huge_05031998143015250_1.save");
    WriteBytes(huge, "x");
    fs::resize_file(huge, SavesController::MAX_FILE_BYTES + 16);

    for (const auto& c : cases) {
        SaveReading reading = SavesController::Read(SavePath(c.Name));
        EXPECT_FALSE(reading.Document) << c.Name;
        EXPECT_EQ(reading.Problem, c.Problem) << c.Name << ": " << reading.Reason;
        // The reason must name the file, so that a message shown without other context still tells
        // which one is meant.
        EXPECT_NE(reading.Reason.find(c.Name), std::string::npos) << reading.Reason;
        EXPECT_FALSE(SavesController::ReadSave(SavePath(c.Name))) << c.Name;
    }
    EXPECT_EQ(SavesController::Read(huge).Problem, SaveProblems::TooLarge);
    EXPECT_EQ(SavesController::Read(SavePath("missing.save")).Problem, SaveProblems::Unreadable);

    std::vector<SaveFileInfo> lines = SavesController::List();
    // One line for each case and one for the huge file; missing.save was never created and adds
    // none.
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (const auto& line : lines) {
        EXPECT_NE(line.Problem, SaveProblems::None) << line.FileName;
        EXPECT_STRNE(SavesController::ProblemKey(line.Problem), "") << line.FileName;
    }
    // This autosave runs its clean-up among the damaged autosaves. The comparison of bytes after
    // it proves that none of them was rewritten or removed.
    ASSERT_TRUE(SavesController::AutoSave(SavedGame(), "M1", 8));
    for (const auto& c : cases) EXPECT_EQ(Bytes(SavePath(c.Name)), c.Bytes) << c.Name << " was changed";
    EXPECT_EQ(fs::file_size(huge), SavesController::MAX_FILE_BYTES + 16);
    EXPECT_EQ(SavesController::GetLastSavePath(), SavePath("Autosave M1_05031998143015250_8.save"));
}

// An autosave leaves the two newest autosaves before it (by the date in their names) and
// itself; manual saves, damaged autosaves and other files stay.
TEST_F(SaveFiles, AnAutosaveKeepsTheTwoNewestAutosavesBeforeIt) {
    // The order is deliberate. The undated file is written last and also sorts last by name, so
    // keeping the newest by write time or by name would wrongly spare it. Only the dates inside
    // the names lead to the 3rd and 4th of March.
    const std::vector<std::string> autosaves = {
        "Autosave M1_01031998100000000_1.save",
        "Autosave M1_03031998100000000_3.save",
        "Autosave M1_02031998100000000_2.save",
        "Autosave M1_04031998100000000_4.save",
        "Autosave M1_nodate_5.save",  // no date: the oldest
    };
    for (const auto& name : autosaves) ASSERT_TRUE(SavesController::SaveGame(name, SavedGame()));
    ASSERT_TRUE(SavesController::SaveGame("M1_01011990100000000_1.save", SavedGame()));  // a manual save
    // Seven bytes are no whole block, so this file cannot be read. Its date is older than those of
    // the dated autosaves, yet it must survive.
    WriteBytes(SavePath("Autosave M1_01011990000000000_1.save"), "damaged");

    auto written = SavesController::AutoSave(SavedGame(), "M1", 9);
    ASSERT_TRUE(written) << written.Error();
    std::vector<std::string> left;
    for (const auto& line : SavesController::List()) left.push_back(line.FileName);
    // List orders by file time, which is hard to predict for files written in quick succession, so
    // the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{
                        "Autosave M1_01011990000000000_1.save",  // damaged: never deleted
                        "Autosave M1_03031998100000000_3.save",
                        "Autosave M1_04031998100000000_4.save",
                        "Autosave M1_05031998143015250_9.save",
                        "M1_01011990100000000_1.save",
                    }));

    // Three autosaves stay, however many follow.
    for (int minute = 31; minute < 35; ++minute) {
        // The clock moves on with each round so that every autosave gets a name of its own; under
        // a fixed time and day they would replace one another. The minute doubles as the day, so
        // 14:34 ends in 143400000_34.
        DateTime::SetFixedNow(DateTime{1998, 3, 5, 14, minute, 0, 0});
        ASSERT_TRUE(SavesController::AutoSave(SavedGame(), "M1", minute));
    }
    int readable = 0;
    // Counts autosaves that can be read. The manual save and the damaged autosave are still in the
    // folder and must not enter the count.
    for (const auto& line : SavesController::List())
        readable += line.FileName.rfind("Autosave", 0) == 0 && line.Problem == SaveProblems::None ? 1 : 0;
    EXPECT_EQ(readable, 3);
    EXPECT_TRUE(fs::exists(SavePath("Autosave M1_05031998143400000_34.save")));
    EXPECT_TRUE(fs::exists(SavePath("Autosave M1_05031998143300000_33.save")));
    EXPECT_TRUE(fs::exists(SavePath("Autosave M1_05031998143200000_32.save")));
}

// Guards the order inside AutoSave: old autosaves may go only once the new one has been written.
// Deleting first would cost the player a good save whenever a write fails.
TEST_F(SaveFiles, AnAutosaveThatCannotBeWrittenDeletesNothing) {
    for (int day = 1; day <= 4; ++day) {
        DateTime::SetFixedNow(DateTime{1998, 3, day, 10, 0, 0, 0});
        ASSERT_TRUE(SavesController::AutoSave(SavedGame(), "M1", day));
    }
    std::size_t before = SavesController::List().size();
    ContentNode broken = SavedGame();
    // An XML element name cannot contain spaces, so this document fails when it is turned into
    // text.
    broken.Children.push_back(Element("not a name"));
    EXPECT_FALSE(SavesController::AutoSave(broken, "M1", 5));
    EXPECT_EQ(SavesController::List().size(), before);
}

// The files are created in one order and then given times in another, so the listing must sort by
// last-write time. Five files are in the folder but four lines are expected, because the hidden
// temporary one is skipped while notes.txt is shown with its problem.
TEST_F(SaveFiles, TheListShowsEveryFileOldestFirstWithMissionDateDayOrProblem) {
    ASSERT_TRUE(SavesController::SaveGame("M2_06031998120000000_4.save", SavedGame("M2", 4)));
    ASSERT_TRUE(SavesController::SaveGame("M1_05031998143015250_7.save", SavedGame()));
    ASSERT_TRUE(SavesController::SaveGame("Autosave M1_05031998143015251_7.save", SavedGame()));
    WriteBytes(SavePath("notes.txt"), "not a save");
    // What a killed write leaves: a hidden temporary file, never taken for a save.
    WriteBytes(SavePath(".M1_05031998143015250_7.save.4242-0.tmp"), "half a save");
    // The seconds give the order: notes.txt at 5, the two M1 files at 10, M2 at 30. The tie at 10
    // is settled by the dates in the names, where millisecond 250 comes before 251.
    Touch(SavePath("M2_06031998120000000_4.save"), 30);
    Touch(SavePath("M1_05031998143015250_7.save"), 10);
    Touch(SavePath("Autosave M1_05031998143015251_7.save"), 10);  // same time: the date decides
    Touch(SavePath("notes.txt"), 5);

    std::vector<SaveFileInfo> lines = SavesController::List();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].FileName, "notes.txt");
    EXPECT_EQ(lines[0].Problem, SaveProblems::CutShort);
    EXPECT_EQ(lines[1].FileName, "M1_05031998143015250_7.save");
    EXPECT_EQ(lines[1].Mission, "M1");
    EXPECT_EQ(lines[1].Date, (DateTime{1998, 3, 5, 14, 30, 15, 250}));
    EXPECT_EQ(lines[1].Day, "7");
    EXPECT_EQ(lines[1].Problem, SaveProblems::None);
    EXPECT_EQ(lines[1].FilePath, SavePath("M1_05031998143015250_7.save"));
    EXPECT_EQ(lines[2].Mission, "Autosave M1");
    EXPECT_EQ(lines[3].Mission, "M2");
    EXPECT_EQ(lines[3].Day, "4");
    EXPECT_EQ(SavesController::GetLastSavePath(), SavePath("M2_06031998120000000_4.save"));
}

TEST_F(SaveFiles, DeleteRemovesOneSaveAndNothingOutsideTheSaveFolder) {
    auto path = SavesController::SaveGame("M1_05031998143015250_7.save", SavedGame());
    ASSERT_TRUE(path);
    std::string outside = _scratch.PathOf("data/settings.txt");
    WriteBytes(outside, "keep me");
    std::string beside = _scratch.PathOf("beside.save");
    WriteBytes(beside, "keep me");
    // Covers a file next to the save folder, one further out, a path that climbs out with "..", a
    // save that does not exist and the save folder itself. Each must return false.
    for (const std::string& refused :
         {outside, beside, SavePath("../settings.txt"), SavePath("missing.save"), SavesController::GetSavesPath()})
        EXPECT_FALSE(SavesController::Delete(refused)) << refused;
    EXPECT_EQ(Bytes(outside), "keep me");
    EXPECT_EQ(Bytes(beside), "keep me");
    EXPECT_TRUE(SavesController::Delete(*path));
    EXPECT_FALSE(fs::exists(*path));
    EXPECT_TRUE(SavesController::List().empty());
    EXPECT_EQ(SavesController::GetLastSavePath(), std::nullopt);
}

// A file encrypted with another key passes the padding check about once in 256 keys; the check of
// the decrypted text refuses every one of them.
TEST_F(SaveFiles, FilesOfAnyOtherKeyAreRefused) {
    const std::string xml = "<?xml version=\"1.0\"?><MainControllerSave><Day>3</Day></MainControllerSave>";
    int passedPadding = 0;
    // Varies two key bytes per round to get many different keys without a random source, so a
    // failure can be repeated from the printed number.
    for (int i = 1; i <= 3000; ++i) {
        AesCipher::KeyAndIv other = AesCipher::BuildKey();
        other.Key[i % 16] ^= static_cast<std::uint8_t>(1 + i / 16);
        other.Key[(i * 7) % 16] ^= static_cast<std::uint8_t>(i);
        // Both changes can hit the same byte and cancel out. At i = 1912 both indexes are 8 and
        // both values are 120 (1 + 1912 / 16, and 1912 cut to eight bits), which restores the
        // game's own key, so that round is skipped.
        if (other.Key == AesCipher::BuildKey().Key) continue;
        auto cipher = AesCipher::Encrypt(xml, other);
        ASSERT_TRUE(cipher);
        // Counted for the test report and not asserted. It shows how many wrong keys got as far as
        // the check of the text.
        passedPadding += AesCipher::Decrypt(*cipher, AesCipher::BuildKey()) ? 1 : 0;
        SaveReading reading = SavesController::Decode(*cipher, SavesController::SAVE_ROOT, "other key");
        ASSERT_FALSE(reading.Document) << "key " << i;
        ASSERT_EQ(reading.Problem, SaveProblems::Damaged) << "key " << i;
    }
    RecordProperty("PassedPadding", passedPadding);
}

TEST_F(SaveFiles, AnExportIsWrittenToTheExportsFolderAndIsNoSave) {
    ContentNode hero = Element(SavesController::EXPORT_ROOT);
    hero.Children.push_back(Element("Name", "Elwen"));
    std::string path = Files::Join(SavesController::GetExportsPath(), SavesController::CreateNewExportName("Mission1"));
    ASSERT_TRUE(SavesController::SaveObject(path, hero));
    EXPECT_EQ(fs::path(path).parent_path().filename(), "EXPORTS");
    SaveReading exported = SavesController::Read(path, SavesController::EXPORT_ROOT);
    ASSERT_TRUE(exported.Document) << exported.Reason;
    EXPECT_EQ(exported.Document->Children.at(0).Text, "Elwen");
    // Read expects a save root unless told otherwise, so the same file that was just read as an
    // export is refused as a save.
    EXPECT_EQ(SavesController::Read(path).Problem, SaveProblems::NotASave);
    EXPECT_TRUE(SavesController::List().empty());
}
