#include "persistence/SavesController.h"

#include "support/SaveFileFixtures.h"
#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {
constexpr const char* PREVIOUS = "Previous_05031998143015250_1.save";
constexpr const char* SAVING = "Saving_05031998143015250_2.save";

// A saved game of some 60 KB whose Counter element tells the writes apart.
ContentNode Document(int counter) {
    ContentNode root = save_files::Element(SavesController::SAVE_ROOT);
    root.Children.push_back(save_files::Element("Counter", std::to_string(counter)));
    for (int i = 0; i < 1500; ++i)
        root.Children.push_back(save_files::Element(
            "UnitePropertiesSave", "unit " + std::to_string(i) + " of save " + std::to_string(counter)));
    return root;
}

// The Counter of a save that reads back whole; -1 when it does not read.
int CounterOf(const std::string& path) {
    auto document = SavesController::ReadSave(path);
    if (!document || document->Children.empty() || document->Children[0].Name != "Counter") return -1;
    return std::stoi(document->Children[0].Text);
}
}  // namespace

// A game killed at any moment while it saves (here: a child process saving in a loop, killed
// with SIGKILL after a random wait, a thousand times) leaves the save it made before whole, and
// the one it was writing whole or not there at all; the temporary file a killed write leaves is
// never listed as a save.
TEST(SaveCrash, AKillWhileSavingLeavesTheOldSaveWholeAndTheNewOneWholeOrAbsent) {
    ScratchFolder scratch("banneret-crash");
    TestDataFolder data(scratch.PathOf("data"));
    std::string folder = SavesController::GetSavesPath();
    ASSERT_TRUE(SavesController::SaveGame(PREVIOUS, Document(0)));
    const std::string previous = Files::Join(folder, PREVIOUS);
    const std::string saving = Files::Join(folder, SAVING);
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> waitMicroseconds(0, 3000);
    int lastCounter = -1;  // the newest whole Saving file seen
    int killedMidWrite = 0;
    for (int round = 0; round < 1000; ++round) {
        int first = lastCounter + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetMuted(true);
            for (int counter = first;; ++counter) (void)SavesController::SaveGame(SAVING, Document(counter));
        }
        usleep(static_cast<useconds_t>(waitMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        ASSERT_EQ(CounterOf(previous), 0) << "round " << round << ": the earlier save was damaged";
        if (fs::exists(saving)) {
            int counter = CounterOf(saving);
            ASSERT_GE(counter, 0) << "round " << round << ": the save being written was left half-written";
            ASSERT_GE(counter, lastCounter) << "round " << round << ": an older save came back";
            lastCounter = counter;
        } else {
            ASSERT_EQ(lastCounter, -1) << "round " << round << ": a whole save went missing";
        }
        std::vector<SaveFileInfo> lines = SavesController::List();
        ASSERT_EQ(lines.size(), fs::exists(saving) ? 2u : 1u) << "round " << round;
        for (const auto& line : lines) ASSERT_EQ(line.Problem, SaveProblems::None) << line.FileName;
        // What the killed write left behind goes, so that the next round starts clean.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string()[0] == '.') {
                ++killedMidWrite;
                fs::remove(entry.path());
            }
    }
    RecordProperty("KilledMidWrite", killedMidWrite);
    RecordProperty("SavesWritten", lastCounter + 1);
}
