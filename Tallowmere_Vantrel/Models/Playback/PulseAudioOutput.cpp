/*
 * Sends preview sound through a PulseAudio simple playback stream of interleaved 32-bit float
 * stereo at 48 kHz. open() connects once and keeps the stream. write() sends whole stereo frames,
 * latency() reports the stream delay in seconds and flush() drops what is buffered. Without an
 * open stream, write returns false, latency returns 0 and flush does nothing.
 */
#include "Playback/PulseAudioOutput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace vantrel {

PulseAudioOutput::~PulseAudioOutput() {
    if (stream_) pa_simple_free(stream_);
}

bool PulseAudioOutput::open() {
    // A second open() reuses the existing stream instead of connecting again.
    if (stream_) return true;
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.rate = 48000;
    spec.channels = 2;
    // A short buffer (about 60 ms): pause and seek are heard at once, and
    // the sound clock is never far from what plays.
    pa_buffer_attr buffer{};
    // -1 leaves these sizes to the server; only the target length is set.
    buffer.maxlength = static_cast<uint32_t>(-1);
    // 60 ms of float stereo at 48 kHz is 48000 × 0.06 × 2 × 4 = 23040 bytes.
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(60'000, &spec));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    int error = 0;
    stream_ = pa_simple_new(nullptr, "Vantrel", PA_STREAM_PLAYBACK, nullptr, "Preview", &spec, nullptr, &buffer,
                            &error);
    // On failure the stream stays null, so every later call falls into the no-stream case.
    return stream_ != nullptr;
}

bool PulseAudioOutput::write(const float* samples, int64_t frames) {
    if (!stream_) return false;
    int error = 0;
    // One frame is two floats, so 480 frames (10 ms) are 480 × 2 × 4 = 3840 bytes; the simple API
    // returns once the server has taken them.
    return pa_simple_write(stream_, samples, static_cast<size_t>(frames) * 2 * sizeof(float), &error) == 0;
}

double PulseAudioOutput::latency() {
    if (!stream_) return 0;
    int error = 0;
    const pa_usec_t usec = pa_simple_get_latency(stream_, &error);
    // The library's -1 error value is reported as zero latency, not as a huge delay.
    return usec == static_cast<pa_usec_t>(-1) ? 0 : static_cast<double>(usec) / 1e6;
}

void PulseAudioOutput::flush() {
    if (!stream_) return;
    int error = 0;
    pa_simple_flush(stream_, &error);
}

} // namespace vantrel
