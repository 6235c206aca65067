#pragma once
// A grid of evenly spaced frames of a span of the source, each framed as a
// layout plan frames it and labelled with its time and layout, to show at a
// glance what a clip's reframing does over time.

#include "Media/DecodedFrame.h"
#include "Model/LayoutPlan.h"
#include "Model/TimeSpan.h"

#include <filesystem>
#include <functional>
#include <opencv2/core.hpp>
#include <string>

namespace vantrel::ContactSheet {

// Composes one output frame (BGRA at the plan's render size) from a source
// frame, the plan's segment at t (none when the plan has no segments) and t.
// An empty image skips that cell.
using Compose = std::function<cv::Mat(const DecodedFrame& source, const LayoutSegment* segment, double t)>;

struct Geometry {
    int thumbWidth = 0, thumbHeight = 0;
    int rows = 0, columns = 0;
    int width = 0, height = 0;

    // The top-left corner of cell i's thumbnail (top-left origin).
    int cellX(int i) const;
    int cellY(int i) const;
};

// Cell sizes for an output of outputWidth x outputHeight; columns below 1 count as 1.
Geometry geometry(int outputWidth, int outputHeight, int count, int columns, int thumbWidth);

// The time of frame i of count over the span (the middle of its share).
double frameTime(const TimeSpan& span, int i, int count);

// "12.5 s  split · S1"; "none" for no segment.
std::string label(double t, const LayoutSegment* segment);

// The sheet as a BGRA image (top-left origin): frames from the exact times,
// grey background, labels below each thumbnail. Decoding errors pass through;
// a sheet that can't be drawn: VantrelError writerFailed "contact sheet".
cv::Mat make(const std::filesystem::path& source, const LayoutPlan& plan, const TimeSpan& span, int count, int columns,
             int thumbWidth, const Compose& compose);

} // namespace vantrel::ContactSheet
