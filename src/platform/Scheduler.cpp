/*
 * Holds delayed steps until RunDue is called with a time that has reached their due time and a
 * frame later than the one they were added in.
 */
#include "platform/Scheduler.h"

#include <algorithm>

void Scheduler::After(Handle owner, double seconds, Step step, double now, std::uint64_t frame) {
    Waiting waiting;
    waiting.Owner = owner;
    // A negative delay counts as 0.
    waiting.Due = now + std::max(0.0, seconds);
    waiting.Frame = frame;
    waiting.Order = _nextOrder++;
    waiting.Run = std::move(step);
    _steps.push_back(std::move(waiting));
}

void Scheduler::RunDue(double now, std::uint64_t frame) {
    std::vector<Waiting> due;
    std::vector<Waiting> later;
    for (auto& waiting : _steps) {
        if (waiting.Due <= now && waiting.Frame < frame)
            due.push_back(std::move(waiting));
        else
            later.push_back(std::move(waiting));
    }
    // Stored before anything runs, so a step that calls After adds to the new list and its
    // addition is kept.
    _steps = std::move(later);
    std::stable_sort(due.begin(), due.end(), [](const Waiting& a, const Waiting& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
    });
    // Steps added while these run wait for their own time (at the earliest the next frame).
    for (auto& waiting : due) {
        // Asked just before each run, because an earlier step in this batch may have destroyed the
        // owner.
        if (!_ownerAlive(waiting.Owner)) continue;
        waiting.Run();
    }
}

double Scheduler::NextDueTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& waiting : _steps) next = std::min(next, waiting.Due);
    return next;
}
