#pragma once
// How loud each 10 ms hop of a mono stream is, fed a piece at a time: the
// loudness track and the speech activity both start from it, and a stream of
// hours need not be held whole to measure it.

#include <cstddef>
#include <span>
#include <vector>

namespace vantrel {

class HopEnergy {
public:
    // `sampleRate` must be at least 100 Hz so that a hop holds a sample;
    // below that nothing is measured.
    explicit HopEnergy(int sampleRate);

    // The next samples of the stream, in any piece sizes.
    void add(std::span<const float> samples);

    // dBFS per whole hop so far (-100 for digital silence); samples short of
    // a whole hop at the end count for nothing.
    const std::vector<float>& values() const { return energy_; }
    std::vector<float> take() { return std::move(energy_); }

private:
    std::size_t hopLength_;
    std::size_t filled_ = 0; // samples of the hop under way
    double sum_ = 0;         // their sum of squares
    std::vector<float> energy_;
};

} // namespace vantrel
