#pragma once

#include "platform/Random.h"
#include "platform/WorkerPool.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Many battles fought in parallel so that the outcome never depends on the number of threads:
// battle i is fought with the random source seeded by Random::Derive(seed, i), whichever worker
// takes it, and its result lands in results[i], so the caller sums them in battle order.
//
// fight(worker, battleSeed) fights one battle on the worker's own World (the caller keeps one
// per worker, made on the worker's thread) and returns its result. Once *cancelled is set, the
// battles nobody has taken yet are skipped and keep the result they had.
template <class Result, class Fight>
void FightSeededBattles(WorkerPool& pool, std::uint64_t seed, std::vector<Result>& results, Fight&& fight,
                        const std::atomic<bool>* cancelled = nullptr) {
    pool.Run(static_cast<int>(results.size()), [&](int worker, int index) {
        if (cancelled && cancelled->load(std::memory_order_relaxed)) return;
        results[static_cast<std::size_t>(index)] =
            fight(worker, Random::Derive(seed, static_cast<std::uint64_t>(index)));
    });
}
