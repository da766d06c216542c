#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Runs many independent tasks (battles fought for balance or by computer players) on a fixed set
// of threads, the calling thread being one of them.
//
// The engine is single-threaded by design, one World per thread: the handle table, the random
// source and the current World belong to the thread that uses them, so a scene object, its World
// and every handle to it are made, used and destroyed on one thread. The component registry is
// filled at start-up, before any worker runs, and only read afterwards; the log and the settings
// store lock. A task therefore works only on a World its own worker made (ForEachWorker is the
// place to make and to destroy one), and hands back plain results.
class WorkerPool {
public:
    // workers: threads that run tasks, the calling thread counted; 0 or less: one per core. When the
    // machine cannot start that many (its thread or memory limit), the pool works with those that
    // did start: Workers() is then below Asked() and StartFailure() says why.
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Workers() const { return static_cast<int>(_threads.size()) + 1; }
    int Asked() const { return _asked; }
    // The room a worker takes under a limit of the address space: its stack, its memory arena and
    // the World it makes; half the limit goes to workers, the rest is the program's own.
    static constexpr std::uint64_t BYTES_PER_WORKER = 128ull << 20;
    // Why a thread could not be started; empty when every one asked for runs.
    const std::string& StartFailure() const { return _startFailure; }
    // Threads the machine runs at once (at least 1).
    static int AllCores();

    // Calls task(worker, index) once for every index in [0, count) and returns when every call has
    // returned. worker, in [0, Workers()), names the thread of the call; 0 is the calling thread.
    // Each worker takes the next index nobody has taken, so which worker runs an index varies from
    // run to run: what a task does may depend on its index, never on its worker. Tasks must not
    // throw.
    void Run(int count, const std::function<void(int worker, int index)>& task);
    // Calls task(worker) once on every worker's own thread and returns when all have returned.
    void ForEachWorker(const std::function<void(int worker)>& task);

private:
    void Work(int worker);
    // Runs the tasks of the current round that are left, on this thread.
    void Drain(int worker);

    std::vector<std::thread> _threads;
    int _asked = 1;
    std::string _startFailure;
    std::mutex _mutex;
    std::condition_variable _wake;  // a round starts, or the pool closes
    std::condition_variable _done;  // the last helper thread finished its round
    std::uint64_t _round = 0;       // rounds started; a helper runs each once
    int _busy = 0;                  // helper threads still in the current round
    bool _closing = false;
    // The current round: indexed tasks or one call per worker.
    const std::function<void(int, int)>* _task = nullptr;
    const std::function<void(int)>* _eachTask = nullptr;
    int _count = 0;
    std::atomic<int> _next{0};
};
