#include "Media/VideoDecoder.h"

#include "Media/MediaError.h"
#include "Media/MediaInput.h"
#include "Media/PictureMemory.h"
#include "Media/VantrelError.h"
#include "Support/UsableCores.h"

#include <algorithm>

namespace vantrel {

namespace {

// Calls `visit` with the header byte of each NAL unit in an H.264 packet;
// false when the packet can't be split into units.
template <class Visit>
bool forEachH264Unit(const AVCodecContext& decoder, const AVPacket& packet, Visit&& visit) {
    const uint8_t* data = packet.data;
    const int size = packet.size;
    const bool lengthPrefixed = decoder.extradata_size >= 7 && decoder.extradata[0] == 1;
    if (!lengthPrefixed) {
        bool any = false;
        for (int at = 0; at + 3 < size; ++at)
            if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) {
                visit(data[at + 3]);
                any = true;
            }
        return any;
    }
    const int lengthBytes = (decoder.extradata[4] & 3) + 1;
    int at = 0;
    while (at + lengthBytes < size) {
        uint32_t length = 0;
        for (int i = 0; i < lengthBytes; ++i) length = length << 8 | data[at + i];
        at += lengthBytes;
        if (length == 0 || length > static_cast<uint32_t>(size - at)) return false;
        visit(data[at]);
        at += static_cast<int>(length);
    }
    return at == size;
}

// Whether an H.264 packet holds an IDR picture: nothing after it refers to
// anything before it, and nothing before it shows after it.
bool startsH264Sequence(const AVCodecContext& decoder, const AVPacket& packet) {
    bool idr = false;
    return forEachH264Unit(decoder, packet, [&](uint8_t header) { idr |= (header & 0x1f) == 5; }) && idr;
}

// Whether an H.264 packet holds only a picture no other refers to (and
// nothing else the decoder keeps, such as parameter sets).
bool unreferencedH264Picture(const AVCodecContext& decoder, const AVPacket& packet) {
    bool slice = false;
    bool other = false;
    const bool split = forEachH264Unit(decoder, packet, [&](uint8_t header) {
        const int type = header & 0x1f;
        const bool referenced = (header >> 5 & 3) != 0;
        if (type == 1 && !referenced) slice = true;
        else if (type != 6 && type != 9 && type != 12) other = true;
    });
    return split && slice && !other;
}

} // namespace

VideoDecoder::VideoDecoder(const std::filesystem::path& file)
    : file_(file), input_(openMediaInputForPictures(file)), held_(ffmpeg::makePacket()) {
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
    int64_t timestamp = static_cast<int64_t>(std::max(seconds, 0.0) / av_q2d(stream->time_base));
    if (av_seek_frame(input_.get(), streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD) < 0) {
        timestamp = 0;
        av_seek_frame(input_.get(), streamIndex_, 0, AVSEEK_FLAG_BACKWARD);
    }
    seekTimestamp_ = timestamp;
    if (dropBefore_) decoder_->skip_frame = AVDISCARD_DEFAULT;
    dropBefore_.reset();
    // Flushing makes the decoder free its tables and every frame thread build
    // them again at the next key frame; where the seek lands on a picture that
    // starts afresh, the decoder takes it in its stride instead.
    const bool keep = landedOnFreshStart(timestamp);
    lastTime_ = -1;
    if (!keep) {
        emptyDecoder();
        return;
    }
    awaitedKey_ = held_->pts;
    staleFramesLeft_ = 64;
    lastSentDts_ = AV_NOPTS_VALUE;
}

bool VideoDecoder::landedOnFreshStart(int64_t timestamp) {
    dropHeldPacket();
    if (draining_ || ended_ || awaitedKey_) return false;
    holding_ = readPacketOf(*input_, streamIndex_, *held_) >= 0;
    if (!holding_) av_seek_frame(input_.get(), streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD);
    return holding_ && keepsTablesAcross(*held_);
}

void VideoDecoder::flushTo(int64_t timestamp) {
    dropHeldPacket();
    av_seek_frame(input_.get(), streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD);
    emptyDecoder();
}

void VideoDecoder::dropHeldPacket() {
    if (holding_) av_packet_unref(held_.get());
    holding_ = false;
}

void VideoDecoder::emptyDecoder() {
    awaitedKey_.reset();
    avcodec_flush_buffers(decoder_.get());
    draining_ = false;
    ended_ = false;
    lastSentDts_ = AV_NOPTS_VALUE;
}

bool VideoDecoder::keepsTablesAcross(const AVPacket& key) const {
    if (decoder_->codec_id != AV_CODEC_ID_H264 || !(key.flags & AV_PKT_FLAG_KEY) || key.pts == AV_NOPTS_VALUE ||
        key.dts == AV_NOPTS_VALUE || !startsH264Sequence(*decoder_, key))
        return false;
    // Frames the decoder still holds come out before the key frame's picture.
    // They must all differ from it: either all of them show after it, or all
    // were sent before it.
    const AVStream* stream = input_->streams[streamIndex_];
    const double keyTime = static_cast<double>(key.pts) * av_q2d(stream->time_base);
    return (lastTime_ >= 0 && lastTime_ >= keyTime) || lastSentDts_ == AV_NOPTS_VALUE || lastSentDts_ < key.dts;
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
        if (result == 0 && awaitedKey_) {
            const int64_t shown = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
            if (shown != *awaitedKey_) {
                av_frame_unref(frame.get());
                if (--staleFramesLeft_ <= 0) flushTo(seekTimestamp_);
                continue;
            }
            awaitedKey_.reset();
        }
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
        if (awaitedKey_ && (result == AVERROR_EOF || (result == AVERROR(EAGAIN) && draining_))) {
            // The key frame never showed: seek again the ordinary way.
            flushTo(seekTimestamp_);
            continue;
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
        sendOnePacket();
    }
}

bool VideoDecoder::passesOver(const AVPacket& packet) const {
    // Pictures dropped before the wanted time are better not sent at all: each
    // would still take its turn among the frame threads.
    if (!dropBefore_ || decoder_->codec_id != AV_CODEC_ID_H264 || packet.pts == AV_NOPTS_VALUE) return false;
    const double time = static_cast<double>(packet.pts) * av_q2d(input_->streams[streamIndex_]->time_base);
    return time < *dropBefore_ && unreferencedH264Picture(*decoder_, packet);
}

void VideoDecoder::sendOnePacket() {
    if (!holding_ && !readPacket(*input_, *decoder_, *held_)) {
        draining_ = true;
        return;
    }
    holding_ = false;
    if (held_->stream_index == streamIndex_ && !passesOver(*held_)) {
        lastSentDts_ = held_->dts;
        sendPacket(*input_, *decoder_, *held_, dropBefore_);
    }
    av_packet_unref(held_.get());
}

} // namespace vantrel
