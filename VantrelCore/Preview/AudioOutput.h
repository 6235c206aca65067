#pragma once
// Where a player's sound goes: 48 kHz stereo interleaved floats. The player
// calls it from its sound thread only. With no output, or one that can't be
// opened (no sound server is normal), the player plays silent on the system
// clock.

#include <cstdint>

namespace vantrel {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when there is nowhere to play to.
    virtual bool open() = 0;
    // Blocks until the output has taken the frames; false when it failed.
    virtual bool write(const float* samples, int64_t frames) = 0;
    // Seconds of written sound not heard yet.
    virtual double latency() = 0;
    // Drops written sound not heard yet (pause, seek).
    virtual void flush() = 0;
};

} // namespace vantrel
