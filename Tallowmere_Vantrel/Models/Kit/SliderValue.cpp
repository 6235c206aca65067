/*
 * Turns pointer positions and single increments into slider values, and values back into track
 * fractions. Each function takes the range bounds directly and keeps no state.
 */
#include "SliderValue.h"

#include <algorithm>
#include <cmath>

namespace vantrel::SliderValue {

double at(double x, double width, double lower, double upper, std::optional<double> step) {
    // A width below 1 counts as 1, so an empty track never divides by zero.
    const double w = std::max(width, 1.0);
    const double t = std::clamp(x / w, 0.0, 1.0);
    double v = lower + (upper - lower) * t;
    if (step && *step > 0) v = *step * std::round(v / *step);
    // max keeps the clamp bounds ordered, so a range with upper below lower gives lower.
    return std::clamp(v, lower, std::max(lower, upper));
}

double fraction(double value, double lower, double upper) {
    if (upper == lower) return 0;
    return (value - lower) / (upper - lower);
}

double adjusted(double value, int direction, double lower, double upper, std::optional<double> step) {
    const double amount = step ? *step : (upper - lower) / 20.0;
    return std::clamp(value + (direction >= 0 ? amount : -amount), lower, std::max(lower, upper));
}

} // namespace vantrel::SliderValue
