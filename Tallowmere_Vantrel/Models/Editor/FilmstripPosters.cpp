/*
 * Spaces filmstrip stills evenly over the output. For 30 s, 30/1.5 gives 20 stills at 0.75, 2.25,
 * … 29.25 s. Non-finite or negative lengths count as zero, giving 6 stills all at 0.
 */
#include "FilmstripPosters.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

int filmstripPosterCount(double outputSeconds) {
    const double perStill = std::isfinite(outputSeconds) ? std::max(0.0, outputSeconds) / 1.5 : 0;
    return std::clamp(int(std::min(perStill, 1000.0)), 6, 40);
}

std::vector<double> filmstripPosterTimes(double outputSeconds) {
    const int count = filmstripPosterCount(outputSeconds);
    const double length = std::isfinite(outputSeconds) ? std::max(0.0, outputSeconds) : 0;
    std::vector<double> times;
    times.reserve(count);
    for (int i = 0; i < count; ++i) times.push_back((i + 0.5) * length / count);
    return times;
}

} // namespace vantrel
