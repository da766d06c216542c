/*
 * Turns the program's arguments into a filled set of options, or into one message for the player
 * that says what is wrong. Parsing runs in two stages: a getopt_long loop checks and stores each
 * option by itself, then a row of checks refuses combinations that do not fit together, when the
 * order of the options no longer matters. The first problem found ends the parse. A new option
 * needs an id, a row in the option table, a case in the storing switch and a line in the help
 * text, and mostly also a message for a missing value. The scan uses getopt's global variables, so
 * two parses must not run at the same time.
 */
#include "CommandLine.h"

#include "Version.h"

#include "skirmish/MapGenerationSettings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <getopt.h>

namespace {
// Plain decimal digits only: no spaces, signs or trailing text; nullopt outside min..max.
std::optional<long long> WholeNumber(const std::string& text, long long min, long long max) {
    // strtoll alone would accept leading spaces and a sign, so " 5", "+5" and "-5" are turned away
    // here. The unsigned char parameter matters, as isdigit is undefined for negative char values.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // error would otherwise spoil a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // A number too long for long long sets errno and is refused, not cut down to the largest
    // value. Leading zeros are fine: "007" gives 7.
    if (errno != 0 || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

// Reads a whole number of `what` from min to max into field; when the value is none, the message
// that says so. Field is an int or an optional int.
template <class Field>
std::optional<std::string> ReadNumber(const char* flag, const std::string& value, const char* what, int min, int max,
                                      Field& field) {
    // The result is the error, not the success: nullopt means the field was set. "--days 5x"
    // yields the message with the range 0 to 100000 and leaves the field as it was.
    const auto number = WholeNumber(value, min, max);
    if (!number)
        return std::string(flag) + ": \"" + value + "\" is not a number of " + what + " from " + std::to_string(min) +
               " to " + std::to_string(max);
    // The cast loses nothing, because min and max are ints and the number lies between them.
    field = static_cast<int>(*number);
    return std::nullopt;
}

// The options getopt_long reads, long name, short letter (or a number past the letters) and
// whether a value follows; --battle and --simulate-battle take a second value read after it.
enum Id : int {
    // Options with a short form use its letter as their id, so -s and --scene arrive at the same
    // case.
    HELP = 'h',
    VERSION = 'v',
    FULLSCREEN = 'f',
    WINDOWED = 'w',
    SCENE = 's',
    LOAD = 'l',
    // Starts above every value an unsigned char can hold, so no long-only option can be mistaken
    // for a letter. The ones below count on from here, and their order has no meaning.
    HEADLESS = 256,
    DAYS,
    CHECK_INVARIANTS,
    AUTOPLAY,
    REPORT,
    SEED,
    DATA_DIR,
    CONTENT_DIR,
    SCREENSHOT,
    FRAMES,
    INPUT,
    SIZE,
    BATTLE,
    SIMULATE_BATTLE,
    COUNT,
    JOBS,
    BATTLE_SCENE,
    NOSOUND,
    GENERATE_MAP,
    SKIRMISH,
    OUT,
    PLAYERS,
    RACES,
    NEUTRALS,
    SEAT_SHIFT,
    SAVE_TO_XML,
    XML_TO_SAVE,
    FRAME_STATS,
};
// getopt_long also accepts a shortened long name as long as it fits one option only, such as
// --head for --headless, so a new name can make a short form ambiguous. An exact name wins, which
// keeps --battle apart from --battle-scene. The row of nulls at the end stops the scan.
constexpr option OPTIONS[] = {
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {"fullscreen", no_argument, nullptr, FULLSCREEN},
    {"windowed", no_argument, nullptr, WINDOWED},
    {"scene", required_argument, nullptr, SCENE},
    {"load", required_argument, nullptr, LOAD},
    {"headless", no_argument, nullptr, HEADLESS},
    {"days", required_argument, nullptr, DAYS},
    {"check-invariants", no_argument, nullptr, CHECK_INVARIANTS},
    {"autoplay", no_argument, nullptr, AUTOPLAY},
    {"report", required_argument, nullptr, REPORT},
    {"seed", required_argument, nullptr, SEED},
    {"data-dir", required_argument, nullptr, DATA_DIR},
    {"content-dir", required_argument, nullptr, CONTENT_DIR},
    {"screenshot", required_argument, nullptr, SCREENSHOT},
    {"frames", required_argument, nullptr, FRAMES},
    {"input", required_argument, nullptr, INPUT},
    {"size", required_argument, nullptr, SIZE},
    {"battle", required_argument, nullptr, BATTLE},
    {"simulate-battle", required_argument, nullptr, SIMULATE_BATTLE},
    {"count", required_argument, nullptr, COUNT},
    {"jobs", required_argument, nullptr, JOBS},
    {"battle-scene", required_argument, nullptr, BATTLE_SCENE},
    {"nosound", no_argument, nullptr, NOSOUND},
    {"generate-map", required_argument, nullptr, GENERATE_MAP},
    {"skirmish", required_argument, nullptr, SKIRMISH},
    {"out", required_argument, nullptr, OUT},
    {"players", required_argument, nullptr, PLAYERS},
    {"races", required_argument, nullptr, RACES},
    {"neutrals", required_argument, nullptr, NEUTRALS},
    {"seat-shift", required_argument, nullptr, SEAT_SHIFT},
    {"save-to-xml", required_argument, nullptr, SAVE_TO_XML},
    {"xml-to-save", required_argument, nullptr, XML_TO_SAVE},
    {"frame-stats", no_argument, nullptr, FRAME_STATS},
    {nullptr, 0, nullptr, 0},
};
// '+': stop at the first argument that is no option (the game takes none); ':': a missing value
// is told apart from an unknown option.
constexpr const char* SHORT_OPTIONS = "+:hvfws:l:";

// The option as the player wrote it, for messages: "--scene" or "-s".
std::string Written(int id) {
    // The long name is used whenever the table has one, so SCENE gives "--scene" also when the
    // player typed -s. The letter form is left for an id without a row. The name check skips the
    // closing row of nulls.
    std::string name;
    for (const option& o : OPTIONS)
        if (o.name && o.val == id) name = std::string("--") + o.name;
    return name.empty() ? std::string("-") + static_cast<char>(id) : name;
}
}  // namespace

// The defaults and ranges in this text are written by hand and not taken from the checks in Parse,
// so a change to a limit there has to be repeated here.
std::string CommandLine::Usage() {
    return "Usage: banneret [options]\n"
           "  -s, --scene NAME      scene to open: a mission, played on its own (default: the start menu;\n"
           "                        Mission1 with --headless)\n"
           "  -l, --load SAVE       start from a save file (its mission, day and everything as saved)\n"
           "  -f, --fullscreen      play in a full-screen window\n"
           "  -w, --windowed        play in a window (the default)\n"
           "      --nosound         play without sound\n"
           "      --frame-stats     show the frame time, the game's own work and the draw's share in the\n"
           "                        window, and print their median and 95th percentile when the run ends\n"
           "      --seed N          seed of the random source, for a reproducible game\n"
           "      --data-dir DIR    folder for saves, settings and the log (default: your data folders)\n"
           "      --content-dir DIR extra content folder searched before the shipped one (repeatable)\n"
           "      --size WxH        window size in pixels (default 1280x720)\n"
           "      --headless        run without a window\n"
           "      --days N          with --headless: end N turns of yours at once, then stop;\n"
           "                        with --autoplay: stop after N days\n"
           "      --autoplay        your turns are played by the computer too (headless or in the window)\n"
           "      --check-invariants  with --headless: check the game at every day change; a broken\n"
           "                        invariant stops the run with exit code 3 (--autoplay checks too)\n"
           "      --report FILE     write a JSON summary of the game when the run ends\n"
           "      --screenshot FILE render in the window, write a PNG picture and exit\n"
           "      --frames N        with --screenshot: frames to render first (default 60)\n"
           "      --input SCRIPT    with --screenshot: replay input events from a script file\n"
           "      --battle A B      fight squad template A (yours) against squad template B in the window\n"
           "      --battle-scene PATH  with --battle: the battle scene template\n"
           "      --simulate-battle A B  with --headless: computer-controlled battles of squad templates\n"
           "                        A and B\n"
           "      --count N         with --simulate-battle: number of battles (default 100); --seed and\n"
           "                        --report FILE give a reproducible JSON summary\n"
           "      --jobs N          with --simulate-battle: threads that fight (default: one per core);\n"
           "                        the report is the same for any N\n"
           "      --generate-map SIZE  write a generated skirmish map (small, medium or large) to --out\n"
           "                        FILE and stop; --seed S gives the same map again\n"
           "      --skirmish SIZE   generate a skirmish map and play it (in the window, or --headless\n"
           "                        with --autoplay); won by taking every enemy capital or beating\n"
           "                        every enemy hero\n"
           "      --out FILE        with --generate-map: the scene file to write\n"
           "      --players N       with --generate-map or --skirmish: 2 to 8 players (default 2)\n"
           "      --races LIST      races of the players in turn, such as Human,Horde,Unholy\n"
           "      --neutrals LEVEL  strength of the neutral squads: weak, normal (default) or strong\n"
           "      --seat-shift N    the first player (yours) takes the map's seat N, the others follow\n"
           "      --save-to-xml SAVE OUT  write the XML text of the save (or export) file SAVE to OUT\n"
           "      --xml-to-save IN SAVE   write the XML text IN (a saved game or an exported hero) as the\n"
           "                        encrypted save file SAVE\n"
           "  -v, --version         show the name and version of the game\n"
           "  -h, --help            show this help\n"
           "A value follows its option as the next argument or after '=' (--scene=Mission2, -sMission2).\n"
           "Exit codes: 0 done, 1 the game could not start or its content is broken, 2 a wrong command\n"
           "line or a file that is no save, 3 a broken invariant, 130/143 stopped by SIGINT/SIGTERM (the report\n"
           "kept).\n";
}

// Ends with a newline, as the help text does, so it can be printed as it is.
std::string CommandLine::Version() { return std::string(GAME_NAME) + " " + GAME_VERSION + "\n"; }

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments) {
    using R = Result<CommandLine>;
    // Only this local object is filled, so a failed parse hands out no half-read options.
    CommandLine options;
    // getopt_long reads a C argument vector and may reorder it; it works on copies.
    std::vector<std::string> copies;
    // argv[0] is the program name, which getopt_long skips, so a name is put before the arguments;
    // hence the one extra place.
    copies.reserve(arguments.size() + 1);
    copies.emplace_back("banneret");
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    // These pointers lead into the strings in copies, so copies must not grow or change from here
    // on.
    for (auto& argument : copies) argv.push_back(argument.data());
    // A C argument vector ends with a null pointer that argc does not count.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());
    optind = 0;  // a fresh scan (glibc), also after an earlier Parse
    opterr = 0;  // the messages are ours
    bool sceneGiven = false;
    // A value is missing when it is empty or is the next option (getopt_long takes any argument).
    auto missing = [](const char* value) { return !value || !*value || std::string(value).rfind("--", 0) == 0; };
    // The second value of --battle and --simulate-battle: the next argument, unless it is an option.
    auto second = [&](std::string& into) -> bool {
        // With the scan stopping at the first non-option, argv[optind] really is the argument
        // after the first value. In "--battle A B --seed 5" it is B; moving optind past it lets
        // the scan go on at --seed. A B left unread would end the scan as a stray argument.
        if (optind >= argc || missing(argv[static_cast<std::size_t>(optind)])) return false;
        into = argv[static_cast<std::size_t>(optind++)];
        return true;
    };
    for (;;) {
        const int id = getopt_long(argc, argv.data(), SHORT_OPTIONS, OPTIONS, nullptr);
        // Comes at the end of the arguments, at the first one that is no option, or after a bare
        // "--". Whatever is left from optind on is dealt with after the loop.
        if (id == -1) break;
        if (id == '?') {
            // A long option is named as written (without its value); a short one by its letter.
            const std::string argument = argv[static_cast<std::size_t>(optind - 1)];
            // optopt holds the letter of an unknown short option, which names it exactly even when
            // several letters share one argument.
            if (argument.rfind("--", 0) != 0)
                return R::Fail("unknown option \"-" + std::string(1, char(optopt)) + "\"");
            const std::string written = argument.substr(0, argument.find('='));
            // getopt_long leaves optopt at 0 for a long name it does not know, and sets it to the
            // option's id when a plain switch was given a value. So "--headless=1" reports that
            // --headless takes no value, while "--nonsense=1" is an unknown option.
            if (optopt != 0) return R::Fail(written + " takes no value");
            return R::Fail("unknown option \"" + written + "\"");
        }
        // optarg is null for options without a value, and a std::string must not be made from
        // null.
        const std::string value = optarg ? optarg : "";
        // A value can be missing in two ways. "--days" as the last argument returns ':' with the
        // option's id in optopt; "--days --headless" returns DAYS with "--headless" as its value.
        // The switch picks the id from the right place, so both give the same message. A single
        // dash passes: "--days -5" is refused later as a bad number.
        if (id == ':' || (optarg && missing(optarg))) {
            switch (id == ':' ? optopt : id) {
                case SCENE: return R::Fail(Written(SCENE) + " needs a scene name");
                case LOAD: return R::Fail(Written(LOAD) + " needs a save file");
                case DAYS: return R::Fail("--days needs a number of days");
                case REPORT: return R::Fail("--report needs a file name");
                case SEED: return R::Fail("--seed needs a number");
                case DATA_DIR: return R::Fail("--data-dir needs a folder");
                case CONTENT_DIR: return R::Fail("--content-dir needs a folder");
                case SCREENSHOT: return R::Fail("--screenshot needs a file name");
                case FRAMES: return R::Fail("--frames needs a number");
                case INPUT: return R::Fail("--input needs a script file");
                case SIZE: return R::Fail("--size needs WIDTHxHEIGHT");
                case BATTLE:
                case SIMULATE_BATTLE:
                    return R::Fail(Written(id == ':' ? optopt : id) +
                                   " needs two squad templates, such as Prefabs/Squads/HumanHeroSquad");
                case COUNT: return R::Fail("--count needs a number of battles");
                case JOBS: return R::Fail("--jobs needs a number of threads");
                case BATTLE_SCENE: return R::Fail("--battle-scene needs a battle scene template");
                case GENERATE_MAP:
                case SKIRMISH:
                    return R::Fail(Written(id == ':' ? optopt : id) + " needs a map size: small, medium or large");
                case OUT: return R::Fail("--out needs a file name");
                case PLAYERS: return R::Fail("--players needs a number of players");
                case RACES: return R::Fail("--races needs a list of races, such as Human,Horde");
                case NEUTRALS: return R::Fail("--neutrals needs weak, normal or strong");
                case SAVE_TO_XML: return R::Fail("--save-to-xml needs a save file and an XML file to write");
                case XML_TO_SAVE: return R::Fail("--xml-to-save needs an XML file and a save file to write");
                // Options without wording of their own end here, such as --seat-shift.
                default: return R::Fail(Written(id == ':' ? optopt : id) + " needs a value");
            }
        }
        switch (id) {
            // Only noted, like the version switch: parsing goes on, so "--help --nonsense" still
            // fails with the unknown option.
            case HELP: options.ShowHelp = true; break;
            case VERSION: options.ShowVersion = true; break;
            case FULLSCREEN:
                options.Fullscreen = true;
                // Records that the player chose a mode at all, since Fullscreen being false does
                // not tell --windowed from neither option. When both are given, the later one
                // counts.
                options.WindowModeGiven = true;
                break;
            case WINDOWED:
                options.Fullscreen = false;
                options.WindowModeGiven = true;
                break;
            case NOSOUND: options.NoSound = true; break;
            case FRAME_STATS: options.FrameStats = true; break;
            case HEADLESS: options.Headless = true; break;
            case SCENE:
                options.Scene = value;
                // Scene also gets a default for headless runs, so the checks below ask this flag
                // whether the player named one.
                sceneGiven = true;
                break;
            case LOAD: options.LoadSave = value; break;
            case DAYS:
                if (auto error = ReadNumber("--days", value, "days", 0, 100000, options.Days)) return R::Fail(*error);
                break;
            case CHECK_INVARIANTS: options.CheckInvariants = true; break;
            case AUTOPLAY: options.Autoplay = true; break;
            case REPORT: options.ReportPath = value; break;
            case SEED: {
                // WholeNumber works in long long, so the largest seed is INT64_MAX and not the
                // full unsigned range.
                auto seed = WholeNumber(value, 0, INT64_MAX);
                if (!seed) return R::Fail("--seed: \"" + value + "\" is not a whole number of 0 or more");
                options.Seed = static_cast<std::uint64_t>(*seed);
                break;
            }
            case DATA_DIR: options.DataDir = value; break;
            // Added to a list, so repeated folders keep the order given; for the other options
            // that hold one value, a later use replaces the earlier one.
            case CONTENT_DIR: options.ContentDirs.push_back(value); break;
            case SCREENSHOT: options.ScreenshotPath = value; break;
            case FRAMES:
                if (auto error = ReadNumber("--frames", value, "frames", 1, 1000000, options.Frames))
                    return R::Fail(*error);
                break;
            case INPUT: options.InputScript = value; break;
            case SIZE: {
                // Splits at the first 'x': "1280x720" gives 1280 and 720. In "1280x720x2" the
                // height text is "720x2", which is no number, and an empty side fails as well.
                // Each side may be at most 8192, and without an 'x' both stay unset.
                std::size_t x = value.find('x');
                auto width = x == std::string::npos ? std::nullopt : WholeNumber(value.substr(0, x), 320, 8192);
                auto height = x == std::string::npos ? std::nullopt : WholeNumber(value.substr(x + 1), 240, 8192);
                if (!width || !height)
                    return R::Fail("--size: \"" + value + "\" is not WIDTHxHEIGHT (at least 320x240)");
                options.Width = static_cast<int>(*width);
                options.Height = static_cast<int>(*height);
                options.SizeGiven = true;
                break;
            }
            case BATTLE:
                options.BattleSquadA = value;
                // The option's own value is the first squad and the next argument the second. The
                // earlier check for missing values covers only the first, so the second needs its
                // own message.
                if (!second(options.BattleSquadB))
                    return R::Fail("--battle needs two squad templates, such as Prefabs/Squads/HumanHeroSquad");
                break;
            case SIMULATE_BATTLE:
                options.SimulateSquadA = value;
                if (!second(options.SimulateSquadB))
                    return R::Fail(
                        "--simulate-battle needs two squad templates, such as Prefabs/Squads/HumanHeroSquad");
                break;
            case COUNT:
                if (auto error = ReadNumber("--count", value, "battles", 1, 10000000, options.Count))
                    return R::Fail(*error);
                break;
            case JOBS:
                if (auto error = ReadNumber("--jobs", value, "threads", 1, 1024, options.Jobs)) return R::Fail(*error);
                break;
            case BATTLE_SCENE: options.BattleScene = value; break;
            case GENERATE_MAP:
            case SKIRMISH: {
                // The size is parsed here only to refuse a bad one at once; the text itself is
                // stored, and whoever uses it has to parse it again.
                auto size = MapGenerationSettings::ParseSize(value);
                if (!size) return R::Fail(Written(id) + ": " + size.Error());
                (id == GENERATE_MAP ? options.GenerateMapSize : options.SkirmishSize) = value;
                break;
            }
            case OUT: options.OutPath = value; break;
            case PLAYERS:
                // The limits come from the map settings, so the accepted range and the one in the
                // message follow them.
                if (auto error = ReadNumber("--players", value, "players", MapGenerationSettings::MIN_PLAYERS,
                                            MapGenerationSettings::MAX_PLAYERS, options.Players))
                    return R::Fail(*error);
                break;
            case RACES: {
                auto races = MapGenerationSettings::ParseRaces(value);
                if (!races) return R::Fail("--races: " + races.Error());
                // Unlike the size and the strength, the races are kept in parsed form.
                options.Races = *races;
                break;
            }
            case NEUTRALS: {
                auto strength = MapGenerationSettings::ParseStrength(value);
                if (!strength) return R::Fail("--neutrals: " + strength.Error());
                options.Neutrals = value;
                break;
            }
            case SEAT_SHIFT:
                // The number of players may come later on the command line, so this allows every
                // seat of the largest map; the tighter limit follows after the loop.
                if (auto error = ReadNumber("--seat-shift", value, "seats", 0, MapGenerationSettings::MAX_PLAYERS - 1,
                                            options.SeatShift))
                    return R::Fail(*error);
                break;
            case SAVE_TO_XML:
                options.SaveToXmlSave = value;
                if (!second(options.SaveToXmlOut))
                    return R::Fail("--save-to-xml needs a save file and an XML file to write");
                break;
            case XML_TO_SAVE:
                options.XmlToSaveIn = value;
                if (!second(options.XmlToSaveSave))
                    return R::Fail("--xml-to-save needs an XML file and a save file to write");
                break;
            default:
                return R::Fail("unknown option \"" + std::string(argv[static_cast<std::size_t>(optind - 1)]) + "\"");
        }
    }
    // A headless run plays a mission: the start menu has no game to play.
    if (options.Headless && !sceneGiven) options.Scene = "Mission1";
    // A word that is no option stops the scan, so options after it were not read: in "Mission2
    // --headless" the message is about Mission2. This check comes before the ones on combinations,
    // which would otherwise judge a half-read line.
    if (optind < argc)
        return R::Fail("unexpected argument \"" + std::string(argv[static_cast<std::size_t>(optind)]) +
                       "\" (the game takes options only)");
    // In the window, --days stops a game that plays itself after that many days.
    if (options.Days && !options.Headless && !options.Autoplay)
        return R::Fail("--days works with --headless or --autoplay");
    if (options.CheckInvariants && !options.Headless) return R::Fail("--check-invariants works with --headless");
    if (options.Headless && !options.ScreenshotPath.empty())
        return R::Fail("--screenshot needs the window; leave out --headless");
    if (options.Headless && options.FrameStats) return R::Fail("--frame-stats needs the window; leave out --headless");
    // Frames and the input script only shape a screenshot run, so without a picture to write they
    // are refused rather than ignored.
    if (options.Frames && options.ScreenshotPath.empty()) return R::Fail("--frames works with --screenshot");
    if (!options.InputScript.empty() && options.ScreenshotPath.empty())
        return R::Fail("--input works with --screenshot");
    // Refused even if --battle was merely forgotten, so that the scene is not dropped without a
    // word.
    if (!options.BattleScene.empty() && options.BattleSquadA.empty())
        return R::Fail("--battle-scene works with --battle");
    if (!options.BattleSquadA.empty() && options.Headless)
        return R::Fail("--battle opens the window; leave out --headless");
    if (!options.SimulateSquadA.empty() && !options.Headless) return R::Fail("--simulate-battle works with --headless");
    if (!options.SimulateSquadA.empty() && options.Days)
        return R::Fail("--simulate-battle plays no days; leave out --days");
    if (options.Count && options.SimulateSquadA.empty()) return R::Fail("--count works with --simulate-battle");
    if (options.Jobs && options.SimulateSquadA.empty()) return R::Fail("--jobs works with --simulate-battle");
    // Asks sceneGiven and not Scene: "--headless --load FILE" has Scene filled with the default
    // Mission1 and must still pass. So a filled Scene together with LoadSave does not mean that
    // the player asked for that mission.
    if (!options.LoadSave.empty() && sceneGiven) return R::Fail("--load and --scene: a save names its own mission");
    if (!options.LoadSave.empty() && !options.BattleSquadA.empty())
        return R::Fail("--load and --battle: one at a time");
    // True for both ways of making a map, written to a file or played; the shared map options and
    // the conflicts below hang on it.
    const bool generates = !options.GenerateMapSize.empty() || !options.SkirmishSize.empty();
    if (!options.GenerateMapSize.empty() && !options.SkirmishSize.empty())
        return R::Fail("--generate-map and --skirmish do not go together: write a map or play one");
    if (!options.GenerateMapSize.empty() && options.OutPath.empty())
        return R::Fail("--generate-map needs --out FILE, the scene file to write");
    if (!options.OutPath.empty() && options.GenerateMapSize.empty()) return R::Fail("--out works with --generate-map");
    // SeatShift is tested for being given, not for its number, so "--seat-shift 0" without a map
    // is refused too.
    if (!generates && (options.Players || !options.Races.empty() || !options.Neutrals.empty() || options.SeatShift))
        return R::Fail("--players, --races, --neutrals and --seat-shift work with --generate-map or --skirmish");
    if (generates && sceneGiven) return R::Fail("--scene does not go with a generated map; leave it out");
    if (generates && (!options.BattleSquadA.empty() || !options.SimulateSquadA.empty()))
        return R::Fail("a generated map plays no lone battles; leave out --battle and --simulate-battle");
    // Without --players the smallest map is assumed, 2 players by the help text, so "--races
    // Human,Horde,Unholy" alone fails with 3 races for 2 players. Fewer races than players are
    // accepted.
    const int players = options.Players.value_or(MapGenerationSettings::MIN_PLAYERS);
    if (static_cast<int>(options.Races.size()) > players)
        return R::Fail("--races names " + std::to_string(options.Races.size()) + " races for " +
                       std::to_string(players) + " players");
    // Seats count from 0, so with --players 4 the last one is 3: "--seat-shift 4" passes the range
    // check in the loop and is refused here.
    if (options.SeatShift && *options.SeatShift >= players)
        return R::Fail("--seat-shift: " + std::to_string(*options.SeatShift) + " is no seat of a map for " +
                       std::to_string(players) + " players (0 to " + std::to_string(players - 1) + ")");
    // Writing a map plays no turns, so the options that control play would have no effect.
    if (!options.GenerateMapSize.empty() && (options.Headless || options.Autoplay || options.Days))
        return R::Fail("--generate-map only writes the map; play it with --skirmish, or --scene after copying it");
    if (generates && !options.LoadSave.empty()) return R::Fail("--load does not go with a generated map; leave it out");
    if (options.InspectsSave()) {
        // Checked first, because the next message names one of the two options by looking at which
        // text is empty.
        if (!options.SaveToXmlSave.empty() && !options.XmlToSaveIn.empty())
            return R::Fail("--save-to-xml and --xml-to-save: one at a time");
        if (options.Headless || !options.ScreenshotPath.empty() || !options.BattleSquadA.empty() ||
            !options.SimulateSquadA.empty() || options.Autoplay || options.Days)
            return R::Fail(std::string(options.SaveToXmlSave.empty() ? "--xml-to-save" : "--save-to-xml") +
                           " starts no game; leave out the options that play one");
    }
    // By now each value has passed its own check and the combinations above are ruled out. File,
    // scene and template names were only checked for being present, so opening them can still
    // fail.
    return R::Ok(options);
}
