/*
 * Flattens samples into one deque of sample records and one of faces, and keeps names keyed by
 * each face's place among all faces. take rebuilds the samples by pulling each sample's face count
 * off the front of the face deque.
 */
#include "Analysis/PackedSamples.h"

namespace vantrel {

void PackedSamples::add(const VisualSample& sample) {
    samples_.push_back(Sample{sample.t, static_cast<std::uint32_t>(sample.faces.size()), sample.cut, sample.screen});
    for (const FaceSample& face : sample.faces) {
        // The key is faces_.size() before the push, which is this face's place among all faces
        // added.
        if (face.person)
            persons_.emplace_back(faces_.size(), *face.person);
        faces_.push_back(Face{face.box, face.mouth, face.track});
    }
}

std::vector<VisualSample> PackedSamples::take() {
    std::vector<VisualSample> samples;
    samples.reserve(samples_.size());
    std::size_t face = 0;
    auto named = persons_.begin();
    while (!samples_.empty()) {
        const Sample& packed = samples_.front();
        VisualSample sample{packed.t, {}, packed.cut, packed.screen};
        sample.faces.reserve(packed.faces);
        for (std::uint32_t i = 0; i < packed.faces; ++i, ++face) {
            const Face& f = faces_.front();
            FaceSample unpacked{f.box, f.mouth, f.track, std::nullopt};
            // Entries are added in ascending face order, so one iterator advancing alongside
            // `face` matches each entry once.
            if (named != persons_.end() && named->first == face)
                unpacked.person = std::move((named++)->second);
            sample.faces.push_back(std::move(unpacked));
            faces_.pop_front();
        }
        samples.push_back(std::move(sample));
        samples_.pop_front();
    }
    persons_.clear();
    return samples;
}

} // namespace vantrel
