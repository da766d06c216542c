#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/WorkerPool.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

// Every index is run exactly once, by a worker of the pool, whatever the pool's size, and the
// pool can be used again; a pool of one runs everything on the calling thread.
TEST(WorkerPool, RunsEveryIndexOnceOnItsWorkers) {
    for (int workers : {1, 2, 8}) {
        WorkerPool pool(workers);
        EXPECT_EQ(pool.Workers(), workers);
        for (int count : {0, 1, 7, 500}) {
            std::vector<int> runs(static_cast<std::size_t>(count), 0);
            std::vector<int> by(static_cast<std::size_t>(count), -1);
            pool.Run(count, [&](int worker, int index) {
                ++runs[static_cast<std::size_t>(index)];
                by[static_cast<std::size_t>(index)] = worker;
            });
            EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](int n) { return n == 1; }))
                << count << " tasks on " << workers << " workers";
            EXPECT_TRUE(std::all_of(by.begin(), by.end(), [&](int w) { return w >= 0 && w < workers; }));
        }
    }
    const std::thread::id caller = std::this_thread::get_id();
    WorkerPool one(1);
    bool elsewhere = false;
    one.Run(20, [&](int, int) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere) << "one worker is the calling thread";
    EXPECT_GE(WorkerPool::AllCores(), 1);
    EXPECT_EQ(WorkerPool(0).Workers(), WorkerPool::AllCores()) << "0 means one per core";
}

// ForEachWorker reaches each worker once, each on a thread of its own, worker 0 on the caller.
TEST(WorkerPool, ForEachWorkerRunsOnceOnEveryWorkersThread) {
    WorkerPool pool(4);
    std::vector<std::thread::id> threads(4);
    std::vector<int> calls(4, 0);
    pool.ForEachWorker([&](int worker) {
        threads[static_cast<std::size_t>(worker)] = std::this_thread::get_id();
        ++calls[static_cast<std::size_t>(worker)];
    });
    EXPECT_EQ(calls, std::vector<int>(4, 1));
    EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), 4u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
}

// Each worker has a World, handle table and random source of its own: worlds built and
// destroyed on workers leave the caller's objects and handles as they were, and a worker's draws
// depend only on the seed it set.
TEST(WorkerPool, WorkersHaveTheirOwnWorldsHandlesAndRandomSources) {
    World world{WorldOptions{}};
    SceneObject* mine = world.CreateObject("Mine");
    Ref<SceneObject> ref(mine);
    const Handle handle = mine->GetHandle();
    Random::Seed(5);
    const std::uint64_t expected = Random::Next64();
    Random::Seed(5);

    WorkerPool pool(8);
    std::vector<int> alive(64, 0);
    pool.Run(64, [&](int, int index) {
        World own{WorldOptions{}};
        EXPECT_EQ(World::Current(), &own);
        SceneObject* object = own.CreateObject("Theirs");
        Ref<SceneObject> theirs(object);
        alive[static_cast<std::size_t>(index)] = theirs.Get() == object ? 1 : 0;
    });
    EXPECT_EQ(alive, std::vector<int>(64, 1));
    std::vector<std::uint64_t> draws(8, 0);
    pool.ForEachWorker([&](int worker) {
        if (worker == 0) return;  // the caller's own source is checked below
        Random::Seed(5);
        draws[static_cast<std::size_t>(worker)] = Random::Next64();
    });
    EXPECT_EQ(std::count(draws.begin() + 1, draws.end(), expected), 7) << "every helper draws what its seed gives";
    EXPECT_EQ(World::Current(), &world) << "the caller's World stays current";
    EXPECT_EQ(ref.Get(), mine) << "the caller's handles still resolve";
    EXPECT_EQ(mine->GetHandle(), handle);
    EXPECT_EQ(Random::Next64(), expected) << "the caller's random source was not drawn from";
}

// Battle i of a run gets its own seed; battle 0 keeps the run's.
TEST(RandomSeeds, EachIndexGetsItsOwnSeedAndIndexZeroKeepsTheSeed) {
    EXPECT_EQ(Random::Derive(7, 0), 7u);
    EXPECT_EQ(Random::Derive(0, 0), 0u);
    std::set<std::uint64_t> seeds;
    for (std::uint64_t seed : {0ull, 1ull, 7ull})
        for (std::uint64_t index = 0; index < 1000; ++index) seeds.insert(Random::Derive(seed, index));
    EXPECT_EQ(seeds.size(), 3000u) << "no two battles of these runs share a seed";
    EXPECT_EQ(Random::Derive(7, 3), Random::Derive(7, 3));
}
