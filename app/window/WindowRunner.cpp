#include "window/WindowRunner.h"

#include "AutoplayDriver.h"
#include "ContentErrors.h"
#include "FrameStats.h"
#include "GameReport.h"
#include "GameSession.h"
#include "HeadlessRunner.h"
#include "InputScript.h"
#include "OutputFolder.h"
#include "QuitAutosave.h"

#include "platform/Log.h"
#include "platform/RenderCollector.h"
#include "platform/StopRequest.h"
#include "platform/WindowSetting.h"
#include "platform/window/SdlAudioDevice.h"
#include "platform/window/WindowFrontend.h"
#include "turns/GameInvariants.h"
#include "turns/MainController.h"

#include <chrono>
#include <iostream>
#include <optional>

namespace {
constexpr double FIXED_STEP = 1.0 / 60.0;  // seconds per frame while taking a screenshot
constexpr double LONGEST_STEP = 0.1;       // a stalled frame never jumps the game further than this
constexpr int DEFAULT_SCREENSHOT_FRAMES = 60;
constexpr int AUTOPLAY_START_FRAME = 10;  // every component has started by then
constexpr int FAST_FRAMES = 8;            // game frames per drawn frame while the enemy acts out of sight
}  // namespace

// Keeps the window in the mode and size the settings store holds; F11 and the settings screen
// change them there.
class WindowFollower {
public:
    WindowFollower(WindowFrontend& frontend, const CommandLine& options, bool screenshot)
        : _frontend(frontend), _fixed(screenshot) {
        if (_fixed) return;
        if (options.WindowModeGiven) WindowSetting::SetFullscreen(options.Fullscreen);
        if (options.SizeGiven) _stored = WindowSetting::WindowSize().value_or(NONE);  // followed once it changes
        Follow();
    }
    void Follow() {
        if (_fixed) return;
        if (const bool fullscreen = WindowSetting::Fullscreen(); fullscreen != _fullscreen) {
            _fullscreen = fullscreen;
            if (auto done = _frontend.SetFullscreen(fullscreen); !done) Log::Info(done.Error());
        }
        if (const glm::ivec2 size = WindowSetting::WindowSize().value_or(NONE); size != _stored) {
            _stored = size;
            if (size != NONE) _frontend.SetWindowSize(size.x, size.y);
        }
    }

private:
    WindowFrontend& _frontend;
    bool _fixed;
    bool _fullscreen = false;
    static constexpr glm::ivec2 NONE{0, 0};
    glm::ivec2 _stored = NONE;  // the stored size the window last followed; NONE for none
};

int RunInWindow(const CommandLine& options) {
    bool screenshot = !options.ScreenshotPath.empty();
    for (const auto& [flag, file] :
         {std::pair{"--report", options.ReportPath}, {"--screenshot", options.ScreenshotPath}}) {
        if (file.empty()) continue;
        auto folder = OutputFolder::Check(file);
        if (!folder) {
            std::cerr << "banneret: " << flag << ": " << folder.Error() << "\n";
            return 2;
        }
    }
    InputScript script;
    if (!options.InputScript.empty()) {
        auto loaded = InputScript::Load(options.InputScript);
        if (!loaded) {
            std::cerr << "banneret: --input: " << loaded.Error() << "\n";
            return 2;
        }
        script = *loaded;
    }
    auto window = WindowFrontend::Open(options.Width, options.Height, "Banneret", screenshot);
    if (!window) {
        std::cerr << "banneret: the window cannot be opened: " << window.Error()
                  << "\n(use --headless to play without a window)\n";
        return 1;
    }
    WindowFrontend& frontend = **window;
    // Screenshots, tests and --nosound stay silent; a machine without sound output plays silently too.
    std::unique_ptr<SdlAudioDevice> sound;
    if (!screenshot && !options.NoSound) {
        auto opened = SdlAudioDevice::Open();
        if (opened) {
            sound = std::move(*opened);
            AudioDevice::SetCurrent(sound.get());
        } else {
            Log::Info(opened.Error());
        }
    }
    // Content errors are logged as they come and the game plays on; the run fails at the end.
    ContentErrors errors;
    auto started = GameSession::Start(options, true, frontend.Size());
    if (!started) {
        errors.Show(std::cerr);
        std::cerr << "banneret: " << started.Error() << "\n";
        return 1;
    }
    GameSession& session = **started;
    World& world = session.GetWorld();
    // The window as the player left it (the settings are read now the session has its data
    // folder): --fullscreen or --windowed is kept as the new choice, --size wins for this run.
    // Screenshots keep the size they were asked for.
    WindowFollower follower{frontend, options, screenshot};
    // The game's emblem, the picture of its desktop icon, stands in the title bar too.
    const std::string icon = world.GetContent().Resolve("Icons/Banneret", {".png"});
    auto shown = icon.empty() ? Result<void>::Fail("the window icon Icons/Banneret.png is missing from the content")
                              : frontend.SetIcon(icon);
    if (!shown) Log::Info(shown.Error());
    // Runs with --autoplay or --check-invariants, and every run of a debug build, check the game at
    // every day change and once more after --days of autoplay, as headless runs do; a broken invariant closes
    // the window with its message (the invariant, the day, the object) on standard error.
    const bool checks = HeadlessRunner::ChecksInvariants(options);
    GameInvariants::ClearStop();
    GameInvariants::ScopedDayChangeCheck check(checks ? GameInvariants::StopTheRun(world) : nullptr);

    // SIGTERM and SIGINT close the window at the next frame and keep the report, as headless runs do.
    StopRequest::Install();
    int frames = options.Frames.value_or(DEFAULT_SCREENSHOT_FRAMES);
    auto last = std::chrono::steady_clock::now();
    std::optional<int> autoplayDay;  // the day the game started to play itself
    bool daysPlayed = false;         // the run ended as its --days of autoplay were played
    // --frame-stats (and F3 in a debug build) shows the frame timings; the run then ends with them.
    FrameStats stats;
    bool statsShown = options.FrameStats;
    auto frameStart = std::chrono::steady_clock::now();
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    // Leaving the game leaves an autosave behind: at a quit (the window closed, the menu's Quit, a
    // signal) and when the window loses the focus, once the game is calm.
    QuitAutosave leaving;
    bool quitAsked = false;
    double gameTime = 0.0;
    for (int frame = 1;; ++frame) {
        world.Input().BeginFrame();
        if (!frontend.PollEvents(world.Input())) quitAsked = true;
        script.Apply(frame, world);
        follower.Follow();
        world.SetScreenSize(frontend.Size());
        double step = FIXED_STEP;
        if (!screenshot) {
            auto now = std::chrono::steady_clock::now();
            step = std::min(LONGEST_STEP, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        const Clock::time_point workStart = Clock::now();
        gameTime += step;
        if (world.Input().FocusLost && !screenshot) leaving.FocusLost(gameTime);
        world.Frame(step);
        // The mission result panel's OK plays the mission again: its scene loads between frames.
        session.FinishRestart();
        // So does a mission chosen from the campaign list, or a campaign's next mission.
        session.FinishSceneLoad();
        // And a game chosen from the save list.
        session.FinishRestore();
        // While a computer player acts and none of its heroes in sight moves, game time runs fast
        // so the player never waits on moves hidden in the fog.
        MainController* game = MainController::CurrentMainController.Get();
        for (int fast = 1; game && fast < FAST_FRAMES && game->ComputerActsUnseen(); ++fast) {
            world.Frame(step);
            game = MainController::CurrentMainController.Get();
        }
        if (options.Autoplay) {
            if (frame == AUTOPLAY_START_FRAME && game) {
                game->StartAutoplay();
                autoplayDay = game->Day;
            }
            AutoplayDriver::Frame(world);
            if (game && options.Days && autoplayDay && game->Day >= *autoplayDay + *options.Days) {
                daysPlayed = true;
                break;
            }
        }
#ifndef NDEBUG
        if (world.Input().KeyPressed("F3")) statsShown = !statsShown;
#endif
        RenderList scene = RenderCollector::Collect(world);
        UiDrawList interface = session.Widgets().Paint();
        const Clock::time_point drawStart = Clock::now();
        if (statsShown) stats.AppendOverlay(interface, 16.0f * frontend.Size().y / 720.0f);
        frontend.Draw(scene, interface);
        const Clock::time_point frameEnd = Clock::now();
        if (statsShown || options.FrameStats)
            stats.Add(seconds(frameStart, frameEnd), seconds(workStart, drawStart), seconds(drawStart, frameEnd));
        frameStart = frameEnd;
        if (world.QuitRequested() || StopRequest::Requested()) quitAsked = true;
        if (quitAsked && leaving.MayEnd(step)) break;
        if (screenshot)
            for (const std::string& path : script.ShotsAt(frame))
                if (auto saved = frontend.SaveScreenshot(path); !saved)
                    std::cerr << "banneret: input script shot: " << saved.Error() << "\n";
        if (screenshot && frame >= frames) {
            auto saved = frontend.SaveScreenshot(options.ScreenshotPath);
            if (!saved) {
                std::cerr << "banneret: --screenshot: " << saved.Error() << "\n";
                return errors.Finish(std::cerr, 1);
            }
            break;
        }
    }
    AudioDevice::SetCurrent(nullptr);
    if (options.FrameStats) std::cout << stats.Summary() << "\n";
    // The last day as it stands, as headless runs check it; only at a day's end, not mid-walk.
    if (checks && daysPlayed && !GameInvariants::StopRequested()) HeadlessRunner::CheckAtEnd(world);
    if (GameInvariants::StopRequested()) {
        std::cerr << "banneret: the game stopped on a broken invariant (above)\n";
        return errors.Finish(std::cerr, GameInvariants::EXIT_CODE);
    }
    if (StopRequest::Requested()) return HeadlessRunner::Interrupted(world, options.ReportPath, errors);
    int code = GameReport::WriteAsked(world, options.ReportPath) ? 0 : 1;
    return errors.Finish(std::cerr, code);
}
