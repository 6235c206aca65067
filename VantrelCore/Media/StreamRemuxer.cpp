/*
 * Copies packets of chosen streams into a new container without decoding them. Each track gets a
 * Source that reads its own input and keeps one packet ready, and the output gets one matching
 * stream per track. The main loop always writes the Source whose next packet is earliest, measured
 * in seconds from that track's own start. Timestamps are shifted so each track begins at zero,
 * then rescaled to the output stream's time base. Any thrown failure removes the partial file.
 */
#include "Media/StreamRemuxer.h"

#include "Media/FFmpegHandles.h"
#include "Media/MediaInput.h"
#include "Media/VantrelError.h"

extern "C" {
#include <libavutil/display.h>
}

#include <system_error>

namespace vantrel {

namespace {

std::string ffmpegText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct Source {
    ffmpeg::InputContext input;
    AVStream* stream = nullptr;
    AVStream* output = nullptr;
    int64_t start = 0;  // in the input stream's time base
    int64_t end = 0;    // start + length, same base
    ffmpeg::Packet next = ffmpeg::makePacket();
    bool ended = false;

    // The next packet of the stream inside the kept length, or ended.
    void advance() {
        // Skips packets of other streams. It ends for good at end of file or at the first packet
        // whose decode time reaches `end`, and it skips packets shown at or after `end` that still
        // decode earlier. Once ended, the packet is left empty.
        while (!ended) {
            av_packet_unref(next.get());
            const int result = av_read_frame(input.get(), next.get());
            if (result == AVERROR_EOF) {
                ended = true;
                break;
            }
            if (result < 0) throw VantrelError::writerFailed(ffmpegText(result));
            if (next->stream_index != stream->index) continue;
            const int64_t decodeTime = next->dts != AV_NOPTS_VALUE ? next->dts : next->pts;
            if (decodeTime != AV_NOPTS_VALUE && decodeTime >= end) {
                ended = true;
                break;
            }
            const int64_t showTime = next->pts != AV_NOPTS_VALUE ? next->pts : decodeTime;
            if (showTime != AV_NOPTS_VALUE && showTime >= end) continue;
            return;
        }
        av_packet_unref(next.get());
    }

    double nextSeconds() const {
        const int64_t time = next->dts != AV_NOPTS_VALUE ? next->dts : next->pts;
        // Seconds from the stream's own start, so tracks from different files compare on one
        // clock; a packet with no time counts as 0 and so sorts first.
        return time == AV_NOPTS_VALUE ? 0 : double(time - start) * av_q2d(stream->time_base);
    }
};

void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

} // namespace

RemuxOutcome remuxTracks(const std::vector<RemuxTrack>& tracks, const std::filesystem::path& target,
                         const std::string& muxer) {
    std::vector<Source> sources;
    for (const RemuxTrack& track : tracks) {
        Source source;
        source.input = openMediaInput(track.file);
        source.stream = source.input->streams[track.stream];
        source.start = source.stream->start_time != AV_NOPTS_VALUE ? source.stream->start_time : 0;
        // The length is scaled to AV_TIME_BASE and then to the stream's time base: 2.5 s in a
        // 1/90000 base is 225000 ticks past the start.
        source.end = source.start + av_rescale_q(int64_t(track.length * AV_TIME_BASE), AV_TIME_BASE_Q,
                                                 source.stream->time_base);
        sources.push_back(std::move(source));
    }

    AVFormatContext* raw = nullptr;
    // A muxer name FFmpeg doesn't know gives containerRefused before anything touches the disk.
    if (avformat_alloc_output_context2(&raw, nullptr, muxer.c_str(), target.c_str()) < 0 || !raw)
        return RemuxOutcome::containerRefused;
    ffmpeg::OutputContext output(raw);
    for (Source& source : sources) {
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, source.stream->codecpar) < 0)
            throw VantrelError::writerFailed("no video track");
        // A zero tag lets the muxer pick its own tag for the codec rather than keep the source
        // container's.
        stream->codecpar->codec_tag = 0;
        stream->time_base = source.stream->time_base;
        // The picture's rotation travels as side data, never re-encoded.
        size_t size = 0;
        if (const uint8_t* matrix = av_stream_get_side_data(source.stream, AV_PKT_DATA_DISPLAYMATRIX, &size)) {
            if (uint8_t* copy = av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, size))
                std::copy(matrix, matrix + size, copy);
        }
        source.output = stream;
    }
    // avformat_query_codec returns 0 only when the muxer cannot store the codec, so an unknown
    // answer goes ahead.
    for (const Source& source : sources)
        if (avformat_query_codec(output->oformat, source.stream->codecpar->codec_id, FF_COMPLIANCE_NORMAL) == 0)
            return RemuxOutcome::containerRefused;

    // Any file already at the target is removed before opening, so a later failure leaves nothing
    // there.
    removeQuietly(target);
    if (int result = avio_open(&output->pb, target.c_str(), AVIO_FLAG_WRITE); result < 0)
        throw VantrelError::writerFailed(ffmpegText(result));
    bool done = false;
    try {
        // A header the muxer rejects counts as containerRefused; the output is closed before the
        // file is removed.
        if (avformat_write_header(output.get(), nullptr) < 0) {
            output.reset();
            removeQuietly(target);
            return RemuxOutcome::containerRefused;
        }
        for (Source& source : sources) source.advance();
        for (;;) {
            Source* earliest = nullptr;
            for (Source& source : sources)
                if (!source.ended && (!earliest || source.nextSeconds() < earliest->nextSeconds())) earliest = &source;
            if (!earliest) break;
            AVPacket* packet = earliest->next.get();
            // Subtracting the track's start makes each track begin at zero in the new file.
            if (packet->pts != AV_NOPTS_VALUE) packet->pts -= earliest->start;
            if (packet->dts != AV_NOPTS_VALUE) packet->dts -= earliest->start;
            av_packet_rescale_ts(packet, earliest->stream->time_base, earliest->output->time_base);
            packet->stream_index = earliest->output->index;
            packet->pos = -1;
            if (int result = av_interleaved_write_frame(output.get(), packet); result < 0)
                throw VantrelError::writerFailed(ffmpegText(result));
            earliest->advance();
        }
        if (int result = av_write_trailer(output.get()); result < 0)
            throw VantrelError::writerFailed(ffmpegText(result));
        done = true;
    } catch (...) {
        output.reset();
        removeQuietly(target);
        throw;
    }
    output.reset();
    if (!done) removeQuietly(target);
    return RemuxOutcome::written;
}

} // namespace vantrel
