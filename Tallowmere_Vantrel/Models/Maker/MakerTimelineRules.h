#pragma once
// The maker timeline's arithmetic: the stretch of episode it shows, where a
// time sits on the track and the time under a point, the ruler's step, and
// what dragging the clip box or one of its edges does to the clip. Pure.

#include "Model/TimeSpan.h"

#include <optional>
#include <vector>

namespace vantrel::MakerTimeline {

// The label column and the right margin beside the track.
inline constexpr double sideSpace = 88;
inline constexpr double minimumTrackWidth = 200;
// Ruler labels stand at least this far apart.
inline constexpr double labelSpacing = 80;

struct Window {
    double lo = 0;
    double hi = 1;
    bool operator==(const Window&) const = default;
};

// The source's length, or max(span end, 1) while it is unknown.
double duration(const std::optional<double>& sourceDuration, const TimeSpan& span);

// The whole episode, or the clip with 60 % of its length on each side (at
// least 10 s) inside the episode and never narrower than 1 s. A whole
// episode of no length shows [0, 1] so that positions stay defined.
Window visibleRange(bool around, const TimeSpan& span, double duration);

double trackWidth(double available);
// 18 ruler + 44 film strip + 22 clips row + 14 per lane, rows 6 apart.
double trackHeight(int lanes);

double x(double t, const Window& window, double width);
// In [0, duration]; negative and NaN times are 0.
double clamp(double t, double duration);
double timeAt(double x, const Window& window, double width, double duration);

// The first of 0.5 … 300 s whose labels stand 80 pt apart, else 600 s.
double tickStep(double width, const Window& window);
// step·⌈lo ÷ step⌉, then every step while ≤ hi.
std::vector<double> ticks(const Window& window, double step);

// The clip moved by a drag of `translation` points from where it was when
// the drag began: its length kept, inside [0, duration] where it fits (the
// upper limit wins when both bind).
TimeSpan moved(const TimeSpan& atDragStart, double translation, double width, const Window& window, double duration);
// An edge dragged to t, stopping 1 s from the other edge, which stays.
TimeSpan startDragged(const TimeSpan& span, double t);
TimeSpan endDragged(const TimeSpan& span, double t);

} // namespace vantrel::MakerTimeline
