#include "Analysis/FrameSampler.h"

#include "Analysis/LumaReduction.h"
#include "Analysis/RecyclingMatAllocator.h"

#include "Media/MediaError.h"
#include "Media/MediaInput.h"
#include "Media/ScalerTarget.h"
#include "Media/VantrelError.h"

#include <opencv2/core.hpp>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vantrel::FrameSampler {

namespace {

constexpr double slack = 0.001;

// Most videos decode with black at 16: such luma is expanded to full range
// before any measure, or every dark cell would read as lit.
bool isFullRange(const AVFrame& frame) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    return frame.color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
           format == AV_PIX_FMT_YUVJ444P;
}

// The factor by which the picture's luma plane shrinks to the given size when
// that is a whole one and the plane plain 8-bit luma; 0 otherwise.
int wholeLumaFactor(const AVFrame& frame, int width, int height) {
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    constexpr auto notLuma = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM |
                             AV_PIX_FMT_FLAG_HWACCEL;
    if (!format || (format->flags & notLuma) || format->nb_components < 1 || format->comp[0].plane != 0 ||
        format->comp[0].step != 1 || format->comp[0].depth != 8 || format->comp[0].shift != 0 ||
        format->comp[0].offset != 0 || !frame.data[0])
        return 0;
    const int factor = frame.width / width;
    return factor >= 1 && factor <= 16 && width * factor == frame.width && height * factor == frame.height ? factor : 0;
}

class FrameConverter {
public:
    AnalysisFrame convert(const AVFrame& frame, double t, int turns, bool withColour) {
        AnalysisFrame result;
        result.t = t;
        const int w = frame.width, h = frame.height;
        // The luma is reduced only when the picture is larger than needed, and
        // then averaged; at its own size it is the decoder's plane, range-expanded.
        const double lumaScale = std::min(1.0, static_cast<double>(lumaHeight) / std::min(w, h));
        const int lw = std::max(1, static_cast<int>(std::lround(w * lumaScale)));
        const int lh = std::max(1, static_cast<int>(std::lround(h * lumaScale)));
        result.luma = scalerTarget(lh, lw, CV_8UC1, &recyclingMatAllocator());
        if (const int factor = wholeLumaFactor(frame, lw, lh)) {
            reduceLuma(LumaPlane{frame.data[0], frame.linesize[0], w, h, isFullRange(frame)}, factor, result.luma);
        } else {
            greyScaler_.reset(sws_getCachedContext(greyScaler_.release(), w, h,
                                                   static_cast<AVPixelFormat>(frame.format), lw, lh, AV_PIX_FMT_GRAY8,
                                                   lumaScale < 1.0 ? SWS_AREA : SWS_POINT, nullptr, nullptr, nullptr));
            scale(greyScaler_.get(), frame, result.luma);
        }
        result.luma = turned(result.luma, turns);
        if (withColour)
            result.colour = colour(frame, turns);
        return result;
    }

    cv::Mat colour(const AVFrame& frame, int turns) {
        const int w = frame.width, h = frame.height;
        const int cw = std::min(colourWidth, w);
        const int ch = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * cw / w)));
        cv::Mat picture = scalerTarget(ch, cw, CV_8UC3, &recyclingMatAllocator());
        const auto format = static_cast<AVPixelFormat>(frame.format);
        colourScaler_.reset(sws_getCachedContext(colourScaler_.release(), w, h, format, cw, ch, AV_PIX_FMT_BGR24, SWS_AREA,
                                                 nullptr, nullptr, nullptr));
        scale(colourScaler_.get(), frame, picture);
        return turned(picture, turns);
    }

private:
    static void scale(SwsContext* context, const AVFrame& frame, cv::Mat& out) {
        if (!context)
            throw VantrelError::readerFailed("unsupported picture format");
        const bool fullRange = isFullRange(frame);
        int* inverse = nullptr;
        int* table = nullptr;
        int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
        if (sws_getColorspaceDetails(context, &inverse, &srcRange, &table, &dstRange, &brightness, &contrast,
                                     &saturation) >= 0)
            sws_setColorspaceDetails(context, inverse, fullRange ? 1 : 0, table, 1, brightness, contrast, saturation);
        std::uint8_t* planes[4] = {out.data, nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(out.step), 0, 0, 0};
        sws_scale(context, frame.data, frame.linesize, 0, frame.height, planes, strides);
    }

    // Face boxes must share the orientation of the probed (displayed) size.
    static cv::Mat turned(const cv::Mat& picture, int turns) {
        if (turns == 0)
            return picture;
        const int code = turns == 1   ? cv::ROTATE_90_CLOCKWISE
                         : turns == 2 ? cv::ROTATE_180
                                      : cv::ROTATE_90_COUNTERCLOCKWISE;
        cv::Mat result;
        cv::rotate(picture, result, code);
        return result;
    }

    ffmpeg::ScaleContext greyScaler_;
    ffmpeg::ScaleContext colourScaler_;
};

// Scaler contexts are not shared between threads; each keeps its own.
FrameConverter& converter() {
    thread_local FrameConverter converter;
    return converter;
}

// Pictures up to this size are kept until their colour copy is asked for;
// larger ones are copied at once, so that samples in flight stay small.
constexpr int largestKeptPicture = 1920 * 1088;

} // namespace

AnalysisFrame convert(const DuePicture& picture) {
    return converter().convert(*picture.frame, picture.t, picture.turns, true);
}

AnalysisFrame convertColourLater(DuePicture&& picture) {
    const AVFrame& frame = *picture.frame;
    if (frame.width * frame.height > largestKeptPicture)
        return convert(picture);
    AnalysisFrame result = converter().convert(frame, picture.t, picture.turns, false);
    auto kept = std::make_shared<ffmpeg::Frame>(std::move(picture.frame));
    result.laterColour = std::make_shared<const LaterPicture>(
        [kept, turns = picture.turns] { return converter().colour(**kept, turns); });
    return result;
}

Reader::Reader(const std::filesystem::path& source, int decodeThreads)
    : source_(source), input_(openMediaInput(source)) {
    streamIndex_ = firstVideoStream(*input_);
    if (streamIndex_ < 0)
        throw VantrelError::noVideoTrack(source);
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex_)
            input_->streams[i]->discard = AVDISCARD_ALL;
    openDecoder(*input_->streams[streamIndex_], decodeThreads);
}

Reader::Reader(std::shared_ptr<SharedPackets> packets, int decodeThreads)
    : source_(packets->source()), shared_(std::move(packets)) {
    streamIndex_ = shared_->clock().index;
    shared_->withStream([&](const AVStream& stream) { openDecoder(stream, decodeThreads); });
}

void Reader::openDecoder(const AVStream& stream, int decodeThreads) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        throw VantrelError::readerFailed("no decoder for the picture of " + source_.filename().string());
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        throw std::bad_alloc();
    int result = avcodec_parameters_to_context(decoder_.get(), stream.codecpar);
    if (result >= 0) {
        decoder_->pkt_timebase = stream.time_base;
        // Threads pay off only for large pictures; small ones decode faster alone.
        decoder_->thread_count =
            decodeThreads > 0 ? decodeThreads : stream.codecpar->width * stream.codecpar->height > 640 * 360 ? 0 : 1;
        decoder_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        // The deblocking filter smooths block edges for the eye; the picture
        // is analysed at half size or less, where they hardly show. Without it
        // real H.264 footage decodes a sixth cheaper, and faces were found in
        // more of its frames, not fewer.
        decoder_->skip_loop_filter = AVDISCARD_ALL;
        result = avcodec_open2(decoder_.get(), codec, nullptr);
    }
    if (result < 0)
        throw VantrelError::readerFailed(ffmpegErrorText(result));

    // Some codecs pack several frames into one packet (MPEG-4 Part 2's packed
    // B-frames in AVI, VP9's superframes): the packet's time then says
    // nothing of the frames inside, and skipping by it would drop due ones.
    framePerPacket_ = codec->id == AV_CODEC_ID_H264 || codec->id == AV_CODEC_ID_HEVC;
    timeBase_ = av_q2d(stream.time_base);
    origin_ = stream.start_time != AV_NOPTS_VALUE ? stream.start_time * timeBase_ : 0;
    turns_ = quarterTurns(stream);
    // Which frames are due can be told from packet times alone only at a
    // constant, known rate.
    if (stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0 &&
        av_cmp_q(stream.avg_frame_rate, stream.r_frame_rate) == 0)
        frameDuration_ = 1 / av_q2d(stream.avg_frame_rate);
}

std::shared_ptr<SharedPackets> Reader::shareInput(std::size_t batchBytes) {
    if (!shared_) {
        pending_.reset();
        shared_ = std::make_shared<SharedPackets>(std::move(input_), clock(), source_, batchBytes);
    }
    return shared_;
}

void Reader::shareCopies(std::shared_ptr<PicturePool> pool) {
    copies_ = std::move(pool);
    if (copies_)
        copies_->lendTo(*decoder_);
}

std::vector<double> Reader::keyFrameTimes(const TimeSpan& within) {
    if (!input_)
        return {};
    AVStream* stream = input_->streams[streamIndex_];
    // Noted first: reading may add to the index, which moves its entries.
    std::vector<int64_t> stamps;
    const int count = avformat_index_get_entries_count(stream);
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        if (!entry || !(entry->flags & AVINDEX_KEYFRAME) || entry->timestamp == AV_NOPTS_VALUE)
            continue;
        const double decoded = entry->timestamp * timeBase_ - origin_;
        // A key frame decoded just before the span may be shown in it.
        if (decoded < within.start && !stamps.empty())
            stamps.pop_back();
        if (decoded > within.end)
            break;
        stamps.push_back(entry->timestamp);
    }
    std::vector<double> times;
    for (const int64_t stamp : stamps) {
        const std::optional<LandedKeyFrame> key = landOnKeyFrame(*input_, clock(), stamp);
        if (key && key->shown >= within.start && key->shown <= within.end)
            times.push_back(key->shown);
    }
    rewind();
    std::sort(times.begin(), times.end());
    return times;
}

std::size_t Reader::pictureBytes() const {
    const AVCodecContext& picture = *decoder_;
    const int size = av_image_get_buffer_size(picture.pix_fmt, picture.width, picture.height, 1);
    return size > 0 ? static_cast<std::size_t>(size) : static_cast<std::size_t>(picture.width) * picture.height * 4;
}

bool Reader::keyFrameBetween(double from, double to) const {
    const AVStream* stream = input_->streams[streamIndex_];
    if (avformat_index_get_entries_count(stream) <= 0)
        return to - from > 5; // no index: a seek pays off only over a long gap
    const auto target = static_cast<int64_t>(std::floor((to + origin_) / timeBase_));
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(const_cast<AVStream*>(stream), target,
                                                                      AVSEEK_FLAG_BACKWARD);
    return !key || key->timestamp * timeBase_ - origin_ > from;
}

void Reader::seek(double time) {
    pending_ = seekToKeyFrameShownBy(*input_, clock(), time, slack);
    restartDecoding();
}

// Nothing decoded before counts any more.
void Reader::restartDecoding() {
    avcodec_flush_buffers(decoder_.get());
    held_.reset();
    position_ = -1;
    ended_ = false;
}

// Back to the start, as freshly opened.
void Reader::rewind() {
    pending_.reset();
    AVStream* stream = input_->streams[streamIndex_];
    av_seek_frame(input_.get(), streamIndex_, stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0,
                  AVSEEK_FLAG_BACKWARD);
}

void Reader::read(const TimeSpan& span, double fps, const std::function<void(DuePicture&&)>& handle,
                  std::stop_token stop) {
    const double first = std::max(span.start, 0.0);
    if (shared_) {
        // Packed frames carry no time of their own: a little more is taken for them.
        batch_ = shared_->stretch(first, span.end, slack, framePerPacket_ ? 0 : 1);
        restartDecoding();
    } else {
        const bool fresh = position_ < 0 && !ended_ && !held_;
        if (fresh ? (first > 0 && keyFrameBetween(-1, first + slack))
                  : (ended_ || first <= position_ || keyFrameBetween(position_, first + slack)))
            seek(first);
    }

    const double step = 1.0 / fps;
    double next = span.start;
    // Frames of a constant rate at least twice the sampling rate fall on a grid:
    // one is due only when a wanted time lies between it and the frame before.
    const bool predictable = frameDuration_ > 0 && frameDuration_ < 0.45 * step;
    const auto neverDue = [&](double t) {
        // Past the end a frame may be due in the next stretch, which reads
        // on from here when no key frame lies between; the decoder holds the
        // few handed to it before the end was seen.
        if (!std::isfinite(t) || t >= span.end - slack)
            return false;
        if (t < first - slack || t < next - slack)
            return true;
        if (!predictable)
            return false;
        const double margin = 0.25 * frameDuration_;
        const double high = std::floor((t + slack + margin - next) / step);
        const double low = std::floor((t - frameDuration_ + slack - margin - next) / step);
        return high < 0 || high == low;
    };

    // Returns false once the span's end is passed; that frame is kept for the next read.
    const auto take = [&](ffmpeg::Frame& decoded) {
        const int64_t pts = decoded->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return true;
        const double t = pts * timeBase_ - origin_;
        position_ = std::max(position_, t);
        // A frame within the slack of the end counts as at the end: it belongs
        // to the stretch that starts there, so that stretches read one after
        // another deliver what one reading of them all would.
        if (t >= span.end - slack) {
            held_ = std::move(decoded);
            decoded = ffmpeg::makeFrame();
            return false;
        }
        if (t < first - slack || !(next <= t + slack))
            return true;
        // A picture in the shared pool's buffer is handed on as it is: the
        // decoder never writes to a picture it has put out.
        DuePicture picture{t,
                           copies_ && !copies_->onlyLent() ? copies_->copy(*decoded) : ffmpeg::referenceTo(*decoded),
                           turns_};
        handle(std::move(picture));
        next = std::max(next + step, t + step / 2);
        return true;
    };

    if (held_) {
        ffmpeg::Frame frame = std::move(held_);
        if (!take(frame))
            return;
    }

    ffmpeg::Packet packet = ffmpeg::makePacket();
    ffmpeg::Frame frame = ffmpeg::makeFrame();
    bool draining = false;
    while (true) {
        if (stop.stop_requested())
            throw OperationCancelled();
        // Every frame ready comes out before the next packet goes in.
        int result = 0;
        while ((result = avcodec_receive_frame(decoder_.get(), frame.get())) == 0) {
            if (stop.stop_requested())
                throw OperationCancelled();
            const bool more = take(frame);
            av_frame_unref(frame.get());
            if (!more)
                return;
        }
        if (result == AVERROR_EOF) {
            ended_ = true;
            return;
        }
        if (result != AVERROR(EAGAIN))
            throw VantrelError::readerFailed(ffmpegErrorText(result));
        if (draining)
            continue;

        if (pending_) {
            av_packet_move_ref(packet.get(), pending_.get());
            pending_.reset();
            result = 0;
        } else if (shared_) {
            // The stretch's packets run out past its end.
            if (batch_.packets.empty() && !batch_.complete)
                batch_ = shared_->more(batch_);
            result = AVERROR_EOF;
            if (!batch_.packets.empty()) {
                av_packet_move_ref(packet.get(), batch_.packets.front().get());
                batch_.packets.pop_front();
                result = 0;
            }
        } else {
            result = av_read_frame(input_.get(), packet.get());
        }
        if (result == AVERROR_EOF) {
            draining = true;
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        if (result < 0)
            throw VantrelError::readerFailed(ffmpegErrorText(result));
        if (packet->stream_index == streamIndex_) {
            const double t = packet->pts != AV_NOPTS_VALUE ? packet->pts * timeBase_ - origin_
                                                           : std::numeric_limits<double>::quiet_NaN();
            // Frames no other frame refers to are dropped unseen when not due.
            decoder_->skip_frame = framePerPacket_ && neverDue(t) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            result = avcodec_send_packet(decoder_.get(), packet.get());
        }
        av_packet_unref(packet.get());
        if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA)
            throw VantrelError::readerFailed(ffmpegErrorText(result));
    }
}

void sample(const std::filesystem::path& source, const TimeSpan& span, double fps,
            const std::function<void(AnalysisFrame&&)>& handle, std::stop_token stop) {
    Reader reader(source);
    reader.read(span, fps, [&](DuePicture&& picture) { handle(convert(picture)); }, stop);
}

} // namespace vantrel::FrameSampler
