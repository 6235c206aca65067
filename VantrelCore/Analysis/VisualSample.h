#pragma once
// One sampled frame of an analysed span.

#include "Analysis/FaceSample.h"

#include <vector>

namespace vantrel {

struct VisualSample {
    double t = 0;              // source seconds, to the millisecond
    std::vector<FaceSample> faces;
    bool cut = false;
    bool screen = false;

    bool operator==(const VisualSample&) const = default;

    void encode(JsonWriter& out) const;
    static VisualSample decode(const JsonReader& in);
};

} // namespace vantrel
