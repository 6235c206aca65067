#pragma once
// Mono sound that is read a stretch at a time, so that hours of it never have
// to be in memory at once: the recogniser, the diarizer and the speech
// activity each read only the stretches they are working on.

#include <cstddef>
#include <span>
#include <vector>

namespace vantrel {

class SampleSource {
public:
    virtual ~SampleSource() = default;

    virtual std::size_t size() const = 0;

    // Copies samples [first, first + out.size()), which must lie inside.
    // Safe to call from several threads at once.
    virtual void read(std::size_t first, std::span<float> out) const = 0;

    // Samples [first, first + count), cut short at the end of the sound.
    std::vector<float> read(std::size_t first, std::size_t count) const;
};

// Sound already in memory.
class SampleSpan final : public SampleSource {
public:
    explicit SampleSpan(std::span<const float> samples) : samples_(samples) {}

    std::size_t size() const override { return samples_.size(); }
    using SampleSource::read;
    void read(std::size_t first, std::span<float> out) const override;

private:
    std::span<const float> samples_;
};

} // namespace vantrel
