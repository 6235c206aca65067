#pragma once
// One opened video whose packets several decoders take stretch by stretch, so
// that its index (megabytes per hour of source) is held once, not by each.

#include "Analysis/KeyFrameLanding.h"
#include "Media/FFmpegHandles.h"

#include <deque>
#include <filesystem>
#include <mutex>

namespace vantrel {

class SharedPackets {
public:
    // Takes over an input whose other streams are already discarded.
    SharedPackets(ffmpeg::InputContext input, StreamClock clock, std::filesystem::path source);

    const AVStream& stream() const { return *input_->streams[clock_.index]; }
    const StreamClock& clock() const { return clock_; }
    const std::filesystem::path& source() const { return source_; }

    // The picture's packets from the last key frame shown by `start` (within
    // `slack`), in decode order, up to the first decoded `margin` seconds
    // after `end` or more: every frame shown before `end` and what it refers
    // to. Safe to call on several threads at once. Throws
    // VantrelError::readerFailed.
    std::deque<ffmpeg::Packet> stretch(double start, double end, double slack, double margin);

private:
    std::mutex mutex_;
    ffmpeg::InputContext input_;
    StreamClock clock_;
    std::filesystem::path source_;
};

} // namespace vantrel
