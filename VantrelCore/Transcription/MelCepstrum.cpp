/*
 * Computes mel cepstral coefficients for each hop of a sample stream. The constructor builds a
 * Hamming window, 32 triangular filters evenly spaced in mel between 100 and 7000 Hz, and a cosine
 * table. compute() splits the hop range into stretches of at most 2000 hops and reads only the
 * samples each stretch's frames reach. computeInto() pre-emphasises and windows every frame,
 * transforms all of them at once, applies the filters, takes logs and then the cosine transform.
 * Coefficients are written hop after hop into the result, and samples outside the stream count as
 * zero.
 */
#include "Transcription/MelCepstrum.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel {

namespace {

constexpr std::size_t frameSamples = 400;  // 25 ms
constexpr int fftSize = 512;
constexpr std::size_t bins = fftSize / 2 + 1;
constexpr std::size_t bands = 32;
constexpr double lowHz = 100;
constexpr double highHz = 7000;
constexpr float preEmphasis = 0.97f;
constexpr std::size_t hopsPerTransform = 2000; // 20 s of frames in one transform

// The first sample of hop k's 25 ms frame, which is centred on the hop's middle.
std::ptrdiff_t firstSampleOf(std::size_t hop) {
    // For hop 0 this is negative whenever a hop is shorter than 400 samples. computeInto reads
    // such samples as zero.
    return std::ptrdiff_t(hop * MelCepstrum::hopSamples + MelCepstrum::hopSamples / 2) - std::ptrdiff_t(frameSamples / 2);
}

// The common mel scale; melToHz is its exact inverse.
double hzToMel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double melToHz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }

} // namespace

MelCepstrum::MelCepstrum() {
    window_.resize(frameSamples);
    for (std::size_t i = 0; i < frameSamples; ++i)
        window_[i] = float(0.54 - 0.46 * std::cos(2 * std::numbers::pi * double(i) / double(frameSamples - 1)));

    // Triangular filters evenly spaced on the mel scale.
    std::vector<double> edges(bands + 2);
    // There are bands + 2 edges because filter b rises from edges[b] to a peak at edges[b+1] and
    // falls to zero at edges[b+2].
    for (std::size_t b = 0; b < edges.size(); ++b)
        edges[b] = melToHz(hzToMel(lowHz) + (hzToMel(highHz) - hzToMel(lowHz)) * double(b) / double(bands + 1));
    filters_.resize(bands);
    for (std::size_t b = 0; b < bands; ++b) {
        for (std::size_t k = 0; k < bins; ++k) {
            // The frequency of FFT bin k.
            const double hz = double(k) * sampleRate / fftSize;
            double weight = 0;
            if (hz > edges[b] && hz <= edges[b + 1])
                weight = (hz - edges[b]) / (edges[b + 1] - edges[b]);
            else if (hz > edges[b + 1] && hz < edges[b + 2])
                weight = (edges[b + 2] - hz) / (edges[b + 2] - edges[b + 1]);
            // Only nonzero weights are kept, as (bin, weight) pairs, so filtering later touches
            // just each filter's own bins.
            if (weight > 0) filters_[b].emplace_back(k, float(weight));
        }
    }

    // The rows use cosines of order c+1, so the order-zero term, the overall level, is left out.
    // Coefficient 0 of the output is the first cosine.
    dct_.resize(coefficients * bands);
    for (std::size_t c = 0; c < coefficients; ++c)
        for (std::size_t b = 0; b < bands; ++b)
            dct_[c * bands + b] =
                float(std::cos(std::numbers::pi * double(c + 1) * (double(b) + 0.5) / double(bands)));
}

std::vector<float> MelCepstrum::compute(std::span<const float> samples, std::size_t firstHop,
                                        std::size_t lastHop) const {
    return compute(SampleSpan(samples), firstHop, lastHop);
}

std::vector<float> MelCepstrum::compute(const SampleSource& samples, std::size_t firstHop,
                                        std::size_t lastHop) const {
    std::vector<float> result;
    // An empty or reversed hop range gives an empty result.
    if (lastHop <= firstHop) return result;
    result.resize((lastHop - firstHop) * coefficients);
    // A long run of speech is taken a stretch at a time, each with the samples its frames reach.
    const auto total = std::ptrdiff_t(samples.size());
    std::vector<float> stretch;
    for (std::size_t from = firstHop; from < lastHop; from += hopsPerTransform) {
        const std::size_t to = std::min(lastHop, from + hopsPerTransform);
        // begin is clamped into [0, total]. end reaches the end of the last hop's frame but is
        // held between begin and total, so a stretch near the stream's end can be short or empty.
        const std::ptrdiff_t begin = std::clamp(firstSampleOf(from), std::ptrdiff_t(0), total);
        const std::ptrdiff_t end = std::clamp(firstSampleOf(to - 1) + std::ptrdiff_t(frameSamples), begin, total);
        stretch.resize(std::size_t(end - begin));
        samples.read(std::size_t(begin), stretch);
        // Passing begin lets computeInto turn an absolute sample index into a place in the
        // stretch. The output pointer starts at this stretch's first hop.
        computeInto(stretch, begin, std::size_t(total), from, to,
                    result.data() + (from - firstHop) * coefficients);
    }
    return result;
}

void MelCepstrum::computeInto(std::span<const float> stretch, std::ptrdiff_t stretchStart, std::size_t total,
                              std::size_t firstHop, std::size_t lastHop, float* out) const {
    const std::size_t count = lastHop - firstHop;

    // All frames of the range go through one row-wise transform.
    cv::Mat frames(int(count), fftSize, CV_32F, cv::Scalar(0));
    for (std::size_t h = 0; h < count; ++h) {
        float* row = frames.ptr<float>(int(h));
        const std::ptrdiff_t begin = firstSampleOf(firstHop + h);
        float previous = 0;
        for (std::size_t i = 0; i < frameSamples; ++i) {
            const std::ptrdiff_t at = begin + std::ptrdiff_t(i);
            // Samples outside [0, total) read as zero. Every in-range sample of these frames lies
            // inside the stretch compute() read.
            const float x = at >= 0 && at < std::ptrdiff_t(total) ? stretch[std::size_t(at - stretchStart)] : 0.0f;
            // Pre-emphasis subtracts 0.97 times the previous sample. previous starts at 0 for each
            // frame, so frames are independent of one another.
            row[i] = (x - preEmphasis * previous) * window_[i];
            previous = x;
        }
    }
    cv::Mat spectrum;
    // DFT_ROWS transforms each frame on its own. The complex output stores each bin as a
    // real/imaginary pair.
    cv::dft(frames, spectrum, cv::DFT_ROWS | cv::DFT_COMPLEX_OUTPUT);

    std::vector<float> power(bins);
    std::vector<float> logMel(bands);
    for (std::size_t h = 0; h < count; ++h) {
        const auto* row = spectrum.ptr<cv::Vec2f>(int(h));
        // Only the first fftSize/2 + 1 bins are used, since the spectrum of a real frame mirrors
        // around the middle.
        for (std::size_t k = 0; k < bins; ++k) power[k] = row[k][0] * row[k][0] + row[k][1] * row[k][1];
        for (std::size_t b = 0; b < bands; ++b) {
            float sum = 0;
            for (const auto& [k, weight] : filters_[b]) sum += power[k] * weight;
            // The 1e-10 floor keeps the log finite for bands that received no energy.
            logMel[b] = std::log(std::max(sum, 1e-10f));
        }
        // Hop h's coefficients sit at out[h * coefficients] onward.
        float* hopOut = out + h * coefficients;
        for (std::size_t c = 0; c < coefficients; ++c) {
            float sum = 0;
            for (std::size_t b = 0; b < bands; ++b) sum += dct_[c * bands + b] * logMel[b];
            hopOut[c] = sum;
        }
    }
}

} // namespace vantrel
