/*
 * Sends each written line to standard error, an optional file, a short in-memory history and the
 * registered listeners, all from one process-wide state guarded by a mutex. Info, Warning and
 * Error pass through Write, which does its own output under the lock and then calls the listeners
 * from a copy. KeepInFile shifts older files up by one number before it opens a fresh one.
 * LogRecorder is a listener tied to its object's lifetime.
 */
#include "platform/Log.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace {
struct LogState {
    std::map<int, Log::Listener> Listeners;
    int NextId = 1;
    bool Muted = false;
    std::deque<Log::NumberedLine> Recent;  // the newest RECENT_LINES lines
    std::uint64_t Written = 0;
    std::ofstream File;  // the run's log file, when one is open
    std::mutex Lock;     // workers write too; listeners are called outside it (they may log)
};
LogState& State() {
    // Built on the first call, so code that runs during static initialisation can log too; the
    // language makes this first construction thread-safe.
    static LogState state;
    return state;
}
}  // namespace

void Log::Info(const std::string& line) { Write(Levels::Info, line); }
void Log::Warning(const std::string& line) { Write(Levels::Warning, line); }
void Log::Error(const std::string& line) { Write(Levels::Error, line); }

void Log::Write(Levels level, const std::string& line) {
    LogState& state = State();
    std::map<int, Log::Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(state.Lock);
        const char* prefix = level == Levels::Error ? "[error] " : level == Levels::Warning ? "[warning] " : "";
        if (!state.Muted) std::cerr << prefix << line << '\n';
        // Each line is flushed, so that a run that crashes still leaves its last lines.
        if (state.File.is_open()) state.File << prefix << line << std::endl;
        state.Recent.push_back({++state.Written, prefix + line});
        if (state.Recent.size() > RECENT_LINES) state.Recent.pop_front();
        listeners = state.Listeners;  // a listener may remove itself
    }
    // Listeners get the line without its prefix, as the level is passed beside it. One added or
    // removed during this loop counts from the next Write.
    for (auto& [id, listener] : listeners) listener(level, line);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.Lock);
    // Ids are not reused, and the map is ordered by id, so listeners are called in the order they
    // were added.
    int id = state.NextId++;
    state.Listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.Lock);
    state.Listeners.erase(id);
}

void Log::SetMuted(bool muted) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.Lock);
    state.Muted = muted;
}

Result<void> Log::KeepInFile(const std::string& folder, int runsKept) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(folder) / FILE_NAME;
    auto numbered = [&base](int run) { return fs::path(base.string() + "." + std::to_string(run)); };
    std::error_code error;
    fs::remove(numbered(runsKept), error);
    // Counts down so that each target name is free before it is needed: with runsKept 3, .3 is
    // removed, .2 becomes .3, .1 becomes .2, and then the last run's file becomes .1. Failures
    // land in error and do not stop the new log.
    for (int run = runsKept - 1; run >= 1; --run)
        if (fs::exists(numbered(run), error)) fs::rename(numbered(run), numbered(run + 1), error);
    if (runsKept >= 1 && fs::exists(base, error)) fs::rename(base, numbered(1), error);
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.Lock);
    // Opening a stream that is already open fails, so a second call has to close the first file.
    if (state.File.is_open()) state.File.close();
    state.File.open(base, std::ios::out | std::ios::trunc);
    if (!state.File) {
        state.File = std::ofstream();
        return Result<void>::Fail(base.string() + ": the log file cannot be written");
    }
    return Result<void>::Ok();
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.Lock);
    if (state.File.is_open()) state.File.close();
}

bool Log::Muted() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.Lock);
    return state.Muted;
}

std::vector<Log::NumberedLine> Log::RecentSince(std::uint64_t after) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.Lock);
    // Passing the last number seen yields just the newer lines: after 250 lines, 151 to 250 are
    // kept, and 248 returns 249 and 250.
    std::vector<NumberedLine> lines;
    for (const NumberedLine& line : state.Recent)
        if (line.Number > after) lines.push_back(line);
    return lines;
}

LogRecorder::LogRecorder() {
    // The callback holds this, so the recorder must stay at one address; the deleted copy
    // operations also rule out moves.
    _id = Log::AddListener([this](Log::Levels, const std::string& line) { _lines.push_back(line); });
}
LogRecorder::~LogRecorder() { Log::RemoveListener(_id); }

bool LogRecorder::Contains(const std::string& part) const { return Count(part) > 0; }

// Counts lines, not occurrences: a line holding part twice adds one, and an empty part matches
// every line.
int LogRecorder::Count(const std::string& part) const {
    int count = 0;
    for (const auto& line : _lines)
        if (line.find(part) != std::string::npos) ++count;
    return count;
}
