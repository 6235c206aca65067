#pragma once
// The preview's composer with a hand on it: each composition waits, in the
// order it arrived, until the test lets it through, so a test can act while
// a build is still being made. Must outlive the stack that uses it.

#include "Editor/SessionPreview.h"
#include "Preview/LivePreview.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace vantrel::test {

class HeldComposer {
public:
    SessionPreview::Composer composer() {
        return [this](const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                      const std::filesystem::path& folder, std::vector<Transcript::Word> words,
                      const MediaRoots& roots) {
            {
                std::unique_lock lock(mutex_);
                const int ticket = arrived_++;
                // Held for long enough that a build on the interface thread shows as a fault, not a hang.
                changed_.wait_for(lock, std::chrono::seconds(15),
                                  [&] { return !holding_ || open_.count(ticket) > 0; });
            }
            LivePreview::Item item = LivePreview::composition(source, std::move(box), folder, std::move(words), roots);
            std::lock_guard lock(mutex_);
            ++returned_;
            return item;
        };
    }

    // Compositions from now on wait.
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // Lets the composition that arrived `ticket`-th (from 0) through.
    void release(int ticket) {
        std::lock_guard lock(mutex_);
        open_.insert(ticket);
        changed_.notify_all();
    }
    void releaseAll() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }
    int arrived() const {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    int returned() const {
        std::lock_guard lock(mutex_);
        return returned_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    std::set<int> open_;
    int arrived_ = 0;
    int returned_ = 0;
};

} // namespace vantrel::test
