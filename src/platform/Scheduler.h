#pragma once

#include "platform/Handle.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

// Delayed steps: work that resumes after a number of seconds or at the next frame.
// Every step belongs to an owner (a scene object or a component); a step whose owner has
// been destroyed or is inactive when it falls due is dropped.
class Scheduler {
public:
    using Step = std::function<void()>;
    using OwnerCheck = std::function<bool(Handle)>;  // true when the owner may still run steps

    explicit Scheduler(OwnerCheck ownerAlive) : _ownerAlive(std::move(ownerAlive)) {}

    // seconds <= 0 resumes in the next frame.
    void After(Handle owner, double seconds, Step step, double now, std::uint64_t frame);
    // Runs every step due at `now` (and not added in this same frame with a zero delay), in due order.
    void RunDue(double now, std::uint64_t frame);
    // Earliest due time of the waiting steps; infinity when there are none.
    double NextDueTime() const;
    std::size_t Count() const { return _steps.size(); }
    void Clear() { _steps.clear(); }

private:
    struct Waiting {
        Handle Owner;
        double Due = 0;
        std::uint64_t Frame = 0;  // frame in which it was added
        std::uint64_t Order = 0;
        Step Run;
    };
    OwnerCheck _ownerAlive;
    std::vector<Waiting> _steps;
    std::uint64_t _nextOrder = 0;
};
