#pragma once
// A stretch of source time in seconds, from `start` up to but not including `end`.
// Nothing normalises a span: it may be empty or reversed.

#include "Model/JsonCoding.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

struct TimeSpan {
    double start = 0;
    double end = 0;

    // Spans closer than this are joined by merging().
    static constexpr double mergeGap = 0.05;

    bool operator==(const TimeSpan&) const = default;

    // end − start, or 0 when that is negative or not a number.
    double duration() const;
    bool contains(double t) const { return start <= t && t < end; }
    bool overlaps(const TimeSpan& other) const { return start < other.end && other.start < end; }
    // The common part; spans that only touch have none.
    std::optional<TimeSpan> intersection(const TimeSpan& other) const;
    // What `other` does not cover: zero, one or two spans in time order.
    std::vector<TimeSpan> subtracting(const TimeSpan& other) const;
    // Sorted by start (stable) and joined where a span starts at most 0.05 s after the last one's end.
    static std::vector<TimeSpan> merging(std::vector<TimeSpan> spans);

    void encode(JsonWriter& out) const;
    static TimeSpan decode(const JsonReader& in);
};

} // namespace vantrel

template <>
struct std::hash<vantrel::TimeSpan> {
    size_t operator()(const vantrel::TimeSpan& span) const noexcept {
        // + 0.0 turns −0 into +0 so that equal spans hash alike.
        const size_t a = std::hash<double>{}(span.start + 0.0);
        const size_t b = std::hash<double>{}(span.end + 0.0);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};
