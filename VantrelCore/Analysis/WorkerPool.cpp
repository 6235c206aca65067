/*
 * Runs the pool's threads. Each one waits on the shared queue, takes the front job under the lock
 * and runs it outside the lock, so other workers can take jobs meanwhile.
 */
#include "Analysis/WorkerPool.h"

#include <algorithm>

namespace vantrel {

WorkerPool::WorkerPool(unsigned threads) {
    // There is at least one thread, so a count of 0 still runs jobs.
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        threads_.emplace_back([this](std::stop_token stop) { work(stop); });
}

WorkerPool::~WorkerPool() {
    for (auto& t : threads_)
        t.request_stop();
    wake_.notify_all();
    threads_.clear(); // joins; jobs still queued are dropped with their promises
}

void WorkerPool::work(std::stop_token stop) {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace vantrel
