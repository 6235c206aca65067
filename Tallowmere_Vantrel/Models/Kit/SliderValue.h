#pragma once
// The number a slider writes for a pointer position and for assistive
// adjustments.

#include <optional>

namespace vantrel::SliderValue {

// Pointer at x over a track of width w (at least 1): the share of the range,
// rounded to a multiple of step (counted from 0, halves away from zero) and
// then kept inside the range.
double at(double x, double width, double lower, double upper, std::optional<double> step);

// Where the value lies on the track, not limited to 0…1 (0 for an empty range).
double fraction(double value, double lower, double upper);

// One increment (+1) or decrement (−1): by step, else a twentieth of the
// range; kept inside the range, not rounded to the step.
double adjusted(double value, int direction, double lower, double upper, std::optional<double> step);

} // namespace vantrel::SliderValue
