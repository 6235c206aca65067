#pragma once
// Encodes the frames of one clip render (intro, clip, outro) and its sound into
// an MP4: H.264 High with BT.709 tags, AAC-LC 48 kHz stereo, the index at the
// front. Written to the hidden work file renders/.<id>.partial.mp4 and moved
// over renders/<id>.mp4 with one rename only when complete.

#include "Media/FFmpegHandles.h"
#include "Media/FrameDuration.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <stop_token>
#include <string>
#include <vector>

namespace vantrel {

struct ClipWriterSettings {
    int width = 1080;
    int height = 1920;
    FrameDuration frameDuration;
    int64_t videoBitrate = 5'800'000;  // for 1920 x 1080, scaled by the output's pixel count
    int64_t audioBitrate = 160'000;
    std::string preset = "veryfast";   // x264 speed; not part of what a render looks like
};

// The finished file's facts.
struct WrittenVideo {
    std::filesystem::path file;
    int64_t framesWritten = 0;
    double duration = 0;  // frames written x frame duration
    int64_t bytes = 0;    // 0 when the size can't be read
};

class ClipWriter {
public:
    using Progress = std::function<void(double fraction, const std::string& phase)>;

    // Creates renders/ in `rendersFolder`'s place, removes an old work file and
    // starts the encoders. `sound` is the whole output's sound (48 kHz stereo
    // interleaved); it is padded with silence to the picture's length plus
    // 0.1 s. An id outside the clip id grammar is refused (unsupported).
    ClipWriter(const std::filesystem::path& rendersFolder, const std::string& clipID, const ClipWriterSettings& settings,
               std::vector<float> sound, double introDuration, double clipDuration, double outroDuration,
               Progress progress = {}, std::stop_token stop = {});
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // The average video bit rate for a size: videoBitrate x w x h / 2,073,600.
    static int64_t averageBitrate(int64_t videoBitrate, int width, int height);
    // The longest key-frame distance in frames: two seconds.
    static int keyFrameInterval(FrameDuration frameDuration);

    // Appends one output frame (BGRA, width x height) at the next frame time,
    // then feeds the sound up to the end of that frame. Checks for cancellation.
    void appendFrame(const cv::Mat& bgra);
    // The same for a frame already in yuv420p at the output size.
    void appendFrame(const AVFrame& yuv420p);

    // Ends a part (an intro, the clip) planned to end at output frame
    // `plannedEnd`. When it wrote fewer frames (its source had fewer
    // pictures), its sound past the last written frame is dropped, so the next
    // part's picture and sound still start together.
    void endPart(int64_t plannedEnd);

    int64_t framesWritten() const { return framesWritten_; }
    int64_t totalFrames() const { return totalFrames_; }
    const std::filesystem::path& partialFile() const { return partialFile_; }
    const std::filesystem::path& finalFile() const { return finalFile_; }

    // Ends the sound at the last frame, completes the file and moves it over
    // renders/<id>.mp4. A render without a single frame is a failure
    // (writerFailed), never an empty clip. Side files (captions, poster) given
    // here are written beside it first and moved into place right after the
    // video, so a failure before the move changes nothing under final names.
    struct SideFile {
        std::filesystem::path target;
        std::string bytes;
    };
    WrittenVideo finish(const std::vector<SideFile>& sideFiles = {});

private:
    void encodeVideo(AVFrame* frame);
    void feedAudio(int64_t target);
    void encodeAudio(AVFrame* frame);
    void drain(AVCodecContext* codec, AVStream* stream);
    void checkCancelled() const;

    ClipWriterSettings settings_;
    std::filesystem::path partialFile_;
    std::filesystem::path finalFile_;
    std::vector<float> sound_;
    Progress progress_;
    std::stop_token stop_;

    ffmpeg::OutputContext output_;
    ffmpeg::CodecContext video_;
    ffmpeg::CodecContext audio_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    ffmpeg::ScaleContext toYuv_;
    ffmpeg::Frame videoFrame_;
    ffmpeg::Frame audioFrame_;
    ffmpeg::Packet packet_;

    int64_t framesWritten_ = 0;
    int64_t totalFrames_ = 0;
    int64_t audioPosition_ = 0;
    bool audioDone_ = false;
    bool finished_ = false;
};

} // namespace vantrel
