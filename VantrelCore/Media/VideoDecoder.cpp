#include "Media/VideoDecoder.h"

#include "Media/MediaError.h"
#include "Media/MediaInput.h"
#include "Media/PictureMemory.h"
#include "Media/VantrelError.h"
#include "Support/UsableCores.h"

#include <algorithm>

namespace vantrel {

VideoDecoder::VideoDecoder(const std::filesystem::path& file)
    : file_(file), input_(openMediaInputForPictures(file)), packet_(ffmpeg::makePacket()) {
    streamIndex_ = firstVideoStream(*input_);
    if (streamIndex_ < 0) throw VantrelError::noVideoTrack(file);
    const AVStream* stream = input_->streams[streamIndex_];
    quarterTurns_ = vantrel::quarterTurns(*stream);
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex_) input_->streams[i]->discard = AVDISCARD_ALL;

    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) throw VantrelError::readerFailed("video");
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_) throw std::bad_alloc();
    int result = avcodec_parameters_to_context(decoder_.get(), stream->codecpar);
    if (result >= 0) {
        decoder_->pkt_timebase = stream->time_base;
        PictureMemory::useFor(*decoder_);
        // Several decoders may run at once (renders in parallel, analysis): a
        // few threads each rather than one per core. Frame threads also cover
        // each other's waits, so even on two processors four decode a seek's
        // frames fastest (1080p: about 85 ms a seek, against 105 with two and
        // 145 with one); more only add delay.
        decoder_->thread_count = static_cast<int>(std::clamp(usableCores() * 2, 2u, 4u));
        decoder_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        result = avcodec_open2(decoder_.get(), codec, nullptr);
    }
    if (result < 0) throw VantrelError::readerFailed(ffmpegErrorText(result));
}

int VideoDecoder::width() const {
    const AVCodecParameters* p = input_->streams[streamIndex_]->codecpar;
    return quarterTurns_ % 2 ? p->height : p->width;
}

int VideoDecoder::height() const {
    const AVCodecParameters* p = input_->streams[streamIndex_]->codecpar;
    return quarterTurns_ % 2 ? p->width : p->height;
}

double VideoDecoder::frameRate() const {
    const AVStream* stream = input_->streams[streamIndex_];
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

double VideoDecoder::duration() const {
    if (input_->duration != AV_NOPTS_VALUE && input_->duration > 0) return static_cast<double>(input_->duration) / AV_TIME_BASE;
    return 0;
}

void VideoDecoder::seek(double seconds) {
    const AVStream* stream = input_->streams[streamIndex_];
    const int64_t timestamp = static_cast<int64_t>(std::max(seconds, 0.0) / av_q2d(stream->time_base));
    if (av_seek_frame(input_.get(), streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(input_.get(), streamIndex_, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder_.get());
    if (dropBefore_) decoder_->skip_frame = AVDISCARD_DEFAULT;
    dropBefore_.reset();
    draining_ = false;
    ended_ = false;
    lastTime_ = -1;
}

std::optional<double> VideoDecoder::keyFrameAtOrBefore(double seconds) const {
    AVStream* stream = input_->streams[streamIndex_];
    const int64_t timestamp = static_cast<int64_t>(std::max(seconds, 0.0) / av_q2d(stream->time_base));
    const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(stream, timestamp, AVSEEK_FLAG_BACKWARD);
    if (!entry || entry->timestamp == AV_NOPTS_VALUE) return std::nullopt;
    return static_cast<double>(entry->timestamp) * av_q2d(stream->time_base);
}

std::optional<DecodedFrame> VideoDecoder::next() {
    if (ended_) return std::nullopt;
    const AVStream* stream = input_->streams[streamIndex_];
    ffmpeg::Frame frame = ffmpeg::makeFrame();
    while (true) {
        int result = avcodec_receive_frame(decoder_.get(), frame.get());
        if (result == 0) {
            int64_t pts = frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE) pts = frame->pts;
            double time;
            if (pts != AV_NOPTS_VALUE) {
                time = static_cast<double>(pts) * av_q2d(stream->time_base);
            } else {
                const double rate = frameRate();
                time = lastTime_ < 0 ? 0.0 : lastTime_ + (rate > 0 ? 1.0 / rate : 1.0 / 30.0);
            }
            lastTime_ = time;
            std::shared_ptr<const AVFrame> shared(frame.release(), [](const AVFrame* f) {
                AVFrame* owned = const_cast<AVFrame*>(f);
                av_frame_free(&owned);
            });
            return DecodedFrame(std::move(shared), time, quarterTurns_);
        }
        if (result == AVERROR_EOF) {
            ended_ = true;
            return std::nullopt;
        }
        if (result != AVERROR(EAGAIN)) throw VantrelError::readerFailed(ffmpegErrorText(result));
        if (draining_) {
            ended_ = true;
            return std::nullopt;
        }
        if (!sendNextPacket(*input_, *decoder_, *packet_, streamIndex_, dropBefore_)) draining_ = true;
    }
}

} // namespace vantrel
