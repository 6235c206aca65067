#pragma once
// Reads the frames of a stretch of a video at a fixed sampling rate, in
// presentation order, as full-range luma plus a small colour copy, turned to
// the picture's display orientation.

#include "Analysis/AnalysisFrame.h"
#include "Model/TimeSpan.h"

#include <filesystem>
#include <functional>
#include <stop_token>

namespace vantrel::FrameSampler {

// Width of the colour copy handed with each frame (feature prints only need a
// small picture); smaller sources keep their own width.
inline constexpr int colourWidth = 640;

// Calls `handle` for the first frame at or after each of span.start,
// span.start + 1/fps, … (1 ms slack); after a gap in the source the next wanted
// time is half a step after the frame just delivered. Throws
// VantrelError::noVideoTrack, VantrelError::readerFailed, the opener's
// MediaError, OperationCancelled when `stop` is requested, and whatever
// `handle` throws.
void sample(const std::filesystem::path& source, const TimeSpan& span, double fps,
            const std::function<void(AnalysisFrame&&)>& handle, std::stop_token stop = {});

} // namespace vantrel::FrameSampler
