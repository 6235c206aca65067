/*
 * A fixed-size thread pool. `submit` wraps a job in a packaged task, queues it under the mutex and
 * wakes one worker. The returned future carries the job's result or the exception it threw.
 */
#pragma once
// A fixed set of worker threads running queued jobs; results come back as futures.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel {

class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <class F>
    auto submit(F job) -> std::future<decltype(job())> {
        using Result = decltype(job());
        // The task is held by shared_ptr because std::function needs a copyable callable and
        // packaged_task is move-only.
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        {
            std::lock_guard lock(mutex_);
            jobs_.emplace_back([task] { (*task)(); });
        }
        // The worker is notified after the lock is released, so it can take the mutex at once.
        wake_.notify_one();
        return result;
    }

    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

private:
    void work(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::jthread> threads_;
};

} // namespace vantrel
