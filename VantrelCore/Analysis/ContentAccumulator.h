#pragma once
// Counts, frame by frame, how often each cell of the 160 × 90 content grid is
// lit, and turns the counts into a ContentMap.

#include "Analysis/ContentMap.h"

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <vector>

namespace vantrel {

class ContentAccumulator {
public:
    ContentAccumulator();

    // Adds one frame of full-range luma (8-bit, one channel); an empty image
    // is skipped and not counted. Only the centre pixel of each cell is read.
    void add(const cv::Mat& luma);

    ContentMap map(const TimeSpan& span) const;

    int frames() const { return frames_; }

private:
    std::vector<std::uint16_t> lit_;
    int frames_ = 0;
};

} // namespace vantrel
