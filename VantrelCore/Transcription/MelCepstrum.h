#pragma once
// Mel-frequency cepstral coefficients of 16 kHz mono audio, one vector per
// 10 ms hop (25 ms Hamming windows), for telling voices apart.

#include "Transcription/SampleSource.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vantrel {

class MelCepstrum {
public:
    static constexpr int sampleRate = 16000;
    static constexpr std::size_t hopSamples = 160;
    static constexpr std::size_t coefficients = 13;  // c1..c13; c0 (loudness) says nothing about the voice

    MelCepstrum();

    // Coefficients of hops [firstHop, lastHop), row after row
    // (`coefficients` values per hop); hop k is centred on k × 10 ms + 5 ms.
    std::vector<float> compute(std::span<const float> samples, std::size_t firstHop, std::size_t lastHop) const;
    // The same, reading the sound a stretch at a time.
    std::vector<float> compute(const SampleSource& samples, std::size_t firstHop, std::size_t lastHop) const;

private:
    // Hops [firstHop, lastHop) into `out`, from `stretch`: the sound's samples
    // from `stretchStart` on, holding every one of them the frames reach; the
    // sound is `total` samples long.
    void computeInto(std::span<const float> stretch, std::ptrdiff_t stretchStart, std::size_t total,
                     std::size_t firstHop, std::size_t lastHop, float* out) const;

    std::vector<float> window_;
    std::vector<std::vector<std::pair<std::size_t, float>>> filters_;  // mel filter weights per band
    std::vector<float> dct_;                                           // coefficients × bands
};

} // namespace vantrel
