#pragma once
// Decodes the first audio track of a local file into interleaved 32-bit float
// samples at a chosen rate and channel count (FFmpeg's decoder + resampler).
// The one sound reader behind audio extraction and the renderer's sound.

#include "Media/FFmpegHandles.h"

#include <filesystem>
#include <vector>

namespace vantrel {

class AudioDecoder {
public:
    // Opens the file (MediaError when FFmpeg can't) and, when it has sound, its
    // decoder (VantrelError readerFailed when that won't start).
    AudioDecoder(const std::filesystem::path& file, int sampleRate, int channels);

    bool hasAudio() const { return streamIndex_ >= 0; }
    // The file's length in seconds (0 when unknown).
    double duration() const { return duration_; }

    // Moves to a little before `seconds`, so the next piece starts at or before it.
    void seek(double seconds);

    // Decodes the next piece of sound and appends its samples to `samples`.
    // Returns false at the end of the track, after appending what the
    // resampler still held. `startTime` receives the time of the piece's first
    // sample (seconds on the file's timeline). Read or decode failures throw
    // VantrelError readerFailed.
    bool next(std::vector<float>& samples, double& startTime);

private:
    void convert(const AVFrame* frame, std::vector<float>& samples);

    std::filesystem::path file_;
    int sampleRate_;
    int channels_;
    ffmpeg::InputContext input_;
    ffmpeg::CodecContext decoder_;
    ffmpeg::ResampleContext resampler_;
    ffmpeg::Packet packet_;
    ffmpeg::Frame frame_;
    int streamIndex_ = -1;
    double duration_ = 0;
    bool started_ = false;
    bool draining_ = false;
    bool ended_ = false;
};

} // namespace vantrel
