#pragma once
// The sound of a preview timeline, streamed forwards from an output time:
// the kept spans of the source's sound joined (each faded in and out as the
// render does), silence where the source has none, and the mute spans at
// zero. 48 kHz, stereo, interleaved 32-bit floats.

#include "Media/AudioDecoder.h"
#include "Model/TimeSpan.h"
#include "Preview/LivePreview.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel {

class PreviewSound final {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;

    // Positioned at output time `from`. A source that can't be read plays silence.
    PreviewSound(std::shared_ptr<const PreviewTimeline> timeline, double from, std::vector<TimeSpan> muted);

    // Appends the next `frames` frames of sound (silence past the end).
    void read(std::vector<float>& out, int64_t frames);

    // New mute spans (the scene's censor words changed), from the next read on.
    void setMuted(std::vector<TimeSpan> muted) { muted_ = std::move(muted); }

    // Output frame of the next sample.
    int64_t position() const { return position_; }

private:
    struct Piece {
        int64_t outputStart; // output frame where the kept span begins
        int64_t length;      // its frames
        int64_t sourceStart; // source frame of its first sample
    };

    // Source samples from frame q on, `count` of them, into `out`.
    void readSource(int64_t q, int64_t count, float* out);

    std::shared_ptr<const PreviewTimeline> timeline_;
    std::vector<TimeSpan> muted_;
    std::vector<Piece> pieces_;
    std::unique_ptr<AudioDecoder> decoder_;
    std::vector<float> buffer_;    // decoded source sound not yet used
    int64_t bufferStart_ = -1;     // source frame of buffer_[0]; -1 after a seek
    bool ended_ = false;
    int64_t position_ = 0;
};

} // namespace vantrel
