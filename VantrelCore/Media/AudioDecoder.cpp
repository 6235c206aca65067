/*
 * Wraps an FFmpeg demuxer, decoder and resampler around the first audio track of one file. The
 * constructor opens that track's decoder and discards every other stream. next() feeds packets as
 * the decoder asks for them and converts each decoded frame into interleaved floats at the
 * requested rate and channel count. seek() repositions the demuxer and resets decoder and
 * resampler. The resampler is built lazily from the first frame after opening or after a seek,
 * while started_, draining_ and ended_ carry the reader's position between calls.
 */
#include "Media/AudioDecoder.h"

#include "Media/MediaError.h"
#include "Media/MediaInput.h"
#include "Media/VantrelError.h"

#include <algorithm>

extern "C" {
#include <libavutil/opt.h>
}

namespace vantrel {

AudioDecoder::AudioDecoder(const std::filesystem::path& file, int sampleRate, int channels)
    : file_(file), sampleRate_(sampleRate), channels_(channels), input_(openMediaInput(file)),
      packet_(ffmpeg::makePacket()), frame_(ffmpeg::makeFrame()) {
    // The container duration is in AV_TIME_BASE (microsecond) units; an unknown or non-positive
    // one leaves duration_ at 0.
    if (input_->duration != AV_NOPTS_VALUE && input_->duration > 0)
        duration_ = static_cast<double>(input_->duration) / AV_TIME_BASE;
    streamIndex_ = firstAudioStream(*input_);
    // With no audio track there is no decoder: hasAudio() is false, and seek and next do nothing.
    if (streamIndex_ < 0) return;
    const AVStream* stream = input_->streams[streamIndex_];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) throw VantrelError::readerFailed("no decoder for the sound of " + file.filename().string());
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_) throw std::bad_alloc();
    int result = avcodec_parameters_to_context(decoder_.get(), stream->codecpar);
    if (result >= 0) {
        // The packet time base is set before avcodec_open2 so the decoder reads packet timestamps
        // in the stream's own units.
        decoder_->pkt_timebase = stream->time_base;
        result = avcodec_open2(decoder_.get(), codec, nullptr);
    }
    if (result < 0) throw VantrelError::readerFailed(ffmpegErrorText(result));
    // Only the chosen track is read.
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex_) input_->streams[i]->discard = AVDISCARD_ALL;
}

void AudioDecoder::seek(double seconds) {
    if (!hasAudio()) return;
    const AVStream* stream = input_->streams[streamIndex_];
    // A little earlier than asked, so the decoder has primed by the wanted time.
    const double target = std::max(0.0, seconds - 0.2);
    // A fresh reader is already at the start; seeking there would lose the
    // demuxer's note to drop the encoder's priming samples.
    if (target <= 0 && !started_) return;
    // seek(5) aims at 4.8 s, which in a 1/48000 time base is 230400; the backward flag lands on a
    // point at or before it.
    const int64_t timestamp = static_cast<int64_t>(target / av_q2d(stream->time_base));
    if (av_seek_frame(input_.get(), streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(input_.get(), -1, 0, AVSEEK_FLAG_BACKWARD);
    // Flushing drops frames decoded before the jump, and dropping the resampler discards samples
    // it still held, so nothing from the old position leaks into the next piece.
    avcodec_flush_buffers(decoder_.get());
    resampler_.reset();
    draining_ = false;
    ended_ = false;
}

void AudioDecoder::convert(const AVFrame* frame, std::vector<float>& samples) {
    // The resampler is built from the first frame's layout, format and rate; an unspecified layout
    // is replaced by the default one for its channel count, at least one.
    if (!resampler_) {
        AVChannelLayout inLayout{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels == 0)
            av_channel_layout_default(&inLayout, std::max(frame->ch_layout.nb_channels, 1));
        else
            av_channel_layout_copy(&inLayout, &frame->ch_layout);
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, channels_);
        SwrContext* raw = nullptr;
        int result = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, sampleRate_, &inLayout,
                                         static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        resampler_.reset(raw);
        if (result >= 0) result = swr_init(resampler_.get());
        if (result < 0) throw VantrelError::readerFailed(ffmpegErrorText(result));
    }
    // room is the most the resampler can give, including samples it still holds. A null frame
    // means flush: no input, only the held samples come out. next() passes null only after the
    // resampler exists.
    const int room = swr_get_out_samples(resampler_.get(), frame ? frame->nb_samples : 0);
    if (room <= 0) return;
    const size_t offset = samples.size();
    // The vector grows by room frames of channels_ floats each, then shrinks back to what was
    // really made.
    samples.resize(offset + static_cast<size_t>(room) * channels_);
    uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + offset);
    const int made = swr_convert(resampler_.get(), &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                 frame ? frame->nb_samples : 0);
    if (made < 0) {
        // On failure the vector is put back to its earlier size before the throw.
        samples.resize(offset);
        throw VantrelError::readerFailed(ffmpegErrorText(made));
    }
    samples.resize(offset + static_cast<size_t>(made) * channels_);
}

bool AudioDecoder::next(std::vector<float>& samples, double& startTime) {
    if (!hasAudio() || ended_) return false;
    const AVStream* stream = input_->streams[streamIndex_];
    while (true) {
        int result = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (result == 0) {
            // pts, not the best-effort guess: only pts accounts for the encoder delay skipped at the start.
            const int64_t pts = frame_->pts != AV_NOPTS_VALUE ? frame_->pts : frame_->best_effort_timestamp;
            startTime = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * av_q2d(stream->time_base);
            // Samples still held in the resampler come out ahead of this frame's, so the piece
            // starts earlier by that delay: 160 held samples at 16000 Hz move startTime back by
            // 0.01 s.
            if (resampler_) startTime -= static_cast<double>(swr_get_delay(resampler_.get(), sampleRate_)) / sampleRate_;
            convert(frame_.get(), samples);
            av_frame_unref(frame_.get());
            return true;
        }
        if (result == AVERROR_EOF) {
            ended_ = true;
            if (resampler_) {
                // -1 marks the flushed tail, which has no timestamp of its own.
                startTime = -1;
                convert(nullptr, samples); // what the resampler still holds
            }
            return false;
        }
        if (result != AVERROR(EAGAIN)) throw VantrelError::readerFailed(ffmpegErrorText(result));
        // The decoder still wants input after sendNextPacket already reported no more, so nothing
        // further will come.
        if (draining_) {
            ended_ = true;
            return false;
        }

        if (!sendNextPacket(*input_, *decoder_, *packet_, streamIndex_)) draining_ = true;
        // started_ is set once a packet has been asked for, so a later seek to 0 really
        // repositions the reader.
        started_ = true;
    }
}

} // namespace vantrel
