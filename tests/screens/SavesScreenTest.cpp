/*
 * Drives the save list of the map screen against real save files in a scratch folder. Each test
 * puts files there with chosen names, contents and write times, loads a scene, opens the list and
 * taps its lines and buttons. Results are read from the line texts, the message line, the folder
 * and what the static LoadHook received. The clock is fixed and both hooks are reset around each
 * test, so names are predictable and nothing carries over to the next one.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"
#include "support/SaveFileFixtures.h"
#include "support/ScratchFolder.h"
#include "support/ShippedLanguageFile.h"
#include "support/TestDataFolder.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "persistence/SavesController.h"
#include "platform/Files.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/SavesLine.h"
#include "screens/SavesUiController.h"
#include "turns/MainController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace map_scenes;
namespace fs = std::filesystem;

namespace {
// Expected texts go through the game's own lookup, so most checks hold whichever language is
// selected.
std::string L(const std::string& key) { return MainController::LocalString(key); }

// The smallest document the tests need. Day must stay the first child, because LoadHook and the
// check on a written save both read Children.at(0).
ContentNode SavedGame(int day) {
    ContentNode root = save_files::Element(SavesController::SAVE_ROOT);
    root.Children.push_back(save_files::Element("Day", std::to_string(day)));
    return root;
}

// The map screen (its template, with the save list in it) over a turn cycle's panels.
std::string SceneWithMapScreen() {
    return Scene(std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                 R"(<Object name="human" id="human"><PlayerController IsMine="true"/></Object>
                    <Object name="map" template="Prefabs/UI/MapScreen"/>)");
}

// Holds the folders, the world and the hooks that the tests share. Files are normally written
// before Load, and Load must run before anything that uses screen, which is null until then.
class SavesScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // This moment shows up in the names of new saves as day, month, year, time and
        // milliseconds: 05031998143015250. As the clock stands still, two saves in one test get
        // the same name.
        DateTime::SetFixedNow(DateTime{1998, 3, 5, 14, 30, 15, 250});
        // Records the path and the day of each save handed on, such as a path followed by " day
        // 3". A refused file leaves no entry, so an empty list proves that nothing was loaded.
        SavesUiController::LoadHook = [this](const ContentNode& document, const std::string& path) {
            loaded.push_back(path + " day " + document.Children.at(0).Text);
        };
        SavesUiController::SaveHook = nullptr;
    }
    // The clock and the hooks are static and outlive the fixture. LoadHook captures this, and a
    // test's SaveHook may capture its locals, so both must be cleared before those objects are
    // gone.
    void TearDown() override {
        DateTime::SetFixedNow(std::nullopt);
        SavesUiController::LoadHook = nullptr;
        SavesUiController::SaveHook = nullptr;
    }
    void Load() {
        ASSERT_TRUE(world->LoadSceneFromText(SceneWithMapScreen()));
        world.ShowMapScreen();
        world.Advance(0.2);
        screen = SavesUiController::Current();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->IsShown());
    }
    std::string SavePath(const std::string& name) const { return Files::Join(SavesController::GetSavesPath(), name); }
    void Save(const std::string& name, int day, int secondsAfter) {
        ASSERT_TRUE(SavesController::SaveGame(name, SavedGame(day)));
        // The time is set after the write, since writing would stamp the file with the real time.
        // Only the differences between files matter, not which date the number gives on the file
        // clock.
        fs::last_write_time(SavePath(name), fs::file_time_type(std::chrono::seconds(1700000000 + secondsAfter)));
    }
    // The saves M1_0d031998100000000_d.save of days 1 to count, each written d * 10 seconds on.
    void SaveDays(int count) {
        // Works for counts up to 9: the zero before the day is fixed, so day 10 would give 010 and
        // make the stamp one digit too long.
        for (int day = 1; day <= count; ++day)
            Save("M1_0" + std::to_string(day) + "031998100000000_" + std::to_string(day) + ".save", day, 10 * day);
    }
    // A file that is no save, written secondsAfter on.
    void WriteOther(const std::string& name, const std::string& bytes, int secondsAfter) {
        // Goes round SaveGame, so the contents can be anything, including bytes that no save would
        // hold.
        save_files::WriteBytes(SavePath(name), bytes);
        fs::last_write_time(SavePath(name), fs::file_time_type(std::chrono::seconds(1700000000 + secondsAfter)));
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // A line that no longer exists still takes its place in the result, so the positions of
        // the others can be compared.
        for (const auto& line : screen->SavesLines) texts.push_back(line ? line->Text->Value : "(gone)");
        return texts;
    }
    void Tap(std::size_t line) { screen->SavesLines.at(line)->GetComponent<Button>()->Click(); }
    void TapButton(const std::string& name) {
        SceneObject* button = world->Find(name, true);
        ASSERT_NE(button, nullptr) << name;
        // Find with true returns inactive objects as well, so a hidden button has to be caught
        // here; the ASSERT returns before the click.
        ASSERT_TRUE(button->ActiveInHierarchy()) << name << " is not shown";
        button->GetComponent<Button>()->Click();
    }
    // The tests search this text for a phrase rather than compare all of it, so other words around
    // the phrase do no harm.
    std::string MessageLine() { return world->Find("userConsole", true)->GetComponent<Text>()->Value; }
    std::vector<bool> Highlights() const {
        std::vector<bool> shown;
        for (const auto& line : screen->SavesLines) shown.push_back(line->IsHighlighted());
        return shown;
    }

    // The order of these members matters. The data folder takes its path from scratch, and
    // destruction runs backwards, so the world goes before the folders it used.
    ScratchFolder scratch{"banneret-saves-screen"};
    TestDataFolder data{scratch.PathOf("data")};
    MapTestWorld world;
    SavesUiController* screen = nullptr;
    std::vector<std::string> loaded;  // what LoadHook was given
};
}  // namespace

TEST_F(SavesScreen, TheMapScreensButtonOpensTheListOfEveryFileOldestFirst) {
    // The files are written out of order. Their times of 10, 20, 30 and 40 seconds put M1 first,
    // then Autosave, M2 and Broken, which is neither the order of writing nor the alphabet's.
    Save("M2_06031998120000000_4.save", 4, 30);
    Save("M1_05031998143015250_7.save", 7, 10);
    Save("Autosave M1_05031998143015251_8.save", 8, 20);
    // These 10 bytes are reported as cut short, while the 32 bytes of another test count as
    // damaged or foreign. The name can still be read, so the line shows its date and day before
    // the problem.
    WriteOther("Broken_01011999000000000_2.save", "not a save", 40);
    Load();
    TapButton("SavesButton");
    ASSERT_TRUE(screen->IsShown());
    const std::string day = L("day №");
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "M1 05/03/1998 14:30:15.250 " + day + " 7",
                           L("Autosave") + " M1 05/03/1998 14:30:15.251 " + day + " 8",
                           "M2 06/03/1998 12:00:00.000 " + day + " 4",
                           "Broken 01/01/1999 00:00:00.000 " + day + " 2 - " + L("This file was cut short"),
                       }));
    EXPECT_EQ(screen->MessageText->Value, "");
    // Without a way to save the running game there is no Save button.
    EXPECT_FALSE(world->Find("Save", true)->ActiveSelf());
    TapButton("Close");
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(SavesScreen, AnEmptyFolderSaysSo) {
    Load();
    screen->Open();
    EXPECT_TRUE(screen->SavesLines.empty());
    EXPECT_EQ(screen->MessageText->Value, L("No saved games yet"));
    // With no lines there is no last save to fall back on, so both calls must do nothing: no
    // question and no load.
    screen->LoadSelected();
    screen->DeleteSelected();
    EXPECT_FALSE(screen->AsksToDelete());
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SavesScreen, LoadHandsTheSelectedSaveOnAndWithoutASelectionTheLastOne) {
    SaveDays(3);
    Load();
    screen->Open();
    // A tap selects a line, a second tap on it lets it go.
    Tap(1);
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, true, false}));
    Tap(1);
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(screen->SelectedSavesLine(), nullptr);
    TapButton("Load");
    EXPECT_EQ(loaded, std::vector<std::string>{SavePath("M1_03031998100000000_3.save") + " day 3"});
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, true}));
    Tap(0);
    TapButton("Load");
    EXPECT_EQ(loaded.back(), SavePath("M1_01031998100000000_1.save") + " day 1");
}

// A file that cannot be loaded is refused with its problem on the message line; one damaged after
// the list was read shows its problem from then on.
TEST_F(SavesScreen, AFileThatCannotBeLoadedIsRefusedWithItsProblem) {
    SaveDays(2);
    WriteOther("Foreign_03031998100000000_3.save", std::string(32, 'x'), 30);
    Load();
    screen->Open();
    screen->LoadSelected();  // the last line: the foreign file
    EXPECT_TRUE(loaded.empty());
    EXPECT_NE(MessageLine().find(L("This file is damaged or was not written by this game")), std::string::npos)
        << MessageLine();
    // The list was read while this file was still good. The refusal therefore shows that loading
    // reads the file again, and that the line's text is then updated.
    save_files::WriteBytes(SavePath("M1_02031998100000000_2.save"), "");
    Tap(1);
    screen->LoadSelected();
    EXPECT_TRUE(loaded.empty());
    EXPECT_NE(screen->SavesLines[1]->Text->Value.find(L("This file is empty")), std::string::npos);
    // A refused file is left as it was, with all its 32 bytes.
    EXPECT_EQ(fs::file_size(SavePath("Foreign_03031998100000000_3.save")), 32u);
}

TEST_F(SavesScreen, DeleteAsksFirstThenDeletesTheFileAndItsLine) {
    SaveDays(3);
    Load();
    screen->Open();
    TapButton("Delete");  // nothing selected: nothing to ask about
    EXPECT_FALSE(screen->AsksToDelete());
    Tap(1);
    TapButton("Delete");
    EXPECT_TRUE(screen->AsksToDelete());
    TapButton("No");
    EXPECT_FALSE(screen->AsksToDelete());
    EXPECT_TRUE(fs::exists(SavePath("M1_02031998100000000_2.save")));
    // No line is tapped again after No, so this also shows that refusing the question keeps the
    // selection on day 2.
    TapButton("Delete");
    TapButton("Yes");
    EXPECT_FALSE(screen->AsksToDelete());
    EXPECT_FALSE(fs::exists(SavePath("M1_02031998100000000_2.save")));
    EXPECT_EQ(screen->SavesLines.size(), 2u);
    EXPECT_NE(MessageLine().find(L("The save was deleted")), std::string::npos) << MessageLine();
    // The deleted line is no selection: Delete does nothing, Load takes the last line.
    screen->DeleteSelected();
    EXPECT_FALSE(screen->AsksToDelete());
    screen->LoadSelected();
    EXPECT_EQ(loaded, std::vector<std::string>{SavePath("M1_03031998100000000_3.save") + " day 3"});
    // The list read afresh agrees with the folder.
    screen->Init();
    EXPECT_EQ(screen->SavesLines.size(), 2u);
}

TEST_F(SavesScreen, SaveWritesTheRunningGameUnderANewNameAndListsItLast) {
    SaveDays(1);
    int captures = 0;
    SavesUiController::SaveHook = [&]() -> Result<ContentNode> {
        // The three taps on Save below meet this counter in turn: the first succeeds, the second
        // is refused and the third succeeds again.
        ++captures;
        if (captures == 2) return Result<ContentNode>::Fail("Cannot be saved during enemy action");
        return Result<ContentNode>::Ok(SavedGame(12));
    };
    Load();
    screen->Open();
    TapButton("Save");
    ASSERT_EQ(screen->SavesLines.size(), 2u);
    // The name ends in 1 although the captured document says day 12, so the day in the name is not
    // taken from that document.
    EXPECT_EQ(screen->SavesLines[1]->FilePath, SavePath("MapTest_05031998143015250_1.save"));
    EXPECT_EQ(SavesController::ReadSave(SavePath("MapTest_05031998143015250_1.save"))->Children.at(0).Text, "12");
    EXPECT_NE(MessageLine().find(L("The game was saved")), std::string::npos) << MessageLine();
    // A refusal of the game is said and writes nothing.
    TapButton("Save");
    EXPECT_EQ(screen->SavesLines.size(), 2u);
    EXPECT_EQ(screen->MessageText->Value, L("Cannot be saved during enemy action"));
    // A second save in the same millisecond replaces the first, and its line.
    TapButton("Save");
    EXPECT_EQ(screen->SavesLines.size(), 2u);
    // Counts the files themselves: the save of day 1 and one MapTest file, since the third tap
    // wrote over the first one's file.
    EXPECT_EQ(SavesController::List().size(), 2u);
}

TEST_F(SavesScreen, EveryTextItShowsIsInBothLanguageFiles) {
    Load();
    // The list is kept by hand. A new text on the screen is checked only once its key is added
    // here, and a new SaveProblems value only once it joins the loop below.
    std::vector<std::string> keys = {
        SavesUiController::DAY_KEY,
        SavesUiController::EMPTY_KEY,
        SavesUiController::DELETED_KEY,
        SavesUiController::NOT_DELETED_KEY,
        SavesUiController::SAVED_KEY,
        SavesUiController::NOT_SAVED_KEY,
        "Saved games",
        "Save",
        "Load",
        "Delete",
        "Close",
        "Delete this save?",
        "Yes, delete",
        "Keep it",
        "The save was read; loading it into the running game is not built yet",
        SavesController::AUTOSAVE,
    };
    for (SaveProblems problem :
         {SaveProblems::Unreadable, SaveProblems::Empty, SaveProblems::TooLarge, SaveProblems::CutShort,
          SaveProblems::Damaged, SaveProblems::NotASave, SaveProblems::NewerVersion})
        keys.push_back(SavesController::ProblemKey(problem));
    for (const char* file : {"english.xml", "russian.xml"}) {
        std::set<std::string> shipped = ShippedLanguageKeys(*world, file);
        // A set holds a key at most once, so the count is 1 when the file has it and 0 when it
        // does not.
        for (const std::string& key : keys) EXPECT_EQ(shipped.count(key), 1u) << file << ": " << key;
    }
}

// A line is in the player's language but for the mission's name; "Autosave" of a name too.
TEST_F(SavesScreen, ALineSpeaksThePlayersLanguage) {
    Load();
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    ASSERT_NE(languages, nullptr);
    // The selection is remembered and put back with a second reload at the end, so that Russian
    // does not stay selected.
    const LanguagesController::Languages before = languages->SelectedLanguage;
    languages->SelectedLanguage = LanguagesController::Languages::Russian;
    languages->ReloadLanguages();
    SaveFileInfo autosave = SavesController::FromFileName("Autosave M1_05031998143015250_7.save");
    EXPECT_EQ(SavesUiController::LineText(autosave), "Автосохранение M1 05/03/1998 14:30:15.250 день № 7");
    // No such file is written; the name alone is parsed. Autosaved merely begins like the autosave
    // word, so it stays untranslated. The x is no time stamp and gives the date 01/01/0001, and
    // the word save lands where the day belongs.
    SaveFileInfo broken = SavesController::FromFileName("Autosaved_x.save");
    broken.Problem = SaveProblems::CutShort;
    EXPECT_EQ(SavesUiController::LineText(broken), "Autosaved 01/01/0001 00:00:00.000 день № save - Этот файл обрезан");
    languages->SelectedLanguage = before;
    languages->ReloadLanguages();
}
