#pragma once
// What the agent is asked to plan: clip lengths, count, shape, an optional
// stretch of the source, a layout for all clips and the creator's own words.

#include "Model/Aspect.h"
#include "Model/JsonCoding.h"
#include "Model/LayoutMode.h"
#include "Model/TimeSpan.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

struct PlanRequest {
    double minLength = 0;              // seconds
    double maxLength = 0;              // seconds
    std::optional<TimeSpan> timeframe; // none: the whole source
    std::string prompt;                // empty when none
    int targetCount = 0;
    Aspect aspect = Aspect::vertical;
    std::optional<LayoutMode> layout;  // none leaves the choice to the planner

    bool operator==(const PlanRequest&) const = default;

    // The clip-length choices the application offers, in this order.
    struct LengthRange {
        std::string_view label;
        double minimum;
        double maximum;
    };
    static const std::array<LengthRange, 8> lengthRanges;

    void encode(JsonWriter& out) const;
    static PlanRequest decode(const JsonReader& in);
};

} // namespace vantrel
