#pragma once
// Preview sound through the PulseAudio client library (PipeWire serves it
// too). With no sound server, open() says so and the player plays silent.

#include "Preview/AudioOutput.h"

struct pa_simple;

namespace vantrel {

class PulseAudioOutput final : public AudioOutput {
public:
    PulseAudioOutput() = default;
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    bool open() override;
    bool write(const float* samples, int64_t frames) override;
    double latency() override;
    void flush() override;

private:
    pa_simple* stream_ = nullptr;
};

} // namespace vantrel
