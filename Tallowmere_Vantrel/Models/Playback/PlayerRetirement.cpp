/*
 * Frees retired players on one worker thread, in the order they are handed over. add() queues a
 * player and wakes the worker, starting it on first use. The worker takes one player at a time and
 * destroys it with the lock released. The function-local static is destroyed at program exit; its
 * destructor signals the end and joins the worker, which empties the queue first.
 */
#include "Playback/PlayerRetirement.h"

#include "Preview/PreviewPlayer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vantrel {

namespace {

class RetiringPlayers {
public:
    ~RetiringPlayers() {
        {
            std::lock_guard hold(lock_);
            ending_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void add(std::unique_ptr<PreviewPlayer> player) {
        std::lock_guard hold(lock_);
        waiting_.push_back(std::move(player));
        // Started on first use, so a process forked before that has its own.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_all();
    }

private:
    void run() {
        std::unique_lock hold(lock_);
        while (true) {
            wake_.wait(hold, [&] { return ending_ || !waiting_.empty(); });
            // Returning only on an empty queue means an ending signal still lets every queued
            // player be freed before the join completes.
            if (waiting_.empty()) return;
            std::unique_ptr<PreviewPlayer> player = std::move(waiting_.front());
            waiting_.pop_front();
            // The lock is released while a player is destroyed, so add() on the interface thread
            // never waits on a slow stop.
            hold.unlock();
            player.reset();
            hold.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<PreviewPlayer>> waiting_;
    bool ending_ = false;
    std::thread worker_;
};

} // namespace

void retireInBackground(std::unique_ptr<PreviewPlayer> player) {
    // A null player is dropped without creating the static or starting the thread.
    if (!player) return;
    static RetiringPlayers retiring;
    retiring.add(std::move(player));
}

} // namespace vantrel
