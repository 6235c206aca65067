#pragma once
// The luma of a decoded picture made smaller by a whole factor: each pixel the
// mean of a factor × factor block, expanded to full range. Much cheaper than a
// general scaler for the common sizes (720p, 1080p, 4K down to 360 lines).

#include <opencv2/core/mat.hpp>

#include <cstdint>

namespace vantrel {

struct LumaPlane {
    const std::uint8_t* data = nullptr;
    int stride = 0; // bytes from one row to the next
    int width = 0;
    int height = 0;
    bool fullRange = false; // black at 0 rather than 16
};

// Fills `out` (width / factor × height / factor, 8-bit one channel, already
// allocated) with the block means of `plane`, rounded; limited-range luma
// (16–235) is stretched to 0–255 before rounding. Rows and columns past the
// last whole block are left out.
void reduceLuma(const LumaPlane& plane, int factor, cv::Mat& out);

} // namespace vantrel
