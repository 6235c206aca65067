#pragma once
// Where the timeline's filmstrip takes its stills of the composed clip: about
// one per 1.5 s of output, never fewer than 6 nor more than 40, each in the
// middle of its share of the clip.

#include <vector>

namespace vantrel {

// Stills are fitted into this box.
constexpr int filmstripPosterWidth = 90;
constexpr int filmstripPosterHeight = 160;

int filmstripPosterCount(double outputSeconds);
// The output times of the stills, in order.
std::vector<double> filmstripPosterTimes(double outputSeconds);

} // namespace vantrel
