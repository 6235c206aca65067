#pragma once
// A feature print of a face's head-and-shoulders region: a vector whose
// Euclidean distance to another print grows as the two look less alike.

#include "Analysis/Person.h"

#include <optional>
#include <vector>

namespace vantrel {

struct FeaturePrint {
    std::vector<float> values;

    bool operator==(const FeaturePrint&) const = default;
};

// Euclidean distance; +infinity when the prints can't be compared (different
// or zero length, values that are not finite).
double printDistance(const FeaturePrint& a, const FeaturePrint& b);

// The stored form: "VFP1", the value count (32-bit little-endian), then the
// values as 32-bit little-endian floats. Unarchiving anything else gives none.
Bytes archivePrint(const FeaturePrint& print);
std::optional<FeaturePrint> unarchivePrint(const Bytes& bytes);

} // namespace vantrel
