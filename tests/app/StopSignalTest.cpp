#include "support/ScratchFolder.h"

#include "platform/Files.h"
#include "platform/StopRequest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>

#ifndef BANNERET_FIXTURES_DIR
#define BANNERET_FIXTURES_DIR "tests/fixtures"
#endif

namespace {
// Starts the game program with its output in `output`; returns its process id.
pid_t StartGame(const std::string& arguments, const std::string& output) {
    std::string command = std::string("exec \"") + BANNERET_GAME + "\" " + arguments + " >\"" + output + "\" 2>&1";
    pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Waits until the file holds `part` (the game has reached that point), for at most two minutes;
// false when it never did.
bool WaitFor(const std::string& file, const std::string& part) {
    for (int attempt = 0; attempt < 2400; ++attempt) {
        auto text = Files::ReadText(file);
        if (text && text->find(part) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int ExitStatusOf(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

// SIGTERM or SIGINT stops a long headless run at the end of the day being played: the report is
// written, says "interrupted" with the day reached, the run says so and ends with 128 + the signal.
TEST(StopSignal, AHeadlessRunStopsAtTheEndOfTheDayAndKeepsItsReport) {
    const std::pair<int, const char*> cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
    for (const auto& [signal, name] : cases) {
        SCOPED_TRACE(name);
        ScratchFolder scratch("banneret-signal");
        const std::string report = scratch.PathOf("report.json");
        const std::string output = scratch.PathOf("output.txt");
        pid_t game = StartGame("--headless --scene Mission1 --autoplay --days 100000 --report \"" + report +
                                   "\" --data-dir \"" + scratch.PathOf("data") + "\"",
                               output);
        ASSERT_GT(game, 0);
        const bool playing = WaitFor(scratch.PathOf("data/banneret.log"), "SIGTERM or SIGINT stops");
        kill(game, signal);
        ASSERT_TRUE(playing) << *Files::ReadText(output);
        EXPECT_EQ(ExitStatusOf(game), 128 + signal);
        auto said = Files::ReadText(output);
        ASSERT_TRUE(said);
        EXPECT_NE(said->find(std::string("banneret: stopped by ") + name + " on day "), std::string::npos) << *said;
        auto written = Files::ReadText(report);
        ASSERT_TRUE(written) << *said;
        EXPECT_NE(written->find("\"interrupted\": true"), std::string::npos) << *written;
        EXPECT_EQ(written->find("\"day\": 0"), std::string::npos) << *written;
    }
}

// A second signal while the first waits for its calm point ends the program at once.
TEST(StopSignal, ASecondSignalEndsTheProgramAtOnce) {
    // the two signals, the status expected
    const std::tuple<int, int, int> cases[] = {
        {SIGTERM, SIGTERM, 143}, {SIGINT, SIGINT, 130}, {SIGTERM, SIGINT, 130}, {SIGINT, SIGTERM, 143}};
    for (const auto& [first, second, status] : cases) {
        pid_t child = fork();
        if (child == 0) {
            StopRequest::Clear();
            StopRequest::Install();
            raise(first);
            if (!StopRequest::Requested() || StopRequest::ExitCode() != 128 + first) _exit(1);
            raise(second);
            _exit(2);  // not reached: the second signal ends the program
        }
        ASSERT_GT(child, 0);
        EXPECT_EQ(ExitStatusOf(child), status) << first << " then " << second;
    }
}
