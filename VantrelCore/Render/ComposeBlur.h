#pragma once
// A Gaussian blur of an 8-bit plane by three box passes each way, the edge
// pixels repeated beyond the borders. Rows are read in order (never down a
// column), so the small planes behind fitted panes blur in well under a
// millisecond.

#include <cstdint>
#include <vector>

namespace vantrel {

void gaussianBlur(std::vector<std::uint8_t>& plane, int width, int height, double sigmaX, double sigmaY);

} // namespace vantrel
