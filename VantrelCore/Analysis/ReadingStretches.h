#pragma once
// Where a span of a video may be cut so that several readers decode it side by
// side: one decoder keeps only a few cores busy, however many it is given.

#include "Model/TimeSpan.h"

#include <vector>

namespace vantrel {

// The span cut into stretches in order, each but the first starting
// - on the grid of `grid` seconds from the span's start, so that a reader of
//   the stretch samples the frames, and starts its batches, where one reader
//   of the whole span would;
// - at least `leadIn` seconds after a key frame (decode times, ascending), so
//   that seeking there lands on that key frame or a later one;
// and none shorter than `shortest`. Without usable key frames, the span whole.
std::vector<TimeSpan> readingStretches(const TimeSpan& span, const std::vector<double>& keyFrames, double grid,
                                       double leadIn, double shortest);

} // namespace vantrel
