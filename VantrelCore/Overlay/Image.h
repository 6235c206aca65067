#pragma once
// Overlay bitmaps: 8-bit premultiplied BGRA in memory (Cairo's ARGB32 on a
// little-endian machine), the same layout as the frames they are laid over.

#include <cstdint>
#include <vector>

namespace vantrel {

struct Image {
    int width = 0;
    int height = 0;
    // Rows from the top, each exactly width pixels; a pixel is 0xAARRGGBB, premultiplied.
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

    bool operator==(const Image&) const = default;
};

inline std::uint8_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }
inline std::uint8_t redOf(std::uint32_t pixel) { return (pixel >> 16) & 0xFF; }
inline std::uint8_t greenOf(std::uint32_t pixel) { return (pixel >> 8) & 0xFF; }
inline std::uint8_t blueOf(std::uint32_t pixel) { return pixel & 0xFF; }

// The image with every component (alpha and the premultiplied colour) times a, a in 0…1.
Image multipliedAlpha(const Image& image, double a);

// Lays src over dst (premultiplied source-over) with its top-left corner at
// (left, top) in dst's pixels, rounded to whole pixels, after multiplying src by alpha.
void drawOver(Image& dst, const Image& src, double left, double top, double alpha = 1.0);

// A box around the pixels whose alpha is above a threshold, in top-left pixel
// coordinates; empty (w = 0) when there are none. Used to check where things were drawn.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelBox&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
};
PixelBox opaqueBounds(const Image& image, std::uint8_t threshold = 0);

// Blurs an 8-bit mask (row-major, width × height) in place: three box passes,
// which approach a Gaussian with the given standard deviation in pixels.
void blurMask(std::vector<std::uint8_t>& mask, int width, int height, double sigma);

} // namespace vantrel
