/*
 * Encodes one clip's output frames and sound into an MP4 through FFmpeg. The constructor validates
 * the settings, opens the H.264 and AAC encoders and the muxer, writes the header and pads the
 * sound. Each appendFrame converts or clones a picture, sends it to the video encoder and feeds
 * sound up to that frame's end. endPart drops the sound of frames a part planned but did not
 * write. finish flushes both encoders, sends the short last audio frame, writes the trailer and
 * moves the work file and any side files into place. framesWritten_, audioPosition_ and sound_ tie
 * picture and sound together, and nothing may be appended after finish.
 */
#include "Media/ClipWriter.h"

#include "Media/MediaError.h"
#include "Media/MediaInput.h"
#include "Media/VantrelError.h"
#include "Project/ProjectFolder.h"
#include "Support/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace vantrel {

namespace {

// Sample rate used by the AAC encoder, its time base, every audio frame and every sample-count
// conversion below; sound_ is read as interleaved stereo at this rate.
constexpr int audioRate = 48000;

// Clip ids come from clips.json, which the agent writes: they become file names
// in renders/ and must never reach another folder.
void checkClipID(const std::string& id) {
    // Rejects ids that ProjectFolder refuses before any path is built from them; the constructor
    // calls this first, so a bad id touches no file.
    if (!ProjectFolder::isSafeClipID(id)) throw VantrelError::unsupported("The clip id \"" + id + "\" can't be used as a file name.");
}

// Turns a negative FFmpeg code into its message text; any other code yields the given phase word
// instead.
std::string errorText(int code, const char* fallback) { return code < 0 ? ffmpegErrorText(code) : fallback; }

} // namespace

int64_t ClipWriter::averageBitrate(int64_t videoBitrate, int width, int height) {
    // Scales a bit rate meant for 1920 x 1080 (2,073,600 pixels) by the output's pixel count. For
    // example, 5,800,000 at 1080 x 1920 stays 5,800,000, while at 720 x 1280 it becomes 5,800,000
    // x 921,600 / 2,073,600 = 2,577,777. The multiplication runs in int64_t before the division,
    // so the fraction isn't lost early.
    return videoBitrate * width * height / 2'073'600;
}

int ClipWriter::keyFrameInterval(FrameDuration frameDuration) {
    // Two seconds divided by the frame duration, rounded down. The 1e-9 absorbs floating error, so
    // a 1/30 s frame gives 60 rather than 59. The result is never below 1, even for frames longer
    // than two seconds.
    return std::max(1, static_cast<int>(std::floor(2.0 / frameDuration.seconds() + 1e-9)));
}

ClipWriter::ClipWriter(const std::filesystem::path& rendersFolder, const std::string& clipID,
                       const ClipWriterSettings& settings, std::vector<float> sound, double introDuration,
                       double clipDuration, double outroDuration, Progress progress, std::stop_token stop)
    : settings_(settings), sound_(std::move(sound)), progress_(std::move(progress)), stop_(std::move(stop)),
      videoFrame_(ffmpeg::makeFrame()), audioFrame_(ffmpeg::makeFrame()), packet_(ffmpeg::makePacket()) {
    checkClipID(clipID);
    quietFFmpegLogs();
    // Width and height must be positive and even because yuv420p halves both chroma dimensions; a
    // non-positive frame duration would give a meaningless time base.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2 ||
        settings.frameDuration.value <= 0 || settings.frameDuration.timescale <= 0)
        throw VantrelError::writerFailed("start");
    // Succeeds when the folder already exists and throws filesystem_error on failure.
    std::filesystem::create_directories(rendersFolder);
    // The leading dot hides the work file. The encoder writes only here, and finish renames it
    // over finalFile_ once the file is complete.
    partialFile_ = rendersFolder / ("." + clipID + ".partial.mp4");
    finalFile_ = rendersFolder / (clipID + ".mp4");
    std::error_code ignored;
    // Removes a leftover work file from an earlier run; errors, such as the file not existing, are
    // ignored.
    std::filesystem::remove(partialFile_, ignored);

    AVFormatContext* rawOutput = nullptr;
    // Picks the MP4 muxer by name. The path here only labels errors; the file itself is opened
    // later by avio_open.
    checkFFmpeg(avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", partialFile_.c_str()), partialFile_.filename().string());
    // Ownership moves into output_ at once, so any later throw frees the context.
    output_.reset(rawOutput);

    // Picture: H.264 High, average bit rate scaled by the pixel count, a key
    // frame at least every two seconds, B-frames allowed, BT.709 throughout.
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    // libx264 is looked up by name, so an FFmpeg build without it fails here instead of using
    // another H.264 encoder.
    if (!h264) throw VantrelError::writerFailed("video");
    video_.reset(avcodec_alloc_context3(h264));
    if (!video_) throw std::bad_alloc();
    const FrameDuration fd = settings.frameDuration;
    video_->width = settings.width;
    video_->height = settings.height;
    // One frame is one time-base tick, so video pts are plain frame counts (appendFrame sets pts =
    // framesWritten_). framerate is the inverse, e.g. 1001/30000 becomes 30000/1001.
    video_->time_base = AVRational{static_cast<int>(fd.value), fd.timescale};
    video_->framerate = AVRational{fd.timescale, static_cast<int>(fd.value)};
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    video_->bit_rate = averageBitrate(settings.videoBitrate, settings.width, settings.height);
    video_->gop_size = keyFrameInterval(fd);
    video_->max_b_frames = 3;
    video_->color_primaries = AVCOL_PRI_BT709;
    video_->color_trc = AVCOL_TRC_BT709;
    video_->colorspace = AVCOL_SPC_BT709;
    // Limited range matches the conversion set up for toYuv_ below, whose destination range is 0.
    video_->color_range = AVCOL_RANGE_MPEG;
    // MP4 wants codec headers out of band. With this flag the encoder puts them in extradata,
    // which avcodec_parameters_from_context then copies to the stream.
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* videoOptions = nullptr;
    av_dict_set(&videoOptions, "preset", settings.preset.c_str(), 0);
    av_dict_set(&videoOptions, "profile", "high", 0);
    // The fastest presets drop the 8x8 transform and with it the High profile.
    av_dict_set(&videoOptions, "x264-params", "8x8dct=1", 0);
    int result = avcodec_open2(video_.get(), h264, &videoOptions);
    // Freed on both outcomes before the result is checked, because avcodec_open2 leaves unused
    // entries in the dictionary.
    av_dict_free(&videoOptions);
    if (result < 0) throw VantrelError::writerFailed(errorText(result, "start"));

    // Sound: AAC-LC, 48 kHz, stereo.
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac) throw VantrelError::writerFailed("audio");
    audio_.reset(avcodec_alloc_context3(aac));
    if (!audio_) throw std::bad_alloc();
    // Planar float is the layout FFmpeg's native AAC encoder takes; feedAudio and finish split the
    // interleaved sound_ into these two planes.
    audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio_->sample_rate = audioRate;
    // Default two-channel layout (left, right), matching the pair order in sound_.
    av_channel_layout_default(&audio_->ch_layout, 2);
    audio_->bit_rate = settings.audioBitrate;
    // Audio pts count samples, so audioPosition_ serves directly as pts.
    audio_->time_base = AVRational{1, audioRate};
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = avcodec_open2(audio_.get(), aac, nullptr);
    if (result < 0) throw VantrelError::writerFailed(errorText(result, "start"));

    // Streams are added in this order, so video gets index 0 and audio gets index 1.
    videoStream_ = avformat_new_stream(output_.get(), nullptr);
    audioStream_ = avformat_new_stream(output_.get(), nullptr);
    if (!videoStream_ || !audioStream_) throw std::bad_alloc();
    checkFFmpeg(avcodec_parameters_from_context(videoStream_->codecpar, video_.get()), "video");
    checkFFmpeg(avcodec_parameters_from_context(audioStream_->codecpar, audio_.get()), "audio");
    // The muxer may change these time bases when it writes the header; drain rescales every packet
    // from codec to stream time base, so such a change does no harm.
    videoStream_->time_base = video_->time_base;
    videoStream_->avg_frame_rate = video_->framerate;
    audioStream_->time_base = audio_->time_base;

    // The file opened here is closed in finish by avio_closep.
    checkFFmpeg(avio_open(&output_->pb, partialFile_.c_str(), AVIO_FLAG_WRITE), partialFile_.filename().string());
    AVDictionary* muxerOptions = nullptr;
    // The index goes in front so playback can start before the whole file arrives.
    av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    result = avformat_write_header(output_.get(), &muxerOptions);
    av_dict_free(&muxerOptions);
    if (result < 0) throw VantrelError::writerFailed(errorText(result, "start"));

    // Same size in and out: only the pixel format changes, from BGRA to yuv420p.
    toYuv_.reset(sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width, settings.height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!toYuv_) throw VantrelError::writerFailed("pixel buffer");
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Source is full range (1) and destination is limited range (0), both with BT.709
    // coefficients, with brightness 0 and contrast and saturation at 1.0 (1 << 16 in 16.16 fixed
    // point), matching the tags set on the encoder.
    sws_setColorspaceDetails(toYuv_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    videoFrame_->format = AV_PIX_FMT_YUV420P;
    videoFrame_->width = settings.width;
    videoFrame_->height = settings.height;
    videoFrame_->color_primaries = AVCOL_PRI_BT709;
    videoFrame_->color_trc = AVCOL_TRC_BT709;
    videoFrame_->colorspace = AVCOL_SPC_BT709;
    videoFrame_->color_range = AVCOL_RANGE_MPEG;
    // A single reusable picture buffer; appendFrame(cv::Mat) calls av_frame_make_writable before
    // each write, because the encoder may still hold a reference to it.
    checkFFmpeg(av_frame_get_buffer(videoFrame_.get(), 0), "video");

    // Negative part durations count as zero.
    const double total = std::max(introDuration, 0.0) + std::max(clipDuration, 0.0) + std::max(outroDuration, 0.0);
    // totalFrames_ only scales progress and is lowered by endPart.
    totalFrames_ = fd.framesIn(total);
    // Pads sound_ with silence to the picture's length plus 0.1 s, so every frame's audio range
    // exists. Counts are stereo pairs, hence the halving and doubling. For example, 10 s of
    // picture with 8 s of sound gives 10.1 x 48000 - 384,000 = 100,800 pairs, or 201,600 zero
    // floats. Longer sound is left untouched.
    const int64_t needed = static_cast<int64_t>((total + 0.1) * audioRate) - static_cast<int64_t>(sound_.size() / 2);
    if (needed > 0) sound_.resize(sound_.size() + static_cast<size_t>(needed) * 2, 0.0f);
}

ClipWriter::~ClipWriter() = default;

void ClipWriter::checkCancelled() const {
    // Checked at the start of each append and of finish, so a stop request takes effect between
    // frames.
    if (stop_.stop_requested()) throw OperationCancelled();
}

// Pulls every packet the encoder has ready. EAGAIN (needs more input) and EOF (fully flushed) both
// end the loop normally.
void ClipWriter::drain(AVCodecContext* codec, AVStream* stream) {
    while (true) {
        const int result = avcodec_receive_packet(codec, packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        if (result < 0) throw VantrelError::writerFailed(errorText(result, "append"));
        // Converts timestamps from the codec's time base (frames or samples) to the stream's time
        // base chosen by the muxer.
        av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        // av_interleaved_write_frame takes over the packet's data and leaves packet_ blank, so the
        // same packet_ is reused on the next pass.
        const int written = av_interleaved_write_frame(output_.get(), packet_.get());
        if (written < 0) throw VantrelError::writerFailed(errorText(written, "append"));
    }
}

void ClipWriter::encodeVideo(AVFrame* frame) {
    // A null frame starts draining; the encoder accepts no further frames after that.
    const int result = avcodec_send_frame(video_.get(), frame);
    if (result < 0) throw VantrelError::writerFailed(errorText(result, "append"));
    drain(video_.get(), videoStream_);
}

void ClipWriter::encodeAudio(AVFrame* frame) {
    const int result = avcodec_send_frame(audio_.get(), frame);
    if (result < 0) throw VantrelError::writerFailed(errorText(result, "audio buffer"));
    drain(audio_.get(), audioStream_);
}

void ClipWriter::feedAudio(int64_t target) {
    // Counts are stereo pairs. limit keeps the copy inside sound_ even when target lies past its
    // end. For example, with chunk 1024, audioPosition_ 0 and target 1,600, one frame of 1024 goes
    // out and 576 samples wait for a later call.
    const int64_t available = static_cast<int64_t>(sound_.size() / 2);
    const int64_t limit = std::min(available, target);
    // The encoder's frame size, or 1024 when it reports 0.
    const int64_t chunk = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    // Whole encoder frames only; the short last one is sent by finish().
    while (!audioDone_ && limit - audioPosition_ >= chunk) {
        // The frame is unreffed and given a fresh buffer each time, so the encoder can keep its
        // reference to the previous one.
        av_frame_unref(audioFrame_.get());
        audioFrame_->format = AV_SAMPLE_FMT_FLTP;
        audioFrame_->sample_rate = audioRate;
        av_channel_layout_default(&audioFrame_->ch_layout, 2);
        audioFrame_->nb_samples = static_cast<int>(chunk);
        if (av_frame_get_buffer(audioFrame_.get(), 0) < 0) throw VantrelError::writerFailed("audio buffer");
        auto* left = reinterpret_cast<float*>(audioFrame_->data[0]);
        auto* right = reinterpret_cast<float*>(audioFrame_->data[1]);
        // audioPosition_ counts pairs, so the float index is doubled; the loop splits left and
        // right into the two planes.
        const float* in = sound_.data() + audioPosition_ * 2;
        for (int64_t i = 0; i < chunk; ++i) {
            left[i] = in[i * 2];
            right[i] = in[i * 2 + 1];
        }
        // pts in samples, matching the 1/48000 time base.
        audioFrame_->pts = audioPosition_;
        encodeAudio(audioFrame_.get());
        audioPosition_ += chunk;
    }
}

void ClipWriter::appendFrame(const cv::Mat& bgra) {
    checkCancelled();
    // After finish the encoders are flushed, so any further frame is refused.
    if (finished_) throw VantrelError::writerFailed("append");
    // The scaler was built for BGRA at exactly this size, so any other type or size is rejected.
    if (bgra.type() != CV_8UC4 || bgra.cols != settings_.width || bgra.rows != settings_.height)
        throw VantrelError::writerFailed("pixel buffer");
    // Gives videoFrame_ its own buffer when the encoder still holds the previous picture, so that
    // queued picture isn't overwritten.
    if (av_frame_make_writable(videoFrame_.get()) < 0) throw VantrelError::writerFailed("pixel buffer");
    const uint8_t* source[4] = {bgra.data, nullptr, nullptr, nullptr};
    // Only step[0] is used, so a Mat with padded rows (such as a region of a larger image)
    // converts correctly.
    const int sourceStride[4] = {static_cast<int>(bgra.step[0]), 0, 0, 0};
    sws_scale(toYuv_.get(), source, sourceStride, 0, settings_.height, videoFrame_->data, videoFrame_->linesize);
    // Hands off to the yuv420p overload, which repeats the checks and does the encoding.
    appendFrame(*videoFrame_);
}

void ClipWriter::appendFrame(const AVFrame& yuv420p) {
    checkCancelled();
    if (finished_) throw VantrelError::writerFailed("append");
    if (yuv420p.format != AV_PIX_FMT_YUV420P || yuv420p.width != settings_.width || yuv420p.height != settings_.height)
        throw VantrelError::writerFailed("pixel buffer");
    // The clone shares the caller's buffers by reference; pts and pict_type are set only on the
    // clone, and the encoder may keep it after this returns.
    ffmpeg::Frame frame(av_frame_clone(&yuv420p));
    if (!frame) throw VantrelError::writerFailed("pixel buffer");
    // Frames are numbered 0, 1, 2, … in the one-frame time base, so frames a part didn't write
    // leave no gap in the timeline.
    frame->pts = framesWritten_;
    // Clears any picture type carried by the input so the encoder chooses frame types itself.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    encodeVideo(frame.get());
    ++framesWritten_;
    // Sound goes in up to the end of the frames written so far, never beyond:
    // the file's sound must end with its last picture, and the muxer
    // interleaves what arrives in this order anyway.
    feedAudio(settings_.frameDuration.audioFrameAt(framesWritten_));
    // Reports every 15th frame and maps rendering to 0.25–0.98 of the bar; for example, frame 150
    // of 300 gives 0.25 + 0.73 x 0.5 = 0.615. totalFrames_ is floored at 1 to avoid dividing by
    // zero.
    if (framesWritten_ % 15 == 0 && progress_)
        progress_(0.25 + 0.73 * static_cast<double>(framesWritten_) / static_cast<double>(std::max<int64_t>(totalFrames_, 1)),
                  "Rendering");
}

void ClipWriter::endPart(int64_t plannedEnd) {
    // Nothing to drop when the part wrote at least its planned frames.
    if (plannedEnd <= framesWritten_) return;
    const FrameDuration& fd = settings_.frameDuration;
    // Sound has gone to the encoder only up to the last written frame's end.
    const auto size = static_cast<int64_t>(sound_.size() / 2);
    // The cut starts at the end of the last written frame, but never before audioPosition_ (sound
    // already sent) and never past the end of sound_.
    const int64_t from = std::clamp(fd.audioFrameAt(framesWritten_), audioPosition_, size);
    // The cut ends at the planned end, never before from and never past the end of sound_.
    const int64_t to = std::clamp(fd.audioFrameAt(plannedEnd), from, size);
    // Erasing pulls the later parts' sound back by the missing frames' length, so it starts with
    // the next part's first frame.
    sound_.erase(sound_.begin() + from * 2, sound_.begin() + to * 2);
    // The progress total shrinks by the same number of frames, so the bar still ends near 0.98.
    totalFrames_ -= plannedEnd - framesWritten_;
}

WrittenVideo ClipWriter::finish(const std::vector<SideFile>& sideFiles) {
    checkCancelled();
    if (finished_) throw VantrelError::writerFailed("finish");
    // An MP4 without pictures would play as nothing; it is no rendered clip.
    if (framesWritten_ == 0) throw VantrelError::writerFailed("no video frame was written");
    // Flushes the video encoder, which releases the frames it held back for B-frame decisions.
    encodeVideo(nullptr);

    // The sound ends with the last frame.
    const int64_t end = std::min(static_cast<int64_t>(sound_.size() / 2), settings_.frameDuration.audioFrameAt(framesWritten_));
    // Whole encoder frames go out first, and the remainder follows below.
    feedAudio(end);
    // The short final frame. An FFmpeg encoder with a fixed frame size accepts a smaller frame
    // only as the last one before flushing.
    if (audioPosition_ < end) {
        const int64_t n = end - audioPosition_;
        av_frame_unref(audioFrame_.get());
        audioFrame_->format = AV_SAMPLE_FMT_FLTP;
        audioFrame_->sample_rate = audioRate;
        av_channel_layout_default(&audioFrame_->ch_layout, 2);
        audioFrame_->nb_samples = static_cast<int>(n);
        if (av_frame_get_buffer(audioFrame_.get(), 0) < 0) throw VantrelError::writerFailed("audio buffer");
        auto* left = reinterpret_cast<float*>(audioFrame_->data[0]);
        auto* right = reinterpret_cast<float*>(audioFrame_->data[1]);
        for (int64_t i = 0; i < n; ++i) {
            left[i] = sound_[static_cast<size_t>((audioPosition_ + i) * 2)];
            right[i] = sound_[static_cast<size_t>((audioPosition_ + i) * 2 + 1)];
        }
        audioFrame_->pts = audioPosition_;
        encodeAudio(audioFrame_.get());
        audioPosition_ = end;
    }
    // Stops any later feedAudio call from sending more sound.
    audioDone_ = true;
    encodeAudio(nullptr);

    // Writes the index; with +faststart the muxer then moves it to the front, which rewrites the
    // file.
    int result = av_write_trailer(output_.get());
    if (result < 0) throw VantrelError::writerFailed(errorText(result, "finish"));
    // Closes the file and sets pb to null.
    result = avio_closep(&output_->pb);
    if (result < 0) throw VantrelError::writerFailed(errorText(result, "finish"));
    // Set before the moves: the encoders are done, so further appends stay refused even if a move
    // fails.
    finished_ = true;

    // Side files are staged beside their targets before anything is replaced.
    std::vector<std::filesystem::path> staged;
    // If a side file or the video's move fails, every staged temporary is deleted and the error is
    // rethrown, so no final name has changed.
    try {
        for (const SideFile& side : sideFiles) {
            const std::filesystem::path temporary = temporaryPathBeside(side.target);
            // Recorded before writing, so a half-written temporary is cleaned up too.
            staged.push_back(temporary);
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(side.bytes.data(), static_cast<std::streamsize>(side.bytes.size()));
            out.close();
            if (!out) throw VantrelError::writerFailed("can't write " + side.target.filename().string());
        }
        // The video moves first; side files move only after it succeeds.
        replaceFile(partialFile_, finalFile_);
    } catch (...) {
        std::error_code ignored;
        for (const auto& file : staged) std::filesystem::remove(file, ignored);
        throw;
    }
    // These moves run outside the try, so an error here propagates with the video already under
    // its final name.
    for (size_t i = 0; i < sideFiles.size(); ++i) replaceFile(staged[i], sideFiles[i].target);

    WrittenVideo written;
    written.file = finalFile_;
    written.framesWritten = framesWritten_;
    // Frame count x frame duration, not the length of the sound.
    written.duration = settings_.frameDuration.seconds() * static_cast<double>(framesWritten_);
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(finalFile_, sizeError);
    // A size that can't be read is reported as 0 instead of failing a finished render.
    written.bytes = sizeError ? 0 : static_cast<int64_t>(size);
    if (progress_) progress_(1.0, "Rendered");
    return written;
}

} // namespace vantrel
