#pragma once
// The one progress figure of two engines running at once: 0.1 once the audio
// is read, then 0.6 of the recogniser's fraction and 0.28 of the diarizer's,
// never above 0.98 while they run.

#include <functional>
#include <mutex>
#include <string_view>

namespace vantrel {

// A fraction and a phase text; called from any thread.
using PhaseProgress = std::function<void(double fraction, std::string_view phase)>;

class ProgressPair {
public:
    explicit ProgressPair(PhaseProgress report) : report_(std::move(report)) {}

    void recogniser(double fraction);
    void diarizer(double fraction);

private:
    void send(double asr, double diarizer);

    std::mutex lock_;
    double asr_ = 0;
    double diarizer_ = 0;
    PhaseProgress report_;
};

} // namespace vantrel
