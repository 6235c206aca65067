#pragma once
// A full-covariance Gaussian of cepstral vectors, kept as sufficient
// statistics so that two of them merge by addition. The diarizer compares
// voices with it by the Bayesian information criterion.

#include "Transcription/MelCepstrum.h"

#include <array>

namespace vantrel {

class VoiceStatistics {
public:
    static constexpr std::size_t dimensions = MelCepstrum::coefficients;

    void add(const float* vector);
    void merge(const VoiceStatistics& other);

    double count() const { return count_; }

    // Change in the information criterion when `a` and `b` are modelled as one
    // voice instead of two; below zero means one voice explains them better.
    // `penalty` scales the cost of the extra model's parameters.
    static double mergeCost(const VoiceStatistics& a, const VoiceStatistics& b, double penalty);

    // The same change without the model-size cost, per vector: how much worse
    // one voice explains the two, whatever their amount of speech.
    static double mergeLossPerVector(const VoiceStatistics& a, const VoiceStatistics& b);

    // The log-likelihood of the vectors summarised by `data` under this voice's
    // Gaussian, up to a constant that is the same for every voice.
    double logLikelihood(const VoiceStatistics& data) const;

    // The fitted Gaussian, for scoring many single vectors.
    struct Model {
        std::array<double, dimensions> mean{};
        std::array<double, dimensions * dimensions> cholesky{};  // lower triangle of the covariance
        double logDeterminant = 0;
        double logLikelihood(const float* vector) const;  // up to the shared constant
    };
    Model model() const;

private:
    double logDeterminant() const { return model().logDeterminant; }

    double count_ = 0;
    std::array<double, dimensions> sum_{};
    std::array<double, dimensions * dimensions> outer_{};
};

} // namespace vantrel
