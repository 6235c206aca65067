#pragma once
// Hands out the frames of one stretch of a video for times that only move
// forward: one seek when opened (or restarted), then each frame is decoded
// once. It keeps the frame now showing and the one after it.

#include "Media/DecodedFrame.h"
#include "Media/VideoDecoder.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

class SequentialFrames final {
public:
    // Opens `file` for the range start..end of its own timeline and reads the
    // first frame ahead. Errors as VideoDecoder's; a read failure while
    // reading ahead surfaces at the first frame() call.
    SequentialFrames(const std::filesystem::path& file, double start, double end);

    // The frame to show at `at`: the last frame whose time is at most
    // at + tolerance; before the first frame the first frame; after the last
    // the last. Nothing only when the range holds no frame. The pointer stays
    // valid until the next call. Times must not decrease; an earlier time
    // gets the frame now showing. A failed read throws readerFailed, again on
    // every later call.
    const DecodedFrame* frame(double at, double tolerance);

    // Moves to the range start..end on the open decoder, as if newly opened
    // there. A start ahead of what is decoded, with no key frame between,
    // decodes on from here instead of seeking back to that key frame.
    void restart(double start, double end);

    bool finished() const { return finished_; }
    int width() const { return decoder_.width(); }
    int height() const { return decoder_.height(); }

private:
    std::optional<DecodedFrame> readAhead();
    std::optional<DecodedFrame> decodeOne();
    void seekFor(double start);
    void position(double start);

    VideoDecoder decoder_;
    double start_;
    double end_;
    std::optional<DecodedFrame> current_;
    std::optional<DecodedFrame> next_;
    std::optional<DecodedFrame> queued_; // a frame read past the one before the range start
    std::deque<DecodedFrame> replay_;     // frames already decoded, handed out again after a restart
    bool finished_ = false;
    bool closeSeek_ = false; // the last seek went to the closest key frame by decode time
    std::string failure_;
};

} // namespace vantrel
