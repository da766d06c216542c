/*
 * Hands rounds of work to waiting threads and joins in from the calling thread. A round is set up
 * under _mutex and announced by raising _round; helpers wake, work unlocked and count _busy down,
 * and the caller waits for zero.
 */
#include "platform/WorkerPool.h"

WorkerPool::WorkerPool(int workers) {
    if (workers <= 0) workers = AllCores();
    _threads.reserve(static_cast<std::size_t>(workers - 1));
    // The caller is worker 0, so 4 workers start threads 1 to 3.
    for (int worker = 1; worker < workers; ++worker) _threads.emplace_back([this, worker] { Work(worker); });
}

WorkerPool::~WorkerPool() {
    {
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

// The pool keeps only the address of task, which stays valid because Run waits for the helpers. It
// has room for one round, so a task must not start another.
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
    // fetch_add gives out each index once; every worker stops at its first number past the end.
    for (int index = _next.fetch_add(1); index < _count; index = _next.fetch_add(1)) (*_task)(worker, index);
}

void WorkerPool::Work(int worker) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    while (true) {
        // Comparing rounds lets a helper that missed the notification still see the new round.
        _wake.wait(lock, [this, seen] { return _closing || _round != seen; });
        if (_closing) return;
        seen = _round;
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
