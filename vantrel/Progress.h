#pragma once
// The engine's progress protocol: one `progress <fraction> <phase>` line per
// report on standard error, the fraction between 0 and 1 with three decimals.

#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

namespace vantrel::engine {

class ProgressReporter {
public:
    explicit ProgressReporter(std::ostream& err) : err_(err) {}
    // Safe to call from any thread; a repeat of the last line is not printed.
    void report(double fraction, std::string_view phase);

private:
    std::ostream& err_;
    std::mutex mutex_;
    long lastPermille_ = -1;
    std::string lastPhase_;
};

} // namespace vantrel::engine
