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
// - at the first grid point at or after a key frame is shown (presentation
//   times, ascending; within 1 ms counts as at, as the sampler counts a frame
//   within 1 ms of a stretch's start to that stretch), so that a reader of
//   the stretch starts decoding at that key frame with hardly a frame before
//   the stretch, and no frame shown before the key frame is due in it;
// and none shorter than `shortest`. Without usable key frames, the span whole.
std::vector<TimeSpan> readingStretches(const TimeSpan& span, const std::vector<double>& keyFrames, double grid,
                                       double shortest);

} // namespace vantrel
