/*
 * Computes the clip timeline's layout from a handful of numbers: insets, points per second, block
 * positions, ruler ticks, zoom steps, and how an x position maps back to a time. Every function is
 * pure and shares no state.
 */
#include "ClipTimelineGeometry.h"

#include "TimelineLabels.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

TimelineGeometry timelineGeometry(const TimelineInputs& in) {
    TimelineGeometry g;
    // A wide 64-point zone appears only when the clip starts more than 0.3 s into the source, or
    // ends more than 0.3 s before the source's end.
    g.leftInset = in.firstStart > 0.3 ? 64 : 12;
    g.rightInset = in.lastEnd < in.sourceLength - 0.3 ? 64 : 12;
    // The line is at least 0.5 s long, so pps stays finite. For example, width 1000, zoom 1,
    // insets 64 and 12, and a 2 s intro plus 30 s clip plus no outro give pps = (912 − 76) / 32 =
    // 26.125.
    const double line = std::max(in.introLength + in.outputDuration + in.outroLength, 0.5);
    const double content = std::max((in.width - labelColumnWidth - contentTrailing) * in.zoom, 200.0);
    g.pps = std::max(content - g.leftInset - g.rightInset, 1.0) / line;
    g.introWidth = g.pps * in.introLength;
    g.clipX = g.leftInset + g.introWidth;
    g.clipWidth = g.pps * in.outputDuration;
    g.outroWidth = g.pps * in.outroLength;
    g.outroX = g.rightInset + g.clipX + g.clipWidth;
    g.contentWidth = g.outroX + g.outroWidth;
    return g;
}

double zoomedIn(double zoom) { return std::min(zoom * 1.5, maxZoom); }
double zoomedOut(double zoom) { return std::max(zoom / 1.5, minZoom); }

// The first step whose major ticks land at least 70 points apart is used. At pps 26.125 that is 5
// s, since 5 × 26.125 = 130.6.
double rulerMajorStep(double pps) {
    for (double step : {0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0})
        if (pps * step >= 70) return step;
    return 60;
}

std::vector<RulerTick> rulerTicks(double duration, double pps) {
    std::vector<RulerTick> ticks;
    if (!(pps > 0) || !std::isfinite(duration)) return ticks;
    const double step = rulerMajorStep(pps);
    for (int i = 0;; ++i) {
        const double t = step * i;
        // The 0.001 tolerance keeps a major tick that lands exactly on the end. Minor ticks at or
        // past the duration are left out, and the first label is offset 10 points instead of 3.
        if (t > duration + 0.001) break;
        ticks.push_back({pps * t, true, timeLabel(t), pps * t + (i == 0 ? 10 : 3)});
        for (int k = 1; k <= 3; ++k) {
            const double minor = t + k * step / 4;
            if (duration > minor) ticks.push_back({pps * minor, false, {}, 0});
        }
    }
    return ticks;
}

double playheadX(const TimelineGeometry& geometry, LinePhase phase, double clipTime, double bumperTime) {
    switch (phase) {
    case LinePhase::intro: return geometry.pps * bumperTime;
    case LinePhase::outro: return geometry.outroX + geometry.pps * bumperTime;
    case LinePhase::clip: break;
    }
    return geometry.clipX + geometry.pps * clipTime;
}

double lineTimeAt(const TimelineGeometry& g, double x, double introLength, double outputDuration) {
    // Inside the intro, the time is clamped at 0. In the left inset zone the time parks at the
    // clip's start, and in the zone after the clip it parks at the clip's end.
    if (x < g.introWidth) return std::max(x, 0.0) / g.pps;
    if (x < g.clipX) return introLength;
    if (x <= g.clipX + g.clipWidth) return (x - g.clipX) / g.pps + introLength;
    if (x < g.outroX) return introLength + outputDuration;
    return introLength + outputDuration + (x - g.outroX) / g.pps;
}

double rulerTimeAt(double x, double pps, double outputDuration) {
    return std::min(std::max(x / pps, 0.0), outputDuration);
}

} // namespace vantrel
