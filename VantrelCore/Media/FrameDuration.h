#pragma once
// The output frame duration of a render as an exact fraction of a second, and
// where a frame boundary falls in the 48 kHz sound.

#include <cstdint>

namespace vantrel {

struct FrameDuration {
    int64_t value = 1;
    int32_t timescale = 30;

    bool operator==(const FrameDuration&) const = default;

    double seconds() const { return static_cast<double>(value) / timescale; }

    // From a source's frame rate: 30 when it is 0 or less; 1001/30000 near
    // 29.97, 1001/60000 near 59.94; otherwise 1 over the nearest whole rate.
    static FrameDuration forRate(double fps);

    // Frames of a stretch of `seconds`, the last partial frame dropped.
    int64_t framesIn(double seconds) const;

    // The 48 kHz sound frame at which video frame `frame` begins, exactly
    // (rounded down), so parts of a render meet on the same boundary in both.
    int64_t audioFrameAt(int64_t frame) const;
};

} // namespace vantrel
