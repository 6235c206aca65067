#pragma once
// One opened video whose packets several decoders take stretch by stretch, so
// that its index (megabytes per hour of source) is held once, not by each.

#include "Analysis/KeyFrameLanding.h"
#include "Media/FFmpegHandles.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>

namespace vantrel {

class SharedPackets {
public:
    // A stretch's packets in decode order, handed over a few megabytes at a time.
    struct Batch {
        std::deque<ffmpeg::Packet> packets;
        bool complete = false; // no more packets for the stretch
        double end = 0;
        double margin = 0;
        int64_t lastDts = AV_NOPTS_VALUE; // of the last packet handed, to go on after it
        int64_t lastPts = AV_NOPTS_VALUE;
        int64_t lastPos = -1;
    };

    // Takes over an input whose other streams are already discarded.
    // `batchBytes` bounds the packets handed over at once.
    SharedPackets(ffmpeg::InputContext input, StreamClock clock, std::filesystem::path source,
                  std::size_t batchBytes = std::size_t{32} << 20);

    // Calls `use` with the picture's stream, which reading may update meanwhile.
    template <class F>
    void withStream(F&& use) {
        const std::lock_guard lock(mutex_);
        use(static_cast<const AVStream&>(*input_->streams[clock_.index]));
    }
    const StreamClock& clock() const { return clock_; }
    const std::filesystem::path& source() const { return source_; }

    // The first packets of a stretch: from the last key frame shown by `start`
    // (within `slack`) on, up to the first decoded `margin` seconds after
    // `end` or more, so that every frame shown before `end` comes with what it
    // refers to. Safe to call on several threads at once, as is `more`.
    // Throws VantrelError::readerFailed.
    Batch stretch(double start, double end, double slack, double margin);
    // The stretch's packets after those of the batch before.
    Batch more(const Batch& before);

private:
    void collect(Batch& batch);
    void goOnAfter(const Batch& before);

    std::mutex mutex_;
    ffmpeg::InputContext input_;
    StreamClock clock_;
    std::filesystem::path source_;
    std::size_t batchBytes_;
    // The input stands just after this packet when a batch stopped short of its stretch's end.
    bool standsAfterBatch_ = false;
    int64_t standsAfterDts_ = AV_NOPTS_VALUE;
    int64_t standsAfterPos_ = -1;
};

} // namespace vantrel
