#include "StopOnSignal.h"

#include <atomic>
#include <chrono>

namespace vantrel::engine {

namespace {

// Only a lock-free flag may be touched inside a signal handler; a watcher
// thread turns it into the stop request.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onSignal(int) { signalled.store(true); }

} // namespace

StopOnSignal::StopOnSignal() {
    signalled.store(false);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &oldTerm_);
    sigaction(SIGINT, &action, &oldInt_);
    watcher_ = std::jthread([this](std::stop_token ended) {
        while (!ended.stop_requested()) {
            if (signalled.load()) {
                source_.request_stop();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

StopOnSignal::~StopOnSignal() {
    watcher_.request_stop();
    watcher_.join();
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
}

} // namespace vantrel::engine
