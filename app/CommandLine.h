#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct CommandLine {
    bool Headless = false;
    bool ShowHelp = false;              // --help: print Usage() and stop
    bool ShowVersion = false;           // --version: print Version() and stop
    bool Fullscreen = false;            // --fullscreen (-f) or --windowed (-w), the last one given wins
    bool WindowModeGiven = false;       // one of them was given: it is kept as the player's choice
    bool SizeGiven = false;             // --size was given: it wins over the stored window size
    bool NoSound = false;               // --nosound: no sound device is opened
    bool FrameStats = false;            // --frame-stats: the window shows and the run ends with frame timings
    std::string Scene = "StartScene1";  // the start menu; --scene opens a mission directly
    std::string LoadSave;               // --load SAVE (-l): start from this save file instead of a new game
    std::optional<int> Days;  // --days N (headless): end N human turns at once; with --autoplay: stop after N days
    bool Autoplay = false;    // --autoplay: the human player's turns are played by the computer rule
    std::string ReportPath;   // --report FILE: JSON summary when the run ends
    std::optional<std::uint64_t> Seed;
    std::string DataDir;                   // --data-dir DIR: saves and settings go here
    std::vector<std::string> ContentDirs;  // --content-dir DIR (repeatable): searched before the shipped content
    std::string ScreenshotPath;            // --screenshot FILE: render, write a PNG, exit
    std::optional<int> Frames;             // --frames N with --screenshot
    std::string InputScript;               // --input SCRIPT with --screenshot
    // --battle SQUAD_A SQUAD_B: fight these squad templates in the window, SQUAD_A the player's attacker.
    std::string BattleSquadA;
    std::string BattleSquadB;
    std::string BattleScene;  // --battle-scene PATH: the battle scene template (default: the road)
    // --simulate-battle SQUAD_A SQUAD_B (headless): computer-controlled battles of these squad templates.
    std::string SimulateSquadA;
    std::string SimulateSquadB;
    std::optional<int> Count;  // --count N with --simulate-battle: number of battles (default 100)
    std::optional<int> Jobs;   // --jobs N with --simulate-battle: threads that fight (default: one per core)
    // --check-invariants (headless): check the game at every day change; a broken invariant stops
    // the run with GameInvariants::EXIT_CODE. Debug builds check without it; --autoplay turns it on.
    bool CheckInvariants = false;
    // --generate-map SIZE (with --out FILE): write a generated skirmish map and stop;
    // --skirmish SIZE: generate one and play it at once. SIZE: small, medium or large.
    std::string GenerateMapSize;
    std::string SkirmishSize;
    std::string OutPath;             // --out FILE with --generate-map
    std::optional<int> Players;      // --players N (2..8) with --generate-map or --skirmish
    std::vector<std::string> Races;  // --races Human,Horde,... one per player in turn order
    std::string Neutrals;            // --neutrals weak|normal|strong
    std::optional<int> SeatShift;    // --seat-shift N: player p takes the map's seat (p + N) % players
    // --save-to-xml SAVE OUT: decrypt a save (or export) file into its XML text in OUT.
    std::string SaveToXmlSave;
    std::string SaveToXmlOut;
    // --xml-to-save IN SAVE: encrypt the XML text of a save (or export) into the file SAVE.
    std::string XmlToSaveIn;
    std::string XmlToSaveSave;
    int Width = 1280;
    int Height = 720;

    // Reads argv (without the program name) with getopt_long: "--opt value", "--opt=value", short
    // options ("-s NAME", "-sNAME"). Unknown flags, missing or bad values, stray arguments and
    // flags that do not fit together are refused with a one-line message for the player.
    static Result<CommandLine> Parse(const std::vector<std::string>& arguments);
    // --save-to-xml or --xml-to-save: the run converts one file and starts no game.
    bool InspectsSave() const { return !SaveToXmlSave.empty() || !XmlToSaveIn.empty(); }
    static std::string Usage();
    // What a refused command line prints after its message, on one line.
    static constexpr const char* TRY_HELP = "Try 'banneret --help' for more information.";
    // The game's name and version, one line.
    static std::string Version();
};
