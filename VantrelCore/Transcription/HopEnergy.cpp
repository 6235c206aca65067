/*
 * Measures loudness in 10 ms hops of sampleRate/100 samples each. A partial hop's sum of squares
 * carries over between add() calls, and every completed hop appends its mean power in dB.
 */
#include "Transcription/HopEnergy.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

// 16000 Hz gives hops of 160 samples. Rates below 100 give 0, which turns add() into a no-op.
HopEnergy::HopEnergy(int sampleRate) : hopLength_(sampleRate >= 100 ? static_cast<std::size_t>(sampleRate / 100) : 0) {}

void HopEnergy::add(std::span<const float> samples) {
    if (hopLength_ == 0) return;
    std::size_t at = 0;
    while (at < samples.size()) {
        const std::size_t count = std::min(hopLength_ - filled_, samples.size() - at);
        for (const float s : samples.subspan(at, count)) sum_ += double(s) * double(s);
        at += count;
        filled_ += count;
        if (filled_ < hopLength_) return;
        const double mean = sum_ / double(hopLength_);
        // The 1e-10 floor is what turns digital silence into -100 dB instead of minus infinity.
        energy_.push_back(10.0f * std::log10(std::max(static_cast<float>(mean), 1e-10f)));
        filled_ = 0;
        sum_ = 0;
    }
}

} // namespace vantrel
