/*
 * Turns a frame rate into an exact frame duration, then converts durations into frame counts and
 * 48 kHz sound positions.
 */
#include "Media/FrameDuration.h"

#include <cmath>

namespace vantrel {

FrameDuration FrameDuration::forRate(double fps) {
    const double f = fps > 0 ? fps : 30.0;
    if (std::abs(f - 29.97) < 0.02) return {1001, 30000};
    if (std::abs(f - 59.94) < 0.02) return {1001, 60000};
    const long whole = std::max(1L, std::lround(f));
    return {1, static_cast<int32_t>(whole)};
}

int64_t FrameDuration::framesIn(double seconds) const {
    if (!(seconds > 0)) return 0;
    // A hair of slack so 4.6 s at 25 fps is 115 frames, not 114.99999...
    return static_cast<int64_t>(std::floor(seconds / this->seconds() + 1e-9));
}

int64_t FrameDuration::audioFrameAt(int64_t frame) const {
    // Frame 3 at 1001/30000: 3 * 1001 * 48000 / 30000 = 4804.8, truncated to 4804.
    return frame * value * 48000 / timescale;
}

} // namespace vantrel
