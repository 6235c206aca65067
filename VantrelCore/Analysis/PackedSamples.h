#pragma once
// The span pass's samples as it collects them: one flat record per sample and
// per face, in blocks, rather than a vector of faces each (a small allocation
// per sample, made on the thread that searched it) in a vector twice the
// room. An hour of source holds tens of thousands.

#include "Analysis/VisualSample.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class PackedSamples {
public:
    void add(const VisualSample& sample);
    std::size_t size() const { return samples_.size(); }

    // The samples as added, in order; leaves this empty, releasing its
    // blocks as it goes.
    std::vector<VisualSample> take();

private:
    struct Sample {
        double t = 0;
        std::uint32_t faces = 0;
        bool cut = false;
        bool screen = false;
    };
    struct Face {
        NormRect box;
        double mouth = 0;
        int track = -1;
    };

    std::deque<Sample> samples_;
    std::deque<Face> faces_;
    // Faces already named, by their place among all faces: the pass names
    // them only at the end, so this stays empty.
    std::vector<std::pair<std::size_t, std::string>> persons_;
};

} // namespace vantrel
