#include "Transcription/ProgressPair.h"

#include <algorithm>

namespace vantrel {

void ProgressPair::recogniser(double fraction) {
    double other;
    {
        std::lock_guard guard(lock_);
        asr_ = fraction;
        other = diarizer_;
    }
    send(fraction, other);
}

void ProgressPair::diarizer(double fraction) {
    double other;
    {
        std::lock_guard guard(lock_);
        diarizer_ = fraction;
        other = asr_;
    }
    send(other, fraction);
}

// Outside the lock: the caller's callback may take its own time.
void ProgressPair::send(double asr, double diarizer) {
    if (report_) report_(std::min(0.1 + 0.6 * asr + 0.28 * diarizer, 0.98), "Transcribing");
}

} // namespace vantrel
