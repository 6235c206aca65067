#pragma once
// A 32 × 18 brightness thumbnail of a frame; the distance of two consecutive
// thumbnails reveals a shot cut.

#include <opencv2/core/mat.hpp>

#include <array>
#include <cstdint>

namespace vantrel {

struct LumaThumb {
    static constexpr int width = 32;
    static constexpr int height = 18;

    std::array<std::uint8_t, width * height> values{};

    LumaThumb() = default;
    // From full-range luma (8-bit, one channel); an empty image gives zeros.
    explicit LumaThumb(const cv::Mat& luma);

    // Mean absolute difference of the values, 0–255.
    double distance(const LumaThumb& other) const;

    bool operator==(const LumaThumb&) const = default;
};

} // namespace vantrel
