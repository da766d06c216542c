#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The diagnostic log: developer text lines, not shown to the player (only the developer's debug
// log on the map screen, behind F1, shows the newest of them).
// Lines go to standard error (unless muted), to the run's log file once one is open, and to any
// listeners (tests record them).
class Log {
public:
    enum class Levels { Info, Warning, Error };
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(Levels level, const std::string& line);

    using Listener = std::function<void(Levels, const std::string&)>;
    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void SetMuted(bool muted);
    // From now on also writes every line to <folder>/banneret.log, the log of this run. The logs of
    // the runs before move on to banneret.log.1 (the last run) up to banneret.log.<runsKept>; older
    // ones are dropped. Fails with the reason (the game then runs on without a log file).
    static Result<void> KeepInFile(const std::string& folder, int runsKept);
    static constexpr const char* FILE_NAME = "banneret.log";
    // Closes the log file; lines go on to standard error and the listeners.
    static void CloseFile();
    static bool Muted();

    // The newest lines written in this run, muted ones included, numbered from 1 in the order they
    // were written; at most RECENT_LINES are kept.
    struct NumberedLine {
        std::uint64_t Number = 0;
        std::string Text;  // with its level's prefix, as the diagnostic log shows it
    };
    static constexpr std::size_t RECENT_LINES = 100;
    // The kept lines numbered above `after`, oldest first.
    static std::vector<NumberedLine> RecentSince(std::uint64_t after);
};

// Records diagnostic lines while it lives (for tests).
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(const std::string& part) const;
    int Count(const std::string& part) const;

private:
    int _id;
    std::vector<std::string> _lines;
};
