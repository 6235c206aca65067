#pragma once
// A feature print as the span pass holds it until the persons are known: a
// third or so of its values are zero, and a print held as made keeps twice
// its values' room. One per face track adds up over an hour of source.

#include "Analysis/FeaturePrint.h"

#include <cstdint>
#include <vector>

namespace vantrel {

class PackedPrint {
public:
    PackedPrint() = default;
    explicit PackedPrint(const FeaturePrint& print);

    // The print bit for bit as it was packed.
    FeaturePrint unpack() const;

private:
    std::uint32_t count_ = 0;
    std::vector<std::uint64_t> nonZero_; // one bit per value
    std::vector<float> values_;          // the values whose bit is set, in order
};

} // namespace vantrel
