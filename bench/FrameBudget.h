#pragma once

#include <benchmark/benchmark.h>

// One frame at 60 Hz, seconds: the budget the game's work per frame is measured against.
inline constexpr double FRAME_SECONDS = 1.0 / 60.0;

// Reports the time of one iteration as a share of a frame at 60 Hz, counter "frames": CPU time,
// or the time on the clock for a case run with UseRealTime.
inline void ReportFrames(benchmark::State& state) {
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * FRAME_SECONDS,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
