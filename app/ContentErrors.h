#pragma once

#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

// The errors the diagnostic log reports while this object lives: faults of the content (a missing
// template, a template that contains itself, a value that is not a number, ...) met while a run
// loads its scene or squads or plays. Each distinct line is kept once, in the order met. A run
// shows them on standard error and fails at the end when there are any. The log's warnings (a
// unit placed on a taken cell or off the grid, ...) are kept and shown the same way, once each,
// also while the log is muted, but the run does not fail for them.
class ContentErrors {
public:
    ContentErrors();
    ~ContentErrors();
    ContentErrors(const ContentErrors&) = delete;
    ContentErrors& operator=(const ContentErrors&) = delete;

    // The errors recorded (warnings not counted).
    int Count() const;
    // Writes every recorded line that has not reached standard error yet (the log was muted when it
    // came, or it has not been shown here before), one a line after "banneret: content error: "
    // (for a warning "banneret: warning: ").
    void Show(std::ostream& out);
    // Shows what is left and, when there were errors, a closing line with their number; returns the
    // exit code the run ends with: `code` when there were none, else at least 1.
    int Finish(std::ostream& out, int code);

private:
    struct Line {
        std::string Text;
        bool Shown = false;
        bool Warning = false;
    };
    mutable std::mutex _mutex;  // the log may be written from several threads
    int _listener = 0;
    std::vector<Line> _lines;
};
