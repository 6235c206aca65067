#include "Render/ComposeBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantrel {

namespace {

// BT.709 limited range in 16-bit fixed point; the offsets are per unit of
// alpha because the colours are premultiplied.
constexpr int yOffset = 4112;   // 16 / 255
constexpr int yR = 11966, yG = 40254, yB = 4064;
constexpr int cOffset = 32896;  // 128 / 255
constexpr int uR = -6596, uG = -22189, uB = 28784;
constexpr int vR = 28784, vG = -26145, vB = -2639;
// x / 255 as x * 257 / 65536.
constexpr int by255 = 257;

inline std::uint8_t clampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

} // namespace

void blendOver(ComposedFrame& frame, const Image& image, int left, int top, double alpha) {
    if (image.empty() || !(alpha > 0)) return;
    const int factor = static_cast<int>(std::lround(std::min(alpha, 1.0) * 256));
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + image.width, frame.width()), y1 = std::min(top + image.height, frame.height());
    if (x1 <= x0 || y1 <= y0) return;

    // The image's pixel under frame pixel (x, y), alpha applied; transparent outside the image.
    auto pixelAt = [&](int x, int y, int& a, int& r, int& g, int& b) {
        const int ix = x - left, iy = y - top;
        if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) {
            a = r = g = b = 0;
            return;
        }
        const std::uint32_t p = image.pixels[static_cast<std::size_t>(iy) * image.width + ix];
        a = (alphaOf(p) * factor) >> 8;
        r = (redOf(p) * factor) >> 8;
        g = (greenOf(p) * factor) >> 8;
        b = (blueOf(p) * factor) >> 8;
    };

    std::uint8_t* lumaPlane = frame.plane(0);
    const int lumaStride = frame.stride(0);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* source = &image.pixels[static_cast<std::size_t>(y - top) * image.width + (x0 - left)];
        std::uint8_t* luma = lumaPlane + static_cast<std::ptrdiff_t>(y) * lumaStride;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = source[x - x0];
            if (p == 0) continue;
            const int a = (alphaOf(p) * factor) >> 8;
            const int r = (redOf(p) * factor) >> 8, g = (greenOf(p) * factor) >> 8, b = (blueOf(p) * factor) >> 8;
            const int value = yOffset * a + yR * r + yG * g + yB * b + luma[x] * (255 - a) * by255 + 32768;
            luma[x] = clampByte(value >> 16);
        }
    }

    // Each chroma sample takes the mean of the four image pixels over it.
    const int cx0 = x0 / 2, cy0 = y0 / 2;
    const int cx1 = std::min((x1 + 1) / 2, frame.planeWidth(1)), cy1 = std::min((y1 + 1) / 2, frame.planeHeight(1));
    std::uint8_t* uPlane = frame.plane(1);
    std::uint8_t* vPlane = frame.plane(2);
    for (int cy = cy0; cy < cy1; ++cy) {
        std::uint8_t* u = uPlane + static_cast<std::ptrdiff_t>(cy) * frame.stride(1);
        std::uint8_t* v = vPlane + static_cast<std::ptrdiff_t>(cy) * frame.stride(2);
        for (int cx = cx0; cx < cx1; ++cx) {
            int a4 = 0, r4 = 0, g4 = 0, b4 = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int a, r, g, b;
                    pixelAt(2 * cx + dx, 2 * cy + dy, a, r, g, b);
                    a4 += a, r4 += r, g4 += g, b4 += b;
                }
            if (a4 == 0) continue;
            const int keep = (1020 - a4) * by255;
            const int uValue = cOffset * a4 + uR * r4 + uG * g4 + uB * b4 + u[cx] * keep + (1 << 17);
            const int vValue = cOffset * a4 + vR * r4 + vG * g4 + vB * b4 + v[cx] * keep + (1 << 17);
            u[cx] = clampByte(uValue >> 18);
            v[cx] = clampByte(vValue >> 18);
        }
    }
}

} // namespace vantrel
