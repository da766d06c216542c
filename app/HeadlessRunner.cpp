#include "HeadlessRunner.h"

#include "AutoplayDriver.h"
#include "BattleSimulation.h"
#include "ContentErrors.h"
#include "GameReport.h"
#include "GameSession.h"
#include "OutputFolder.h"

#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/Ref.h"
#include "platform/StopRequest.h"
#include "skirmish/SkirmishAction.h"
#include "turns/GameInvariants.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <iostream>

namespace {
#ifdef NDEBUG
constexpr bool DEBUG_BUILD = false;
#else
constexpr bool DEBUG_BUILD = true;
#endif
constexpr double STEP = 1.0 / 30.0;            // simulated seconds per frame
constexpr int START_FRAMES = 10;               // frames for every component to start
constexpr double LONGEST_DAY = 6 * 60 * 60.0;  // simulated seconds before a day counts as stuck
// Simulated seconds one player's turn may take: heroes walk their allowance in seconds and a map
// battle takes a few minutes, so a turn still going after this never ends by itself.
constexpr double LONGEST_TURN = 30 * 60.0;

// One frame of the simulated clock. While no hero walks, time jumps ahead to the next delayed
// step, so waits of computer players cost no frames.
void RunFrame(World& world) {
    bool moving = false;
    for (NavAgent* agent : world.FindAll<NavAgent>()) moving |= agent->Speed > 0.0f;
    world.Frame(moving ? STEP : std::max(STEP, world.TimeToNextStep(60.0)));
}

// A skirmish that some player has won plays no more days.
bool SkirmishDecided(World& world) {
    MainController* game = MainController::CurrentMainController.Get();
    return game && world.FindFirst<SkirmishAction>(true) && SkirmishAction::Winner(*game).has_value();
}
}  // namespace

bool HeadlessRunner::PlayOneDay(World& world, bool autoplay, std::string& error) {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) {
        error = "the scene has no mission game (no MainController)";
        return false;
    }
    PlayerController* human = game->UserPlayerController.Get();
    if (!human) {
        error = "the scene has no human player";
        return false;
    }
    int day = game->Day;
    // While the game plays itself, the human player's turn ends by itself too.
    if (!autoplay) game->NextPlayersExecute();
    double start = world.Time();
    // The watchdog of each turn: a turn that does not end fails the day, whoever plays it.
    const PlayerController* acting = game->TargetPlayerController.Get();
    double turnStart = start;
    while (!(game->Day > day && game->TargetPlayerController.Get() == human)) {
        if (world.Time() - start > LONGEST_DAY) {
            error = "day " + std::to_string(day) + " never came back to the human player";
            return false;
        }
        if (game->TargetPlayerController.Get() != acting) {
            acting = game->TargetPlayerController.Get();
            turnStart = world.Time();
        } else if (acting && world.Time() - turnStart > LONGEST_TURN) {
            const std::string& name = acting->Name.empty() ? acting->Object().Name : acting->Name;
            error = "day " + std::to_string(game->Day) + ": the turn of player \"" + name + "\" did not end within " +
                    std::to_string(static_cast<int>(LONGEST_TURN / 60)) + " minutes";
            return false;
        }
        RunFrame(world);
        if (autoplay) AutoplayDriver::Frame(world);
        game = MainController::CurrentMainController.Get();
        if (!game) {
            error = "the mission game ended";
            return false;
        }
    }
    return true;
}

int HeadlessRunner::Interrupted(World& world, const std::string& reportPath, ContentErrors& errors) {
    MainController* game = MainController::CurrentMainController.Get();
    std::cerr << "banneret: stopped by " << StopRequest::SignalName() << " on day " << (game ? game->Day : 0)
              << (reportPath.empty() ? "" : "; the report says \"interrupted\": true") << "\n";
    GameReport::WriteAsked(world, reportPath);
    return errors.Finish(std::cerr, StopRequest::ExitCode());
}

bool HeadlessRunner::ChecksInvariants(const CommandLine& options) {
    return options.CheckInvariants || options.Autoplay || DEBUG_BUILD;
}

bool HeadlessRunner::CheckAtEnd(World& world) {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return true;
    std::vector<GameInvariants::Broken> broken = GameInvariants::Check(*game);
    if (broken.empty()) return true;
    GameInvariants::StopTheRun(world)(broken);
    return false;
}

int HeadlessRunner::SimulateBattles(const CommandLine& options) {
    auto folders = GameSession::UseFolders(options);
    if (!folders) {
        std::cerr << "banneret: " << folders.Error() << "\n";
        return 1;
    }
    // The battles stay quiet; the content errors met on the way are shown once each.
    ContentErrors errors;
    Log::SetMuted(true);
    auto simulation = BattleSimulation::Create(options.SimulateSquadA, options.SimulateSquadB, options.ContentDirs);
    // Shown before the result is tested, so content errors also appear when the creation failed.
    errors.Show(std::cerr);
    if (!simulation) {
        std::cerr << "banneret: --simulate-battle: " << simulation.Error() << "\n";
        return 1;
    }
    const int count = options.Count.value_or(DEFAULT_BATTLE_COUNT);
    // Without a given seed the battles use 1, so repeated simulations start alike, unlike a
    // session, which takes its seed from the clock.
    auto report = (*simulation)->Run(count, options.Seed.value_or(1), options.Jobs.value_or(0));
    if (options.ReportPath.empty()) {
        std::cout << BattleSimulation::ToJson(report);
        return errors.Finish(std::cerr, 0);
    }
    auto written = BattleSimulation::WriteReport(report, options.ReportPath);
    if (!written) {
        std::cerr << "banneret: --report: " << written.Error() << "\n";
        return errors.Finish(std::cerr, 1);
    }
    return errors.Finish(std::cerr, 0);
}

int HeadlessRunner::Run(const CommandLine& options) {
    if (!options.ReportPath.empty()) {
        auto folder = OutputFolder::Check(options.ReportPath);
        if (!folder) {
            std::cerr << "banneret: --report: " << folder.Error() << "\n";
            return 2;
        }
    }
    if (!options.SimulateSquadA.empty()) return SimulateBattles(options);
    // SIGTERM and SIGINT stop the days at the end of the one being played, and the report is kept.
    StopRequest::Install();
    ContentErrors errors;
    auto started = GameSession::Start(options, false, {1280, 720});
    if (!started) {
        errors.Show(std::cerr);
        std::cerr << "banneret: " << started.Error() << "\n";
        return 1;
    }
    World& world = (*started)->GetWorld();
    // The check stops the run at the day change that finds something broken.
    const bool checks = ChecksInvariants(options);
    GameInvariants::ClearStop();
    GameInvariants::ScopedDayChangeCheck check(checks ? GameInvariants::StopTheRun(world) : nullptr);
    auto stopped = [&errors] { return errors.Finish(std::cerr, GameInvariants::EXIT_CODE); };
    for (int i = 0; i < START_FRAMES; ++i) world.Frame(STEP);
    if (options.Autoplay)
        if (MainController* game = MainController::CurrentMainController.Get()) game->StartAutoplay();
    if (options.Days.value_or(0) > 0)
        Log::Info("headless: playing " + std::to_string(*options.Days) +
                  " days; SIGTERM or SIGINT stops at the end of the day and keeps the report");
    for (int day = 0; day < options.Days.value_or(0) && !StopRequest::Requested(); ++day) {
        std::string error;
        bool played = PlayOneDay(world, options.Autoplay, error);
        if (GameInvariants::StopRequested()) return stopped();
        if (!played) {
            std::cerr << "banneret: " << error << "\n";
            return errors.Finish(std::cerr, 1);
        }
        if (SkirmishDecided(world)) break;
    }
    if (StopRequest::Requested()) return Interrupted(world, options.ReportPath, errors);
    // The last day is checked as it stands at the end, too.
    if (checks && !CheckAtEnd(world)) return stopped();
    int code = GameReport::WriteAsked(world, options.ReportPath) ? 0 : 1;
    return errors.Finish(std::cerr, code);
}
