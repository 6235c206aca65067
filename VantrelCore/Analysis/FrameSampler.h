#pragma once
// Reads the frames of a stretch of a video at a fixed sampling rate, in
// presentation order, as full-range luma plus a small colour copy, turned to
// the picture's display orientation.

#include "Analysis/AnalysisFrame.h"
#include "Analysis/PicturePool.h"
#include "Analysis/SharedPackets.h"
#include "Media/FFmpegHandles.h"
#include "Model/TimeSpan.h"

#include <filesystem>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace vantrel::FrameSampler {

// Width of the colour copy handed with each frame (feature prints only need a
// small picture); smaller sources keep their own width.
inline constexpr int colourWidth = 640;
// Height of the luma handed with each frame: faces of 7 % of the frame are
// still 25 pixels there; shorter sources keep their own height.
inline constexpr int lumaHeight = 360;

// A decoded picture due for sampling, still in the decoder's own format, so
// that converting it can happen on another thread.
struct DuePicture {
    double t = 0;
    ffmpeg::Frame frame;
    int turns = 0; // quarter turns clockwise to display orientation
};

// The analysis frame of a due picture. Safe to call on several threads at once.
AnalysisFrame convert(const DuePicture& picture);
// The same, with the colour copy made on first use (see colourOf) from the
// decoded picture, which the frame keeps until then; large pictures are
// copied at once.
AnalysisFrame convertColourLater(DuePicture&& picture);

// One open video read stretch by stretch: later stretches continue decoding
// when no key frame lies between, instead of seeking again.
class Reader {
public:
    // Throws VantrelError::noVideoTrack, VantrelError::readerFailed and the
    // opener's MediaError. `decodeThreads` 0 leaves the number of decoding
    // threads to the picture's size; readers working side by side take one each.
    explicit Reader(const std::filesystem::path& source, int decodeThreads = 0);
    // A reader side by side with others, taking each stretch's packets from
    // the file they share.
    explicit Reader(std::shared_ptr<SharedPackets> packets, int decodeThreads = 1);

    // When the key frames the container's index lists within the span are
    // shown (presentation times, which with reordered frames come after the
    // decode times the index holds), in order; empty without an index. A
    // stretch starting at one of them is read from that key frame on. Only
    // before the file is shared.
    std::vector<double> keyFrameTimes(const TimeSpan& within);
    // Hands the opened file over for other readers to share; this reader
    // takes its packets from it too from then on, at most `batchBytes` at a time.
    std::shared_ptr<SharedPackets> shareInput(std::size_t batchBytes = std::size_t{32} << 20);
    // The bytes of one decoded picture, as stored (before any turn).
    std::size_t pictureBytes() const;
    // Pictures are decoded into the given pool's buffers and handed on as
    // they are; where the pool can't hold them, due ones are handed on as
    // copies in it rather than as the decoder's own. Call before reading.
    void shareCopies(std::shared_ptr<PicturePool> pool);

    // Calls `handle` for the first frame at or after each of span.start,
    // span.start + 1/fps, … before span.end, with 1 ms slack at both ends, so
    // that stretches meeting on that grid deliver together what one read of
    // them all would. After a gap in the source the next wanted time is half
    // a step after the frame just delivered. Frames that will never be
    // delivered are not decoded when the codec allows it.
    // Throws VantrelError::readerFailed, OperationCancelled when `stop` is
    // requested, and whatever `handle` throws.
    void read(const TimeSpan& span, double fps, const std::function<void(DuePicture&&)>& handle,
              std::stop_token stop = {});

private:
    void openDecoder(const AVStream& stream, int decodeThreads);
    bool keyFrameBetween(double from, double to) const;
    void seek(double time);
    void restartDecoding();
    void rewind();
    StreamClock clock() const { return StreamClock{streamIndex_, timeBase_, origin_}; }

    std::filesystem::path source_;
    ffmpeg::InputContext input_;
    ffmpeg::CodecContext decoder_;
    int streamIndex_ = -1;
    double timeBase_ = 0;
    double origin_ = 0;
    double frameDuration_ = 0; // 0 when the rate is not constant or unknown
    bool framePerPacket_ = false; // each packet holds one frame, and its time is that frame's
    int turns_ = 0;
    double position_ = -1;     // time of the last frame decoded; -1 before any
    bool ended_ = false;
    ffmpeg::Frame held_;       // decoded past the last stretch's end
    ffmpeg::Packet pending_;   // read by a seek, not yet decoded
    std::shared_ptr<SharedPackets> shared_;  // where the packets come from once the file is shared
    SharedPackets::Batch batch_; // the shared file's packets of the stretch being read
    std::shared_ptr<PicturePool> copies_;
};

// Reads one stretch with its own reader and converts each frame in turn.
void sample(const std::filesystem::path& source, const TimeSpan& span, double fps,
            const std::function<void(AnalysisFrame&&)>& handle, std::stop_token stop = {});

} // namespace vantrel::FrameSampler
