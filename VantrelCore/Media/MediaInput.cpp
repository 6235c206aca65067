/*
 * Opens local media files through FFmpeg with restricted protocol and demuxer lists, finds the
 * picture and sound streams, reads their rotation, and moves packets from demuxer to decoder.
 * openDemuxer is the common start. openMediaInput then always probes the streams, while
 * openMediaInputForPictures skips the probe when describedByHeader finds a complete
 * QuickTime-family header. The packet helpers read with av_read_frame, hand matching packets to
 * avcodec_send_packet, and send a null packet at the end of input so the decoder drains.
 */
#include "Media/MediaInput.h"

#include "Media/MediaError.h"
#include "Media/VantrelError.h"

#include <cerrno>
#include <mutex>
#include <cmath>
#include <new>
#include <string_view>
#include <sys/stat.h>

extern "C" {
#include <libavutil/display.h>
}

namespace vantrel {

namespace ffmpeg {

Frame makeFrame() {
    Frame frame(av_frame_alloc());
    // A null result from the allocator becomes std::bad_alloc; the three makers share this rule.
    if (!frame) throw std::bad_alloc();
    return frame;
}

Packet makePacket() {
    Packet packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    return packet;
}

Frame referenceTo(const AVFrame& frame) {
    Frame reference(av_frame_clone(&frame));
    if (!reference) throw std::bad_alloc();
    return reference;
}

} // namespace ffmpeg

namespace {

// The demuxers a source, B-roll, bumper or sound file may need. Anything that
// reads other files by reference (hls, concat, image2 sequences) is left out.
constexpr const char* allowedFormats =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpegts,wav,w64,mp3,aac,flac,ogg,aiff,caf,"
    "png_pipe,jpeg_pipe,webp_pipe";

} // namespace

void quietFFmpegLogs() {
    static std::once_flag once;
    // call_once sets the level once per process, whichever thread opens a file first.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

namespace {

ffmpeg::InputContext openDemuxer(const std::filesystem::path& path) {
    quietFFmpegLogs();
    const std::string name = path.filename().string();
    struct stat info {};
    // The path is checked before FFmpeg sees it: a missing path throws with the errno text, and a
    // folder or device throws EINVAL.
    if (::stat(path.c_str(), &info) != 0) throw MediaError(AVERROR(errno), name + ": " + ffmpegErrorText(AVERROR(errno)));
    if (!S_ISREG(info.st_mode)) throw MediaError(AVERROR(EINVAL), name + ": not a regular file");

    // An absolute path behind "file:" so no part of the name is read as a protocol.
    const std::string url = "file:" + std::filesystem::absolute(path).string();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", allowedFormats, 0);
    std::unique_ptr<AVDictionary, ffmpeg::DictionaryDeleter> optionsOwner;

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) throw std::bad_alloc();
    int result = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    // avformat_open_input leaves in `options` whatever it did not use, so ownership is taken only
    // after the call.
    optionsOwner.reset(options);
    if (result < 0) throw MediaError(result, name + ": " + ffmpegErrorText(result)); // raw is freed on failure
    return ffmpeg::InputContext(raw);
}

bool describedByHeader(const AVFormatContext& context) {
    // Only the QuickTime family: its header carries each track's codec setup
    // and the reordering depth its timing table implies; other containers
    // leave that to the probe.
    if (std::string_view(context.iformat->name).substr(0, 4) != "mov,") return false;
    // A missing or zero container duration means the header alone is not enough.
    if (context.duration == AV_NOPTS_VALUE || context.duration <= 0) return false;
    const int index = firstVideoStream(context);
    if (index < 0) return false;
    const AVStream& video = *context.streams[index];
    const AVCodecParameters& codec = *video.codecpar;
    const bool rateKnown = (video.avg_frame_rate.num > 0 && video.avg_frame_rate.den > 0) ||
                           (video.r_frame_rate.num > 0 && video.r_frame_rate.den > 0);
    // The codec id, picture size, codec extradata and a frame rate must all be present to skip the
    // probe.
    return codec.codec_id != AV_CODEC_ID_NONE && codec.width > 0 && codec.height > 0 && codec.extradata_size > 0 &&
           rateKnown;
}

} // namespace

ffmpeg::InputContext openMediaInput(const std::filesystem::path& path) {
    ffmpeg::InputContext context = openDemuxer(path);
    checkFFmpeg(avformat_find_stream_info(context.get(), nullptr), path.filename().string());
    return context;
}

ffmpeg::InputContext openMediaInputForPictures(const std::filesystem::path& path) {
    ffmpeg::InputContext context = openDemuxer(path);
    if (!describedByHeader(*context))
        checkFFmpeg(avformat_find_stream_info(context.get(), nullptr), path.filename().string());
    return context;
}

int firstVideoStream(const AVFormatContext& context) {
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream* stream = context.streams[i];
        // Cover art is carried as a video stream with the attached-picture flag, so it is passed
        // over.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return static_cast<int>(i);
    }
    return -1;
}

int firstAudioStream(const AVFormatContext& context) {
    for (unsigned i = 0; i < context.nb_streams; ++i)
        if (context.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return static_cast<int>(i);
    return -1;
}

double rotationDegrees(const AVStream& stream) {
    const uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0;
    // FFmpeg reports counter-clockwise degrees; a phone's "rotate=90" reads -90.
    double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(degrees)) return 0;
    degrees = std::fmod(degrees, 360.0);
    // A matrix of 90 counter-clockwise gives -90, fmod keeps -90, and adding 360 gives 270.
    if (degrees < 0) degrees += 360.0;
    return degrees;
}

int quarterTurns(const AVStream& stream) {
    // 270 gives 3; 350 rounds to 4 and the modulo folds it to 0.
    return static_cast<int>(std::lround(rotationDegrees(stream) / 90.0)) % 4;
}

bool readPacket(AVFormatContext& input, AVCodecContext& decoder, AVPacket& packet) {
    const int result = av_read_frame(&input, &packet);
    if (result == AVERROR_EOF) {
        // The null packet starts the decoder's drain; the caller then receives the remaining
        // frames.
        avcodec_send_packet(&decoder, nullptr);
        return false;
    }
    if (result < 0) throw VantrelError::readerFailed(ffmpegErrorText(result));
    return true;
}

int readPacketOf(AVFormatContext& input, int streamIndex, AVPacket& packet) {
    int result;
    while ((result = av_read_frame(&input, &packet)) >= 0 && packet.stream_index != streamIndex)
        av_packet_unref(&packet);
    return result;
}

bool sendNextPacket(AVFormatContext& input, AVCodecContext& decoder, AVPacket& packet, int streamIndex) {
    if (!readPacket(input, decoder, packet)) return false;
    if (packet.stream_index == streamIndex) sendPacket(input, decoder, packet);
    // The packet is released whether or not it was sent, so it is ready for the next read.
    av_packet_unref(&packet);
    return true;
}

void sendPacket(const AVFormatContext& input, AVCodecContext& decoder, AVPacket& packet,
                std::optional<double> dropUnreferencedBefore) {
    if (dropUnreferencedBefore) {
        const bool early = packet.pts != AV_NOPTS_VALUE &&
                           packet.pts * av_q2d(input.streams[packet.stream_index]->time_base) < *dropUnreferencedBefore;
        // skip_frame is touched only when a time is given, so a call without one keeps whatever
        // the last call set.
        decoder.skip_frame = early ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    }
    const int result = avcodec_send_packet(&decoder, &packet);
    // EAGAIN and invalid data pass without throwing; any other failure releases the packet before
    // throwing.
    if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA) {
        av_packet_unref(&packet);
        throw VantrelError::readerFailed(ffmpegErrorText(result));
    }
}

} // namespace vantrel
