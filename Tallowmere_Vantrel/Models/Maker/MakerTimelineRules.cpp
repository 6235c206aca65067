/*
 * Maps between episode seconds and points on the clip maker's timeline track. visibleRange picks a
 * Window. x and timeAt convert between time and position through that Window at a given
 * trackWidth, and tickStep and ticks lay the ruler over the same Window. moved, startDragged and
 * endDragged turn drag positions back into a clip. Nothing is stored, so callers must pass the
 * same duration, Window and width to every call for positions and times to agree.
 */
#include "Maker/MakerTimelineRules.h"

#include "Maker/MakerRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel::MakerTimeline {

double duration(const std::optional<double>& sourceDuration, const TimeSpan& span) {
    // Falls back to the span's end so that the clip itself always fits; for example, with no
    // source length and a span ending at 0.4, the duration is 1.
    return sourceDuration ? *sourceDuration : std::max(span.end, 1.0);
}

Window visibleRange(bool around, const TimeSpan& span, double duration) {
    if (!around) return {0, duration > 0 ? duration : 1};
    const double length = span.end - span.start;
    // A 30 s clip gets 18 s of padding on each side; a 10 s clip would get only 6 s, so the 10 s
    // floor applies, and a negative length also gets 10 s.
    const double pad = length >= 0 && 0.6 * length >= 10 ? 0.6 * length : 10;
    const double lo = std::max(span.start - pad, 0.0);
    double hi = std::min(span.end + pad, duration);
    // Keeps the window at least 1 s wide so that x never divides by zero; when the clip sits at
    // the episode's end this can push hi past duration.
    hi = std::max(hi, lo + 1);
    return {lo, hi};
}

double trackWidth(double available) { return std::max(available - sideSpace, minimumTrackWidth); }

double trackHeight(int lanes) { return 96 + 20 * lanes; }

// Linear: window.lo lands at 0 and window.hi at width, and times outside the window land outside
// [0, width].
double x(double t, const Window& window, double width) { return width * (t - window.lo) / (window.hi - window.lo); }

double clamp(double t, double duration) {
    if (std::isnan(t) || t < 0) return 0;
    return std::min(t, duration);
}

double timeAt(double x, const Window& window, double width, double duration) {
    // The inverse of x followed by clamp, so a point beyond either end of the track still gives a
    // time inside the episode.
    return clamp(window.lo + x / width * (window.hi - window.lo), duration);
}

double tickStep(double width, const Window& window) {
    static constexpr std::array steps{0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0};
    // Takes the smallest step whose gap in points reaches labelSpacing: a 600 s window on 800 pt
    // gives 1.33 pt per second, so 30 s is 40 pt and 60 s, at 80 pt, is the first step that fits.
    const double length = window.hi - window.lo;
    for (double step : steps)
        if (width * step / length >= labelSpacing) return step;
    return 600;
}

std::vector<double> ticks(const Window& window, double step) {
    std::vector<double> result;
    if (!(step > 0)) return result;
    // Counted in whole steps so that long episodes gather no rounding drift.
    const double first = std::ceil(window.lo / step);
    // With lo 7 and step 5, first is 2, so the ticks are 10, 15 and onward until they pass hi.
    for (double k = first; k * step <= window.hi; k += 1) result.push_back(k * step);
    return result;
}

TimeSpan moved(const TimeSpan& atDragStart, double translation, double width, const Window& window, double duration) {
    // Converts the drag's translation in points into seconds at the current window scale and
    // always offsets from the span at drag start, so repeated updates during one drag don't
    // compound.
    double delta = translation / width * (window.hi - window.lo);
    delta = std::max(delta, -atDragStart.start);
    delta = std::min(delta, duration - atDragStart.end);
    return {atDragStart.start + delta, atDragStart.end + delta};
}

// The start may go anywhere up to Maker::edgeGap before the end, and the end never moves.
TimeSpan startDragged(const TimeSpan& span, double t) { return {std::min(span.end - Maker::edgeGap, t), span.end}; }

TimeSpan endDragged(const TimeSpan& span, double t) { return {span.start, std::max(span.start + Maker::edgeGap, t)}; }

} // namespace vantrel::MakerTimeline
