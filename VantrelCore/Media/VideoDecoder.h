#pragma once
// Decodes the first video track of a local file forwards, in presentation
// order, with FFmpeg's frame threads. Shared by the sequential reader, frame
// grabbing and the analysis sampler.

#include "Media/DecodedFrame.h"
#include "Media/FFmpegHandles.h"

#include <filesystem>
#include <optional>

namespace vantrel {

class VideoDecoder {
public:
    // How far before a wanted time readers seek: key frames are found by
    // decode time, which runs ahead of presentation time when frames are reordered.
    static constexpr double seekPreRoll = 0.5;

    // Opens the file: MediaError when FFmpeg can't read it, VantrelError
    // noVideoTrack without a picture track, readerFailed when the decoder
    // won't start.
    explicit VideoDecoder(const std::filesystem::path& file);

    // Upright picture size and the stream's quarter turns clockwise.
    int width() const;
    int height() const;
    int quarterTurns() const { return quarterTurns_; }
    // Nominal frames per second (0 when unknown).
    double frameRate() const;
    // The file's length in seconds (0 when unknown).
    double duration() const;

    // Jumps to the key frame at or before `seconds`; the next frames may start
    // earlier than asked, never later.
    void seek(double seconds);

    // The time of the key frame seek(seconds) would land on, from the
    // container's index; nothing when the index does not know.
    std::optional<double> keyFrameAtOrBefore(double seconds) const;

    // Until the next seek, frames no other frame refers to are not decoded
    // while they show before `seconds`: reaching a time after a seek costs less.
    void dropUnreferencedBefore(double seconds) { dropBefore_ = seconds; }

    // The next picture, or nothing at the end of the track. A read or decode
    // failure throws VantrelError readerFailed.
    std::optional<DecodedFrame> next();

private:
    // Reads the packet a seek to `timestamp` landed on and holds it; whether
    // the decoder may take it without being emptied.
    bool landedOnFreshStart(int64_t timestamp);
    // Seeks the input to `timestamp` again and empties the decoder.
    void flushTo(int64_t timestamp);
    // Drops every frame the decoder holds or is decoding.
    void emptyDecoder();
    void dropHeldPacket();
    void sendOnePacket();
    bool passesOver(const AVPacket& packet) const;
    bool keepsTablesAcross(const AVPacket& key) const;

    std::filesystem::path file_;
    ffmpeg::InputContext input_;
    ffmpeg::CodecContext decoder_;
    // The packet read and not yet sent: after a seek, the one it landed on,
    // read ahead to see whether the decoder must be emptied.
    ffmpeg::Packet held_;
    bool holding_ = false;
    int64_t seekTimestamp_ = 0;
    // The decode time of the last packet sent since the last seek, if any.
    int64_t lastSentDts_ = AV_NOPTS_VALUE;
    // After a seek that kept the decoder's state, frames still held from before
    // come out first: they are passed over until the key frame's own picture.
    std::optional<int64_t> awaitedKey_;
    int staleFramesLeft_ = 0;
    int streamIndex_ = -1;
    int quarterTurns_ = 0;
    bool draining_ = false;
    bool ended_ = false;
    double lastTime_ = -1;
    std::optional<double> dropBefore_;
};

} // namespace vantrel
