#include "Analysis/FrameSampler.h"

#include "Media/FFmpegHandles.h"
#include "Media/MediaError.h"
#include "Media/MediaInput.h"
#include "Media/VantrelError.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace vantrel::FrameSampler {

namespace {

class FrameConverter {
public:
    AnalysisFrame convert(const AVFrame& frame, double t, int turns) {
        AnalysisFrame result;
        result.t = t;
        const int w = frame.width, h = frame.height;
        result.luma.create(h, w, CV_8UC1);
        const int cw = std::min(colourWidth, w);
        const int ch = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * cw / w)));
        result.colour.create(ch, cw, CV_8UC3);
        const auto format = static_cast<AVPixelFormat>(frame.format);
        greyScaler_.reset(sws_getCachedContext(greyScaler_.release(), w, h, format, w, h, AV_PIX_FMT_GRAY8,
                                               SWS_POINT, nullptr, nullptr, nullptr));
        colourScaler_.reset(sws_getCachedContext(colourScaler_.release(), w, h, format, cw, ch, AV_PIX_FMT_BGR24,
                                                 SWS_AREA, nullptr, nullptr, nullptr));
        if (!greyScaler_ || !colourScaler_)
            throw VantrelError::readerFailed("unsupported picture format");
        // Most videos decode with black at 16: expand to full range before any
        // measure, or every dark cell would read as lit.
        const bool fullRange = frame.color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P ||
                               format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
        for (SwsContext* context : {greyScaler_.get(), colourScaler_.get()}) {
            int* inverse = nullptr;
            int* table = nullptr;
            int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
            if (sws_getColorspaceDetails(context, &inverse, &srcRange, &table, &dstRange, &brightness, &contrast,
                                         &saturation) >= 0)
                sws_setColorspaceDetails(context, inverse, fullRange ? 1 : 0, table, 1, brightness, contrast,
                                         saturation);
        }
        std::uint8_t* greyPlanes[4] = {result.luma.data, nullptr, nullptr, nullptr};
        int greyStrides[4] = {static_cast<int>(result.luma.step), 0, 0, 0};
        sws_scale(greyScaler_.get(), frame.data, frame.linesize, 0, h, greyPlanes, greyStrides);
        std::uint8_t* colourPlanes[4] = {result.colour.data, nullptr, nullptr, nullptr};
        int colourStrides[4] = {static_cast<int>(result.colour.step), 0, 0, 0};
        sws_scale(colourScaler_.get(), frame.data, frame.linesize, 0, h, colourPlanes, colourStrides);

        // Face boxes must share the orientation of the probed (displayed) size.
        if (turns != 0) {
            const int code = turns == 1 ? cv::ROTATE_90_CLOCKWISE : turns == 2 ? cv::ROTATE_180 : cv::ROTATE_90_COUNTERCLOCKWISE;
            cv::Mat turned;
            cv::rotate(result.luma, turned, code);
            result.luma = turned;
            cv::Mat turnedColour;
            cv::rotate(result.colour, turnedColour, code);
            result.colour = turnedColour;
        }
        return result;
    }

private:
    ffmpeg::ScaleContext greyScaler_;
    ffmpeg::ScaleContext colourScaler_;
};

} // namespace

void sample(const std::filesystem::path& source, const TimeSpan& span, double fps,
            const std::function<void(AnalysisFrame&&)>& handle, std::stop_token stop) {
    ffmpeg::InputContext input = openMediaInput(source);
    const int streamIndex = firstVideoStream(*input);
    if (streamIndex < 0)
        throw VantrelError::noVideoTrack(source);
    AVStream* stream = input->streams[streamIndex];
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex)
            input->streams[i]->discard = AVDISCARD_ALL;

    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw VantrelError::readerFailed("no decoder for the picture of " + source.filename().string());
    ffmpeg::CodecContext decoder(avcodec_alloc_context3(codec));
    if (!decoder)
        throw std::bad_alloc();
    int result = avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (result >= 0) {
        decoder->pkt_timebase = stream->time_base;
        // Threads pay off only for large pictures; small ones decode faster alone.
        decoder->thread_count = stream->codecpar->width * stream->codecpar->height > 640 * 360 ? 0 : 1;
        decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        result = avcodec_open2(decoder.get(), codec, nullptr);
    }
    if (result < 0)
        throw VantrelError::readerFailed(ffmpegErrorText(result));

    const double timeBase = av_q2d(stream->time_base);
    const double origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * timeBase : 0;
    const double first = std::max(span.start, 0.0);
    if (first > 0) {
        const auto target = static_cast<int64_t>(std::floor((first + origin) / timeBase));
        if (av_seek_frame(input.get(), streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(input.get(), streamIndex, stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0,
                          AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder.get());
    }

    const int turns = quarterTurns(*stream);
    const double step = 1.0 / fps;
    double next = span.start;
    FrameConverter converter;
    ffmpeg::Packet packet = ffmpeg::makePacket();
    ffmpeg::Frame frame = ffmpeg::makeFrame();
    bool draining = false;
    bool done = false;

    // Returns false once the span's end is passed.
    const auto take = [&](const AVFrame& decoded) {
        const int64_t pts = decoded.best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return true;
        const double t = pts * timeBase - origin;
        if (t >= span.end)
            return false;
        if (t < first - 0.001 || !(next <= t + 0.001))
            return true;
        handle(converter.convert(decoded, t, turns));
        next = std::max(next + step, t + step / 2);
        return true;
    };

    while (!done) {
        if (stop.stop_requested())
            throw OperationCancelled();
        if (!draining) {
            result = av_read_frame(input.get(), packet.get());
            if (result == AVERROR_EOF) {
                draining = true;
                avcodec_send_packet(decoder.get(), nullptr);
            } else if (result < 0) {
                throw VantrelError::readerFailed(ffmpegErrorText(result));
            } else {
                if (packet->stream_index == streamIndex)
                    result = avcodec_send_packet(decoder.get(), packet.get());
                av_packet_unref(packet.get());
                if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA)
                    throw VantrelError::readerFailed(ffmpegErrorText(result));
            }
        }
        while (true) {
            result = avcodec_receive_frame(decoder.get(), frame.get());
            if (result == AVERROR(EAGAIN))
                break;
            if (result == AVERROR_EOF) {
                done = true;
                break;
            }
            if (result < 0)
                throw VantrelError::readerFailed(ffmpegErrorText(result));
            if (stop.stop_requested())
                throw OperationCancelled();
            const bool more = take(*frame);
            av_frame_unref(frame.get());
            if (!more) {
                done = true;
                break;
            }
        }
    }
}

} // namespace vantrel::FrameSampler
