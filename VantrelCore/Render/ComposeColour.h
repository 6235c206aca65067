#pragma once
// BT.709 limited-range conversions between 8-bit RGB and YUV, the matrix
// every composed frame is tagged with.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantrel::ComposeColour {

struct YUV {
    std::uint8_t y = 16;
    std::uint8_t u = 128;
    std::uint8_t v = 128;
};

inline std::uint8_t toByte(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// R, G, B in 0…255.
inline void rgbToYuv(double r, double g, double b, double& y, double& u, double& v) {
    y = 16 + 0.182586 * r + 0.614231 * g + 0.062007 * b;
    u = 128 - 0.100644 * r - 0.338572 * g + 0.439216 * b;
    v = 128 + 0.439216 * r - 0.398942 * g - 0.040274 * b;
}

inline void yuvToRgb(double y, double u, double v, double& r, double& g, double& b) {
    const double luma = 1.164384 * (y - 16);
    r = luma + 1.792741 * (v - 128);
    g = luma - 0.213249 * (u - 128) - 0.532909 * (v - 128);
    b = luma + 2.112402 * (u - 128);
}

inline YUV fromRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    double y, u, v;
    rgbToYuv(r, g, b, y, u, v);
    return {toByte(y), toByte(u), toByte(v)};
}

} // namespace vantrel::ComposeColour
