/*
 * The count-based read cuts the requested stretch to the sound and passes it to the span-based
 * read of the subclass.
 */
#include "Transcription/SampleSource.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel {

std::vector<float> SampleSource::read(std::size_t first, std::size_t count) const {
    const std::size_t total = size();
    const std::size_t from = std::min(first, total);
    // For a sound of 120 samples, first 100 with count 50 gives 20 samples, and a first past the
    // end gives none.
    std::vector<float> result(std::min(count, total - from));
    read(from, result);
    return result;
}

void SampleSpan::read(std::size_t first, std::span<float> out) const {
    if (first > samples_.size() || out.size() > samples_.size() - first)
        throw std::out_of_range("A stretch of sound past its end was asked for.");
    std::copy_n(samples_.begin() + std::ptrdiff_t(first), out.size(), out.begin());
}

} // namespace vantrel
