#include "CommandLine.h"
#include "GameComponents.h"
#include "GameSession.h"
#include "HeadlessRunner.h"
#include "SaveInspector.h"
#include "SkirmishLauncher.h"

#ifdef BANNERET_HAS_WINDOW
#include "window/WindowRunner.h"
#endif

#include "platform/Files.h"
#include "platform/Log.h"

#include <unistd.h>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {
constexpr int LOG_RUNS_KEPT = 4;  // the logs of the runs before this one

// The log of the last runs: every diagnostic line also goes to a file, in the state folder
// ($XDG_STATE_HOME/banneret) or beside the saves of --data-dir.
void KeepLog(const CommandLine& options) {
    std::string folder = options.DataDir;
    if (folder.empty()) {
        folder = Files::StateFolder();
    } else if (!Files::CreateFolder(folder)) {
        return;  // the start of the game reports the folder
    }
    if (folder.empty()) return;  // said by StateFolder
    auto kept = Log::KeepInFile(folder, LOG_RUNS_KEPT);
    if (!kept) Log::Warning(kept.Error());
}

int Play(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = CommandLine::Parse(arguments);
    if (!parsed) {
        std::cerr << "banneret: " << parsed.Error() << "\n" << CommandLine::TRY_HELP << "\n";
        return 2;
    }
    CommandLine options = *parsed;
    if (options.ShowHelp) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (options.ShowVersion) {
        std::cout << CommandLine::Version();
        return 0;
    }
    if (options.InspectsSave()) {
        std::string message;
        int code = options.XmlToSaveIn.empty()
                       ? SaveInspector::SaveToXml(options.SaveToXmlSave, options.SaveToXmlOut, message)
                       : SaveInspector::XmlToSave(options.XmlToSaveIn, options.XmlToSaveSave, message);
        if (code != 0) std::cerr << "banneret: " << message << "\n";
        return code;
    }
    KeepLog(options);
    RegisterGameComponents();
    // The folders first: a generated map's start scores (win chances) already read the settings,
    // those of --data-dir when it is given.
    if (auto folders = GameSession::UseFolders(options); !folders) {
        std::cerr << "banneret: " << folders.Error() << "\n";
        return 2;
    }
    if (!options.GenerateMapSize.empty()) return SkirmishLauncher::GenerateMap(options);
    // A skirmish plays a map generated into a content folder of its own, gone when the run ends.
    std::filesystem::path skirmishFolder;
    if (!options.SkirmishSize.empty()) {
        std::error_code error;
        skirmishFolder = std::filesystem::temp_directory_path(error) /
                         ("banneret-skirmish-" + std::to_string(static_cast<long long>(::getpid())));
        auto prepared = SkirmishLauncher::Prepare(options, skirmishFolder.string());
        if (!prepared) {
            std::cerr << "banneret: " << prepared.Error() << "\n";
            std::filesystem::remove_all(skirmishFolder, error);
            return 1;
        }
    }
    int code = 2;
    if (options.Headless) {
        code = HeadlessRunner::Run(options);
    } else {
#ifdef BANNERET_HAS_WINDOW
        code = RunInWindow(options);
#else
        std::cerr << "banneret: this build has no window; run it with --headless\n";
#endif
    }
    if (!skirmishFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(skirmishFolder, error);
    }
    return code;
}
}  // namespace

// What escapes the game (memory that cannot be had, a thread that cannot start) ends the run with
// a message and code 1, never an abort.
int main(int argc, char** argv) {
    try {
        return Play(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "banneret: out of memory; the run stops\n";
    } catch (const std::system_error& error) {
        std::cerr << "banneret: the system refused: " << error.what() << "; the run stops\n";
    } catch (const std::exception& error) {
        std::cerr << "banneret: " << error.what() << "; the run stops\n";
    }
    return 1;
}
