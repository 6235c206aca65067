#pragma once
// Mel-frequency cepstral coefficients of 16 kHz mono audio, one vector per
// 10 ms hop (25 ms Hamming windows), for telling voices apart.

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

private:
    std::vector<float> window_;
    std::vector<std::vector<std::pair<std::size_t, float>>> filters_;  // mel filter weights per band
    std::vector<float> dct_;                                           // coefficients × bands
};

} // namespace vantrel
