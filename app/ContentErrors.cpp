/*
 * Gathers the log's warnings and errors through a listener that lives as long as the object, then
 * prints them to a stream and turns errors into a failing exit code. The listener and the readers
 * share _lines under _mutex.
 */
#include "ContentErrors.h"

#include "platform/Log.h"

#include <algorithm>
#include <ostream>

ContentErrors::ContentErrors() {
    _listener = Log::AddListener([this](Log::Levels level, const std::string& line) {
        if (level == Log::Levels::Info) return;
        const bool warning = level == Log::Levels::Warning;
        std::lock_guard<std::mutex> lock(_mutex);
        bool known = std::any_of(_lines.begin(), _lines.end(),
                                 [&](const Line& seen) { return seen.Text == line && seen.Warning == warning; });
        // A line logged while the log is not muted starts as shown, so Show does not print it
        // twice. A repeat leaves the first entry's mark as it was.
        if (!known) _lines.push_back({line, !Log::Muted(), warning});
    });
}

ContentErrors::~ContentErrors() { Log::RemoveListener(_listener); }

int ContentErrors::Count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [](const Line& line) { return !line.Warning; }));
}

void ContentErrors::Show(std::ostream& out) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (Line& line : _lines) {
        if (line.Shown) continue;
        out << (line.Warning ? "banneret: warning: " : "banneret: content error: ") << line.Text << "\n";
        line.Shown = true;
    }
}

int ContentErrors::Finish(std::ostream& out, int code) {
    // Show and Count each lock _mutex, which is not recursive, so Finish must not hold it around
    // them.
    Show(out);
    int count = Count();
    if (count == 0) return code;
    out << "banneret: " << count << (count == 1 ? " content error" : " content errors")
        << " (above); the run counts as failed\n";
    // A code of 0 becomes 1, while 3 stays 3.
    return std::max(code, 1);
}
