/*
 * Snaps each key frame to the first grid point at or after it, and cuts there when the piece
 * before and the rest of the span are both at least `shortest`. The last stretch always runs to
 * the span's end.
 */
#include "Analysis/ReadingStretches.h"

#include <cmath>

namespace vantrel {

std::vector<TimeSpan> readingStretches(const TimeSpan& span, const std::vector<double>& keyFrames, double grid,
                                       double shortest) {
    constexpr double sameTime = 0.001;
    std::vector<TimeSpan> stretches;
    double start = span.start;
    if (grid > 0 && std::isfinite(span.start) && std::isfinite(span.end))
        for (double key : keyFrames) {
            if (!std::isfinite(key))
                continue;
            // The tolerance keeps a boundary that lands on the grid from moving a step on.
            const double steps = std::ceil((key - sameTime - span.start) / grid - 1e-9);
            // With start 10 and grid 0.5, a key at 12.3 gives ceil(4.598) = 5 steps, so the
            // boundary is 12.5. A key at 12.5005 also lands on 12.5.
            const double boundary = span.start + steps * grid;
            if (boundary - start >= shortest && span.end - boundary >= shortest) {
                stretches.push_back(TimeSpan{start, boundary});
                start = boundary;
            }
        }
    stretches.push_back(TimeSpan{start, span.end});
    return stretches;
}

} // namespace vantrel
