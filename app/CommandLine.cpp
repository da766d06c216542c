#include "CommandLine.h"

#include "Version.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <getopt.h>

namespace {
// Plain decimal digits only: no spaces, signs or trailing text; nullopt outside min..max.
std::optional<long long> WholeNumber(const std::string& text, long long min, long long max) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

// Reads a whole number of `what` from min to max into field; when the value is none, the message
// that says so. Field is an int or an optional int.
template <class Field>
std::optional<std::string> ReadNumber(const char* flag, const std::string& value, const char* what, int min, int max,
                                      Field& field) {
    const auto number = WholeNumber(value, min, max);
    if (!number)
        return std::string(flag) + ": \"" + value + "\" is not a number of " + what + " from " + std::to_string(min) +
               " to " + std::to_string(max);
    field = static_cast<int>(*number);
    return std::nullopt;
}

// The options getopt_long reads, long name, short letter (or a number past the letters) and
// whether a value follows; --battle and --simulate-battle take a second value read after it.
enum Id : int {
    HELP = 'h',
    VERSION = 'v',
    FULLSCREEN = 'f',
    WINDOWED = 'w',
    SCENE = 's',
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
};
constexpr option OPTIONS[] = {
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {"fullscreen", no_argument, nullptr, FULLSCREEN},
    {"windowed", no_argument, nullptr, WINDOWED},
    {"scene", required_argument, nullptr, SCENE},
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
    {nullptr, 0, nullptr, 0},
};
// '+': stop at the first argument that is no option (the game takes none); ':': a missing value
// is told apart from an unknown option.
constexpr const char* SHORT_OPTIONS = "+:hvfws:";

// The option as the player wrote it, for messages: "--scene" or "-s".
std::string Written(int id) {
    std::string name;
    for (const option& o : OPTIONS)
        if (o.name && o.val == id) name = std::string("--") + o.name;
    return name.empty() ? std::string("-") + static_cast<char>(id) : name;
}
}  // namespace

std::string CommandLine::Usage() {
    return "Usage: banneret [options]\n"
           "  -s, --scene NAME      mission scene to open (default Mission1)\n"
           "  -f, --fullscreen      play in a full-screen window\n"
           "  -w, --windowed        play in a window (the default)\n"
           "      --nosound         play without sound\n"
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
           "  -v, --version         show the name and version of the game\n"
           "  -h, --help            show this help\n"
           "A value follows its option as the next argument or after '=' (--scene=Mission2, -sMission2).\n"
           "Exit codes: 0 done, 1 the game could not start or its content is broken, 2 a wrong command\n"
           "line, 3 a broken invariant, 130/143 stopped by SIGINT/SIGTERM (the report kept).\n";
}

std::string CommandLine::Version() { return std::string(GAME_NAME) + " " + GAME_VERSION + "\n"; }

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments) {
    using R = Result<CommandLine>;
    CommandLine options;
    // getopt_long reads a C argument vector and may reorder it; it works on copies.
    std::vector<std::string> copies;
    copies.reserve(arguments.size() + 1);
    copies.emplace_back("banneret");
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());
    optind = 0;  // a fresh scan (glibc), also after an earlier Parse
    opterr = 0;  // the messages are ours
    // A value is missing when it is empty or is the next option (getopt_long takes any argument).
    auto missing = [](const char* value) { return !value || !*value || std::string(value).rfind("--", 0) == 0; };
    // The second value of --battle and --simulate-battle: the next argument, unless it is an option.
    auto second = [&](std::string& into) -> bool {
        if (optind >= argc || missing(argv[static_cast<std::size_t>(optind)])) return false;
        into = argv[static_cast<std::size_t>(optind++)];
        return true;
    };
    for (;;) {
        const int id = getopt_long(argc, argv.data(), SHORT_OPTIONS, OPTIONS, nullptr);
        if (id == -1) break;
        if (id == '?') {
            // A long option is named as written (without its value); a short one by its letter.
            const std::string argument = argv[static_cast<std::size_t>(optind - 1)];
            if (argument.rfind("--", 0) != 0)
                return R::Fail("unknown option \"-" + std::string(1, char(optopt)) + "\"");
            const std::string written = argument.substr(0, argument.find('='));
            if (optopt != 0) return R::Fail(written + " takes no value");
            return R::Fail("unknown option \"" + written + "\"");
        }
        const std::string value = optarg ? optarg : "";
        if (id == ':' || (optarg && missing(optarg))) {
            switch (id == ':' ? optopt : id) {
                case SCENE: return R::Fail(Written(SCENE) + " needs a scene name");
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
                default: return R::Fail(Written(id == ':' ? optopt : id) + " needs a value");
            }
        }
        switch (id) {
            case HELP: options.ShowHelp = true; break;
            case VERSION: options.ShowVersion = true; break;
            case FULLSCREEN: options.Fullscreen = true; break;
            case WINDOWED: options.Fullscreen = false; break;
            case NOSOUND: options.NoSound = true; break;
            case HEADLESS: options.Headless = true; break;
            case SCENE: options.Scene = value; break;
            case DAYS:
                if (auto error = ReadNumber("--days", value, "days", 0, 100000, options.Days)) return R::Fail(*error);
                break;
            case CHECK_INVARIANTS: options.CheckInvariants = true; break;
            case AUTOPLAY: options.Autoplay = true; break;
            case REPORT: options.ReportPath = value; break;
            case SEED: {
                auto seed = WholeNumber(value, 0, INT64_MAX);
                if (!seed) return R::Fail("--seed: \"" + value + "\" is not a whole number of 0 or more");
                options.Seed = static_cast<std::uint64_t>(*seed);
                break;
            }
            case DATA_DIR: options.DataDir = value; break;
            case CONTENT_DIR: options.ContentDirs.push_back(value); break;
            case SCREENSHOT: options.ScreenshotPath = value; break;
            case FRAMES:
                if (auto error = ReadNumber("--frames", value, "frames", 1, 1000000, options.Frames))
                    return R::Fail(*error);
                break;
            case INPUT: options.InputScript = value; break;
            case SIZE: {
                std::size_t x = value.find('x');
                auto width = x == std::string::npos ? std::nullopt : WholeNumber(value.substr(0, x), 320, 8192);
                auto height = x == std::string::npos ? std::nullopt : WholeNumber(value.substr(x + 1), 240, 8192);
                if (!width || !height)
                    return R::Fail("--size: \"" + value + "\" is not WIDTHxHEIGHT (at least 320x240)");
                options.Width = static_cast<int>(*width);
                options.Height = static_cast<int>(*height);
                break;
            }
            case BATTLE:
                options.BattleSquadA = value;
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
            default:
                return R::Fail("unknown option \"" + std::string(argv[static_cast<std::size_t>(optind - 1)]) + "\"");
        }
    }
    if (optind < argc)
        return R::Fail("unexpected argument \"" + std::string(argv[static_cast<std::size_t>(optind)]) +
                       "\" (the game takes options only)");
    // In the window, --days stops a game that plays itself after that many days.
    if (options.Days && !options.Headless && !options.Autoplay)
        return R::Fail("--days works with --headless or --autoplay");
    if (options.CheckInvariants && !options.Headless) return R::Fail("--check-invariants works with --headless");
    if (options.Headless && !options.ScreenshotPath.empty())
        return R::Fail("--screenshot needs the window; leave out --headless");
    if (options.Frames && options.ScreenshotPath.empty()) return R::Fail("--frames works with --screenshot");
    if (!options.InputScript.empty() && options.ScreenshotPath.empty())
        return R::Fail("--input works with --screenshot");
    if (!options.BattleScene.empty() && options.BattleSquadA.empty())
        return R::Fail("--battle-scene works with --battle");
    if (!options.BattleSquadA.empty() && options.Headless)
        return R::Fail("--battle opens the window; leave out --headless");
    if (!options.SimulateSquadA.empty() && !options.Headless) return R::Fail("--simulate-battle works with --headless");
    if (!options.SimulateSquadA.empty() && options.Days)
        return R::Fail("--simulate-battle plays no days; leave out --days");
    if (options.Count && options.SimulateSquadA.empty()) return R::Fail("--count works with --simulate-battle");
    if (options.Jobs && options.SimulateSquadA.empty()) return R::Fail("--jobs works with --simulate-battle");
    return R::Ok(options);
}
