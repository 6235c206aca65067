/*
 * Accumulates the count, sum and lower-triangle outer products of cepstral vectors, so two
 * summaries merge by adding the fields. model() turns these sums into a mean, a floored
 * covariance, its Cholesky factor and log-determinant. mergeCost and mergeLossPerVector compare
 * the log-determinants of the pooled and the separate Gaussians, while the two logLikelihood
 * methods score a whole summary or a single vector through the factor. Each of these calls refits
 * the model from the current sums.
 */
#include "Transcription/VoiceStatistics.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr std::size_t d = VoiceStatistics::dimensions;
constexpr double varianceFloor = 1e-3;  // keeps short or flat stretches from looking infinitely sure

// Solves L y = v for lower-triangular L, in place.
void forwardSubstitute(const std::array<double, d * d>& lower, std::array<double, d>& v) {
    for (std::size_t i = 0; i < d; ++i) {
        double x = v[i];
        for (std::size_t j = 0; j < i; ++j) x -= lower[i * d + j] * v[j];
        // For factors that model() produces, every diagonal entry is at least sqrt(1e-3), about
        // 0.032, so this divisor is positive.
        v[i] = x / lower[i * d + i];
    }
}

} // namespace

void VoiceStatistics::add(const float* vector) {
    count_ += 1;
    for (std::size_t i = 0; i < d; ++i) {
        sum_[i] += vector[i];
        // Only j <= i is filled; the upper triangle stays zero, and model() and logLikelihood read
        // only the lower half.
        for (std::size_t j = 0; j <= i; ++j) outer_[i * d + j] += double(vector[i]) * double(vector[j]);
    }
}

void VoiceStatistics::merge(const VoiceStatistics& other) {
    count_ += other.count_;
    for (std::size_t i = 0; i < d; ++i) sum_[i] += other.sum_[i];
    for (std::size_t k = 0; k < d * d; ++k) outer_[k] += other.outer_[k];
}

VoiceStatistics::Model VoiceStatistics::model() const {
    Model m;
    // An empty summary divides by 1, giving a zero mean and a covariance that is just the floor on
    // the diagonal.
    const double n = count_ > 0 ? count_ : 1;
    for (std::size_t i = 0; i < d; ++i) m.mean[i] = sum_[i] / n;
    std::array<double, d * d> covariance{};
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t j = 0; j <= i; ++j)
            covariance[i * d + j] = outer_[i * d + j] / n - m.mean[i] * m.mean[j] + (i == j ? varianceFloor : 0);
    // Cholesky factorisation; a pivot that is not positive is floored.
    for (std::size_t i = 0; i < d; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            double x = covariance[i * d + j];
            for (std::size_t k = 0; k < j; ++k) x -= m.cholesky[i * d + k] * m.cholesky[j * d + k];
            // x is the pivot left after the earlier columns; flooring it keeps the square root
            // real and later divisions finite.
            if (i == j)
                m.cholesky[i * d + i] = std::sqrt(std::max(x, varianceFloor));
            else
                m.cholesky[i * d + j] = x / m.cholesky[j * d + j];
        }
        // det Σ = (∏ L_ii)², hence twice the sum of the diagonal logs.
        m.logDeterminant += 2 * std::log(m.cholesky[i * d + i]);
    }
    return m;
}

double VoiceStatistics::mergeCost(const VoiceStatistics& a, const VoiceStatistics& b, double penalty) {
    VoiceStatistics both = a;
    both.merge(b);
    const double n = both.count_;
    // Half of n·log|Σ_ab| − n_a·log|Σ_a| − n_b·log|Σ_b|: the log-likelihood lost by fitting one
    // Gaussian instead of two.
    const double gain =
        0.5 * (n * both.logDeterminant() - a.count_ * a.logDeterminant() - b.count_ * b.logDeterminant());
    // One mean plus a symmetric covariance; were d 13, that is 13 + 91 = 104.
    const double parameters = double(d) + double(d * (d + 1)) / 2;
    return gain - penalty * 0.5 * parameters * std::log(n);
}

double VoiceStatistics::mergeLossPerVector(const VoiceStatistics& a, const VoiceStatistics& b) {
    VoiceStatistics both = a;
    both.merge(b);
    const double n = both.count_;
    // Two empty summaries lose nothing.
    if (n <= 0) return 0;
    return 0.5 * (n * both.logDeterminant() - a.count_ * a.logDeterminant() - b.count_ * b.logDeterminant()) / n;
}

double VoiceStatistics::logLikelihood(const VoiceStatistics& data) const {
    const Model m = model();
    // trace(Σ⁻¹ S) with S = Σ (x − μ)(x − μ)ᵀ over the data, from its sums.
    std::array<double, d * d> scatter{};
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t j = 0; j <= i; ++j) {
            // Expands Σ(x − μ)(x − μ)ᵀ as outer − μ sumᵀ − sum μᵀ + n μ μᵀ; it is mirrored because
            // the solves below read full columns.
            const double s = data.outer_[i * d + j] - m.mean[i] * data.sum_[j] - data.sum_[i] * m.mean[j] +
                             data.count_ * m.mean[i] * m.mean[j];
            scatter[i * d + j] = s;
            scatter[j * d + i] = s;
        }
    // With Σ = L Lᵀ, trace(Σ⁻¹ S) = trace(L⁻¹ S L⁻ᵀ): solve L Y = S, then L Z = Yᵀ, sum Z's diagonal.
    std::array<double, d * d> y{};
    for (std::size_t c = 0; c < d; ++c) {
        std::array<double, d> column;
        for (std::size_t r = 0; r < d; ++r) column[r] = scatter[r * d + c];
        forwardSubstitute(m.cholesky, column);
        for (std::size_t r = 0; r < d; ++r) y[r * d + c] = column[r];
    }
    double trace = 0;
    for (std::size_t r = 0; r < d; ++r) {
        std::array<double, d> row;
        for (std::size_t c = 0; c < d; ++c) row[c] = y[r * d + c];
        forwardSubstitute(m.cholesky, row);
        trace += row[r];
    }
    // The n·d·log 2π term is left out, as it is equal for every voice.
    return -0.5 * (data.count_ * m.logDeterminant + trace);
}

double VoiceStatistics::Model::logLikelihood(const float* vector) const {
    std::array<double, d> centred;
    for (std::size_t i = 0; i < d; ++i) centred[i] = vector[i] - mean[i];
    // Solving L z = x − μ makes |z|² the Mahalanobis distance.
    forwardSubstitute(cholesky, centred);
    double distance = 0;
    for (double x : centred) distance += x * x;
    return -0.5 * (logDeterminant + distance);
}

} // namespace vantrel
