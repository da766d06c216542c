/*
 * Turns the argument list into a CommandLine, or into a message that tells the player what is
 * wrong. Parse works in two passes: a loop reads each flag with its value and checks the value
 * alone, then a row of checks refuses flags that do not fit together. The first problem found ends
 * the parse, and the half-filled options are dropped. Numbers go through WholeNumber, which sets
 * both their form and their range.
 */
#include "CommandLine.h"

#include "Version.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {
// Plain decimal digits only: no spaces, signs or trailing text; nullopt outside min..max.
std::optional<long long> WholeNumber(const std::string& text, long long min, long long max) {
    // The digit test comes first because strtoll by itself would accept leading spaces and a sign.
    // The character is taken as unsigned char since isdigit is undefined for negative values,
    // which bytes outside ASCII can have. Empty text is refused separately, as all_of is true for
    // it.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad. Twenty nines overflow and are refused
    // through errno, even where max is the largest value.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}
}  // namespace

// The defaults quoted in this text are written by hand. Mission1 and 1280x720 repeat the initial
// values of Scene, Width and Height and must change with them; Frames, Count and Jobs stay empty
// when their flags are absent.
std::string CommandLine::Usage() {
    return "Usage: banneret [options]\n"
           "  --scene NAME          mission scene to open (default Mission1)\n"
           "  --seed N              seed of the random source, for a reproducible game\n"
           "  --data-dir DIR        folder for saves and settings (default: your data folder)\n"
           "  --content-dir DIR     extra content folder searched before the shipped one (repeatable)\n"
           "  --size WxH            window size in pixels (default 1280x720)\n"
           "  --headless            run without a window\n"
           "  --days N              with --headless: end N turns of yours at once, then stop;\n"
           "                        with --autoplay: stop after N days\n"
           "  --autoplay            your turns are played by the computer too (headless or in the window)\n"
           "  --check-invariants    with --headless: check the game at every day change; a broken\n"
           "                        invariant stops the run with exit code 3 (--autoplay checks too)\n"
           "  --report FILE         write a JSON summary of the game when the run ends\n"
           "  --screenshot FILE     render in the window, write a PNG picture and exit\n"
           "  --frames N            with --screenshot: frames to render first (default 60)\n"
           "  --input SCRIPT        with --screenshot: replay input events from a script file\n"
           "  --battle A B          fight squad template A (yours) against squad template B in the window\n"
           "  --battle-scene PATH   with --battle: the battle scene template\n"
           "  --simulate-battle A B with --headless: computer-controlled battles of squad templates A and B\n"
           "  --count N             with --simulate-battle: number of battles (default 100); --seed and\n"
           "                        --report FILE give a reproducible JSON summary\n"
           "  --jobs N              with --simulate-battle: threads that fight (default: one per core);\n"
           "                        the report is the same for any N\n"
           "  --version             show the name and version of the game\n"
           "  --help                show this help\n";
}

std::string CommandLine::Version() { return std::string(GAME_NAME) + " " + GAME_VERSION + "\n"; }

// Flags may come in any order. A flag given twice keeps its last value, except --content-dir,
// which adds up. --help and --version only set a switch and do not end the loop, so a wrong flag
// beside them is still refused.
Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments) {
    using R = Result<CommandLine>;
    CommandLine options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // The flag's value: the next argument, unless there is none, it is empty or it is a flag.
        auto value = [&](std::string& into) -> bool {
            // In "--seed --headless" the next argument starts with two dashes, so --seed is
            // reported as lacking its number instead of swallowing the flag. A single dash passes:
            // "--seed -5" takes -5 as the value, and WholeNumber then refuses the sign.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty() || arguments[i + 1].rfind("--", 0) == 0)
                return false;
            // Moving i forward here makes the loop skip the value; otherwise it would be read as a
            // flag in the next round.
            into = arguments[++i];
            return true;
        };
        std::string text;
        if (flag == "--help" || flag == "-h") {
            options.ShowHelp = true;
        } else if (flag == "--version") {
            options.ShowVersion = true;
        } else if (flag == "--headless") {
            options.Headless = true;
        } else if (flag == "--scene") {
            if (!value(options.Scene) || options.Scene.empty()) return R::Fail("--scene needs a scene name");
        } else if (flag == "--days") {
            if (!value(text)) return R::Fail("--days needs a number of days");
            // 0 is a valid number of days. Days is optional, so the checks after the loop ask
            // whether the flag was given, not whether the number is nonzero.
            auto days = WholeNumber(text, 0, 100000);
            if (!days) return R::Fail("--days: \"" + text + "\" is not a number of days from 0 to 100000");
            options.Days = static_cast<int>(*days);
        } else if (flag == "--check-invariants") {
            options.CheckInvariants = true;
        } else if (flag == "--autoplay") {
            options.Autoplay = true;
        } else if (flag == "--report") {
            if (!value(options.ReportPath)) return R::Fail("--report needs a file name");
        } else if (flag == "--seed") {
            if (!value(text)) return R::Fail("--seed needs a number");
            // The upper limit is that of the signed type, so the cast to the unsigned seed loses
            // nothing; 9223372036854775808, one above it, is refused.
            auto seed = WholeNumber(text, 0, INT64_MAX);
            if (!seed) return R::Fail("--seed: \"" + text + "\" is not a whole number of 0 or more");
            options.Seed = static_cast<std::uint64_t>(*seed);
        } else if (flag == "--data-dir") {
            if (!value(options.DataDir)) return R::Fail("--data-dir needs a folder");
        } else if (flag == "--content-dir") {
            if (!value(text)) return R::Fail("--content-dir needs a folder");
            // The order of the command line is kept, and ContentSearch puts these folders ahead of
            // the shipped one in that same order.
            options.ContentDirs.push_back(text);
        } else if (flag == "--screenshot") {
            if (!value(options.ScreenshotPath)) return R::Fail("--screenshot needs a file name");
        } else if (flag == "--frames") {
            if (!value(text)) return R::Fail("--frames needs a number");
            auto frames = WholeNumber(text, 1, 1000000);
            if (!frames) return R::Fail("--frames: \"" + text + "\" is not a number of frames from 1 to 1000000");
            options.Frames = static_cast<int>(*frames);
        } else if (flag == "--input") {
            if (!value(options.InputScript)) return R::Fail("--input needs a script file");
        } else if (flag == "--size") {
            if (!value(text)) return R::Fail("--size needs WIDTHxHEIGHT");
            // "1280x720" splits at index 4 into "1280" and "720". Without an x both halves are
            // nullopt; in "1280x720x2" the second half is "720x2", which fails the digit test. A
            // capital X does not count as the separator.
            std::size_t x = text.find('x');
            auto width = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(0, x), 320, 8192);
            auto height = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(x + 1), 240, 8192);
            if (!width || !height) return R::Fail("--size: \"" + text + "\" is not WIDTHxHEIGHT (at least 320x240)");
            options.Width = static_cast<int>(*width);
            options.Height = static_cast<int>(*height);
        } else if (flag == "--battle") {
            // The two calls run from left to right and each moves i on, so the squads are taken in
            // the order given. With only one name the second call fails, and so does the parse.
            if (!value(options.BattleSquadA) || !value(options.BattleSquadB))
                return R::Fail("--battle needs two squad templates, such as Prefabs/Squads/HumanHeroSquad");
        } else if (flag == "--simulate-battle") {
            if (!value(options.SimulateSquadA) || !value(options.SimulateSquadB))
                return R::Fail("--simulate-battle needs two squad templates, such as Prefabs/Squads/HumanHeroSquad");
        } else if (flag == "--count") {
            if (!value(text)) return R::Fail("--count needs a number of battles");
            // The range lies well within int, so the cast below cannot cut the number short.
            auto count = WholeNumber(text, 1, 10000000);
            if (!count) return R::Fail("--count: \"" + text + "\" is not a number of battles from 1 to 10000000");
            options.Count = static_cast<int>(*count);
        } else if (flag == "--jobs") {
            if (!value(text)) return R::Fail("--jobs needs a number of threads");
            // 0 is refused here although BattleSimulation::Run takes it as one thread per core;
            // leaving the flag out keeps Jobs empty.
            auto jobs = WholeNumber(text, 1, 1024);
            if (!jobs) return R::Fail("--jobs: \"" + text + "\" is not a number of threads from 1 to 1024");
            options.Jobs = static_cast<int>(*jobs);
        } else if (flag == "--battle-scene") {
            if (!value(options.BattleScene)) return R::Fail("--battle-scene needs a battle scene template");
        } else {
            // Stray words end up here too: in "--battle A B C" the C is read as a flag and
            // refused.
            return R::Fail("unknown option \"" + flag + "\"");
        }
    }
    // In the window, --days stops a game that plays itself after that many days.
    if (options.Days && !options.Headless && !options.Autoplay)
        return R::Fail("--days works with --headless or --autoplay");
    // Checks on pairs of flags have to wait until the loop is done, since the partner may come
    // later: "--frames 10 --screenshot a.png" is as good as the reverse order.
    if (options.CheckInvariants && !options.Headless) return R::Fail("--check-invariants works with --headless");
    if (options.Headless && !options.ScreenshotPath.empty())
        return R::Fail("--screenshot needs the window; leave out --headless");
    if (options.Frames && options.ScreenshotPath.empty()) return R::Fail("--frames works with --screenshot");
    if (!options.InputScript.empty() && options.ScreenshotPath.empty())
        return R::Fail("--input works with --screenshot");
    // An empty BattleSquadA reliably means that --battle was not given, because the value reader
    // refuses empty arguments.
    if (!options.BattleScene.empty() && options.BattleSquadA.empty())
        return R::Fail("--battle-scene works with --battle");
    if (!options.BattleSquadA.empty() && options.Headless)
        return R::Fail("--battle opens the window; leave out --headless");
    // Together with the check before it, this also keeps --battle and --simulate-battle apart: one
    // refuses --headless and the other demands it.
    if (!options.SimulateSquadA.empty() && !options.Headless) return R::Fail("--simulate-battle works with --headless");
    if (!options.SimulateSquadA.empty() && options.Days)
        return R::Fail("--simulate-battle plays no days; leave out --days");
    // As with Days, this tests whether the flag was given.
    if (options.Count && options.SimulateSquadA.empty()) return R::Fail("--count works with --simulate-battle");
    if (options.Jobs && options.SimulateSquadA.empty()) return R::Fail("--jobs works with --simulate-battle");
    return R::Ok(options);
}
