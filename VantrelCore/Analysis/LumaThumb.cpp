/*
 * Builds the thumbnail by averaging 16 sampled pixels per cell, and compares two thumbnails by
 * their mean absolute difference.
 */
#include "Analysis/LumaThumb.h"

#include <algorithm>
#include <cstdlib>

namespace vantrel {

LumaThumb::LumaThumb(const cv::Mat& luma) {
    // Empty or non-8-bit input leaves every value at zero.
    if (luma.empty() || luma.type() != CV_8UC1)
        return;
    const long long w = luma.cols;
    const long long h = luma.rows;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int sum = 0;
            // A 4 × 4 lattice spread over the cell, from its top-left pixel.
            for (int sy = 0; sy < 4; ++sy) {
                // The cell's top row plus sy quarters of a cell's height, clamped to the last row;
                // with h = 360, r = 1 and sy = 3 that is 20 + 15 = row 35.
                const long long py = std::min(h * r / height + h * sy / (height * 4), h - 1);
                const std::uint8_t* row = luma.ptr<std::uint8_t>(static_cast<int>(py));
                for (int sx = 0; sx < 4; ++sx) {
                    const long long px = std::min(w * c / width + w * sx / (width * 4), w - 1);
                    sum += row[px];
                }
            }
            // Integer division truncates the mean of the 16 samples.
            values[static_cast<std::size_t>(r * width + c)] = static_cast<std::uint8_t>(sum / 16);
        }
}

double LumaThumb::distance(const LumaThumb& other) const {
    long long sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        sum += std::abs(static_cast<int>(values[i]) - static_cast<int>(other.values[i]));
    // Divided by all 576 values, so the result stays within 0–255.
    return static_cast<double>(sum) / static_cast<double>(values.size());
}

} // namespace vantrel
