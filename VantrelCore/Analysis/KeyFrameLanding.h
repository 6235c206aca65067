#pragma once
// Seeking a video straight onto one of its key frames. The index holds only
// when key frames are decoded; when one is shown is read from its packet,
// which is handed over so that decoding starts with it.

#include "Media/FFmpegHandles.h"

#include <cstdint>
#include <optional>

namespace vantrel {

// The stream read, and how its times turn into seconds from its start.
struct StreamClock {
    int index = -1;
    double timeBase = 0;
    double origin = 0;
};

struct LandedKeyFrame {
    double shown = 0;      // presentation time, in seconds from the stream's start
    ffmpeg::Packet packet; // the key frame's own, read but not yet decoded
};

// Seeks onto the key frame the index lists at `key` (stream time base, as the
// index holds it); nothing when it can't be landed on.
std::optional<LandedKeyFrame> landOnKeyFrame(AVFormatContext& input, const StreamClock& clock, int64_t key);

// Seeks onto the last key frame shown by `time` (within `slack`), so that no
// frame before it is decoded for nothing; nothing without a usable index.
std::optional<LandedKeyFrame> landOnKeyFrameShownBy(AVFormatContext& input, const StreamClock& clock, double time,
                                                    double slack);

// Seeks early enough before `time` that the seek lands on a key frame shown by
// then, by the decode times alone: for when no key frame can be landed on.
void seekWellBefore(AVFormatContext& input, const StreamClock& clock, double time);

// Makes the input read on from a key frame shown by `time`: the one landed on
// (its packet returned, to be decoded first), or else one found by seeking
// well before (nothing returned).
ffmpeg::Packet seekToKeyFrameShownBy(AVFormatContext& input, const StreamClock& clock, double time, double slack);

} // namespace vantrel
