/*
 * Span arithmetic for TimeSpan: the common part of two spans, what one span leaves of another, a
 * list joined into runs, and JSON coding under the keys start and end.
 */
#include "Model/TimeSpan.h"

#include <algorithm>

namespace vantrel {

double TimeSpan::duration() const {
    const double d = end - start;
    return d >= 0 ? d : 0; // also 0 for NaN
}

std::optional<TimeSpan> TimeSpan::intersection(const TimeSpan& other) const {
    const double lo = std::max(start, other.start);
    const double hi = std::min(end, other.end);
    // Strict < leaves touching spans without a common part: [0,1] and [1,2] give lo = hi = 1, so
    // none.
    if (lo < hi) return TimeSpan{lo, hi};
    return std::nullopt;
}

std::vector<TimeSpan> TimeSpan::subtracting(const TimeSpan& other) const {
    if (!overlaps(other)) return {*this};
    std::vector<TimeSpan> pieces;
    if (other.start > start) pieces.push_back({start, other.start});
    if (other.end < end) pieces.push_back({other.end, end});
    return pieces;
}

std::vector<TimeSpan> TimeSpan::merging(std::vector<TimeSpan> spans) {
    std::stable_sort(spans.begin(), spans.end(), [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
    std::vector<TimeSpan> merged;
    merged.reserve(spans.size());
    for (const TimeSpan& span : spans) {
        // Example: [0,1] then [1.04,2] join to [0,2], since 1.04 ≤ 1 + 0.05; the max keeps a span
        // lying inside the last run from cutting it short.
        if (!merged.empty() && span.start <= merged.back().end + mergeGap)
            merged.back().end = std::max(merged.back().end, span.end);
        else
            merged.push_back(span);
    }
    return merged;
}

void TimeSpan::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("end", end);
}

TimeSpan TimeSpan::decode(const JsonReader& in) { return {in.field<double>("start"), in.field<double>("end")}; }

} // namespace vantrel
