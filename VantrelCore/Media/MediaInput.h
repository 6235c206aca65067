#pragma once
// Opening a media file for reading. Paths may come from documents the agent
// writes, so FFmpeg is held to local regular files: only the "file" protocol,
// only container demuxers (no playlists, concat lists or image sequences that
// would pull in other files or the network).

#include "Media/FFmpegHandles.h"

#include <filesystem>
#include <optional>

namespace vantrel {

// Opens and probes the streams of a local file. A missing file, something that
// is not a regular file, or a file FFmpeg cannot read throws MediaError.
ffmpeg::InputContext openMediaInput(const std::filesystem::path& path);

// As openMediaInput, for reading the pictures only. Where an MP4 or QuickTime
// header already describes the picture track (codec setup, size, frame rate,
// length, reordering from its timing table) the streams are not probed: the
// probe decodes the first frames with a decoder of its own, which costs a
// newly opened reader more than the seek it is opened for.
ffmpeg::InputContext openMediaInputForPictures(const std::filesystem::path& path);

// The first video stream that is a picture track (not cover art), or -1.
int firstVideoStream(const AVFormatContext& context);
// The first audio stream, or -1.
int firstAudioStream(const AVFormatContext& context);

// The display rotation of a video stream in quarter turns clockwise (0 to 3),
// from the stream's display matrix; 0 when it has none.
int quarterTurns(const AVStream& stream);
// The exact display rotation in degrees clockwise (0 when none).
double rotationDegrees(const AVStream& stream);

// Reads the input's next packet into `packet`. Once the input has ended it
// tells the decoder to drain what it still holds and returns false; only hard
// failures throw.
bool readPacket(AVFormatContext& input, AVCodecContext& decoder, AVPacket& packet);
// Reads on to the input's next packet of the stream, passing over the other
// streams' packets; FFmpeg's result: negative at the end or on a failure.
int readPacketOf(AVFormatContext& input, int streamIndex, AVPacket& packet);
// Reads the input's next packet and hands it to the decoder when it belongs to
// the stream. A damaged packet is left to the decoder to conceal; only hard
// failures throw. Returns false once the input has ended, after telling the
// decoder to drain what it still holds.
bool sendNextPacket(AVFormatContext& input, AVCodecContext& decoder, AVPacket& packet, int streamIndex);
// Hands one packet already read to the decoder, as sendNextPacket does. With
// `dropUnreferencedBefore`, frames no other frame refers to are not decoded
// while they show before that time.
void sendPacket(const AVFormatContext& input, AVCodecContext& decoder, AVPacket& packet,
                std::optional<double> dropUnreferencedBefore = std::nullopt);

} // namespace vantrel

namespace vantrel {
// FFmpeg's own log lines would mix into the engine's standard-error protocol;
// failures reach callers as exceptions instead. Called by every opener.
void quietFFmpegLogs();
} // namespace vantrel
