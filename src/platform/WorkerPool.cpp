/*
 * Hands out work in rounds. Run and ForEachWorker fill in the round under the mutex, raise _round,
 * wake the helpers, do the caller's share as worker 0 and wait until _busy is 0. Because they
 * wait, a plain pointer to the caller's task is enough. There is room for one round at a time, so
 * neither may be called from inside a task or from two threads at once.
 */
#include "platform/WorkerPool.h"

#include <sys/resource.h>
#include <algorithm>
#include <new>
#include <system_error>

WorkerPool::WorkerPool(int workers) {
    if (workers <= 0) workers = AllCores();
    _asked = workers;
    // Under a limit of the address space, each thread's stack, its memory arena and the World it
    // makes must fit, or a thread would fail later, somewhere it cannot be caught.
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
        // A limit of 1024 MB gives 512 / 128 = 4 workers, the calling thread included. Below 256
        // MB the division gives 0, and the lower bound of 1 leaves just the caller.
        const auto affordable = static_cast<int>(std::max<rlim_t>(1, space.rlim_cur / 2 / BYTES_PER_WORKER));
        if (workers > affordable) {
            _startFailure = "the address-space limit of " + std::to_string(space.rlim_cur >> 20) +
                            " MB leaves room for " + std::to_string(affordable);
            workers = affordable;
        }
    }
    _threads.reserve(static_cast<std::size_t>(workers - 1));
    // Starts at 1 because number 0 is the calling thread.
    for (int worker = 1; worker < workers; ++worker) {
        try {
            _threads.emplace_back([this, worker] { Work(worker); });
        } catch (const std::system_error& error) {
            _startFailure = error.what();
            break;  // the workers started so far share the tasks
        } catch (const std::bad_alloc&) {
            _startFailure = "no memory for its stack";
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        // Set under the mutex, so a helper cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _closing = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

int WorkerPool::AllCores() {
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void WorkerPool::Run(int count, const std::function<void(int worker, int index)>& task) {
    if (count <= 0) return;
    if (_threads.empty()) {
        for (int index = 0; index < count; ++index) task(0, index);
        return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _task = &task;
    _eachTask = nullptr;
    _count = count;
    _next.store(0);
    _busy = static_cast<int>(_threads.size());
    ++_round;
    lock.unlock();
    _wake.notify_all();
    Drain(0);
    lock.lock();
    // The caller finding no index left is not enough: helpers may still be inside their last task.
    _done.wait(lock, [this] { return _busy == 0; });
    _task = nullptr;
}

void WorkerPool::ForEachWorker(const std::function<void(int worker)>& task) {
    if (_threads.empty()) {
        task(0);
        return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _task = nullptr;
    _eachTask = &task;
    _busy = static_cast<int>(_threads.size());
    ++_round;
    lock.unlock();
    _wake.notify_all();
    task(0);
    lock.lock();
    _done.wait(lock, [this] { return _busy == 0; });
    _eachTask = nullptr;
}

void WorkerPool::Drain(int worker) {
    // Each thread overshoots once before it stops: with 3 tasks and 2 threads _next ends at 5. Run
    // sets it back to 0.
    for (int index = _next.fetch_add(1); index < _count; index = _next.fetch_add(1)) (*_task)(worker, index);
}

void WorkerPool::Work(int worker) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    while (true) {
        // Comparing round numbers keeps a fast helper from running the same round twice, and one
        // that was not yet waiting still sees the new round.
        _wake.wait(lock, [this, seen] { return _closing || _round != seen; });
        if (_closing) return;
        seen = _round;
        // Copied while the lock is held; the task itself then runs without it, so the helpers work
        // side by side.
        const std::function<void(int)>* each = _eachTask;
        lock.unlock();
        if (each)
            (*each)(worker);
        else
            Drain(worker);
        lock.lock();
        if (--_busy == 0) _done.notify_all();
    }
}
