/*
 * Counts, over the frames passed to add, how many times the sampled pixel of each grid cell is
 * brighter than blackLevel. map then divides each count by the number of frames counted and scales
 * it to 0–255.
 */
#include "Analysis/ContentAccumulator.h"

#include <algorithm>
#include <limits>

namespace vantrel {

namespace {
constexpr std::uint8_t blackLevel = 12;
}

ContentAccumulator::ContentAccumulator() : lit_(ContentMap::cellCount, 0) {}

void ContentAccumulator::add(const cv::Mat& luma) {
    if (luma.empty() || luma.type() != CV_8UC1)
        return;
    ++frames_;
    const long long w = luma.cols;
    const long long h = luma.rows;
    for (int r = 0; r < ContentMap::height; ++r) {
        // This is the centre pixel row of grid row r, rounded down. For 1080 pixel rows and 90
        // grid rows, r = 0 reads row 1080·1/180 = 6. The min keeps the result on the image.
        const int py = static_cast<int>(std::min(h * (2 * r + 1) / (2 * ContentMap::height), h - 1));
        const std::uint8_t* row = luma.ptr<std::uint8_t>(py);
        for (int c = 0; c < ContentMap::width; ++c) {
            const int px = static_cast<int>(std::min(w * (2 * c + 1) / (2 * ContentMap::width), w - 1));
            if (row[px] > blackLevel) {
                std::uint16_t& count = lit_[static_cast<std::size_t>(r * ContentMap::width + c)];
                // Saturate rather than wrap: a wrapped count would read as never lit.
                if (count < std::numeric_limits<std::uint16_t>::max())
                    ++count;
            }
        }
    }
}

ContentMap ContentAccumulator::map(const TimeSpan& span) const {
    ContentMap result{span, std::vector<std::uint8_t>(ContentMap::cellCount, 0)};
    // With no frames added, every count is zero, so a divisor of 1 just gives an all-zero map.
    const long long divisor = std::max(frames_, 1);
    for (std::size_t i = 0; i < lit_.size(); ++i)
        result.cells[i] = static_cast<std::uint8_t>(std::min<long long>(255, lit_[i] * 255LL / divisor));
    return result;
}

} // namespace vantrel
