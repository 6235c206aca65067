#pragma once
// Turns SIGTERM and SIGINT into a stop request while a long command runs, so a
// cancelled render still marks its clip failed instead of dying half-way.

#include <csignal>
#include <stop_token>
#include <thread>

namespace vantrel::engine {

class StopOnSignal {
public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    std::stop_token token() const { return source_.get_token(); }

private:
    std::stop_source source_;
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
    std::jthread watcher_;
};

} // namespace vantrel::engine
