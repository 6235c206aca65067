/*
 * Pixel arithmetic for premultiplied 0xAARRGGBB overlay bitmaps. It scales every component by a
 * fixed-point factor, lays one image over another at an integer offset with clipping, finds the
 * bounding box of pixels above an alpha threshold, and blurs an 8-bit mask with three separable
 * box passes. Opacities in 0…1 become factors in 0…256, where 256 means unchanged and skips the
 * work. drawOver scales each source pixel before compositing it, so fading and layering happen in
 * one pass.
 */
#include "Overlay/Image.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
// Each 8-bit component times factor / 256, rounded.
inline std::uint32_t scaled(std::uint32_t pixel, unsigned factor /* 0…256 */) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((((pixel >> shift) & 0xFF) * factor + 128) >> 8) << shift;
    return result;
}

// Premultiplied source-over, rounded per component.
inline std::uint32_t over(std::uint32_t dst, std::uint32_t src) {
    // keep is the share of dst left visible, out of 255, once src covers it.
    const unsigned keep = 255 - (src >> 24);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        const unsigned t = d * keep + 128;
        // (t + (t >> 8)) >> 8 is a rounded division by 255; e.g. d = keep = 255 gives t = 65153
        // and 255. The min caps colour components that exceed their alpha.
        result |= std::min(255u, s + ((t + (t >> 8)) >> 8)) << shift;
    }
    return result;
}

// One box pass of the given radius along a line of samples.
void boxLine(const std::uint8_t* in, std::size_t step, std::uint8_t* out, int count, int radius) {
    const int window = 2 * radius + 1;
    int sum = 0;
    // Indices are clamped, so samples beyond either end repeat the edge sample; with radius 1 the
    // first window sums in[0], in[0] and in[1].
    for (int i = -radius; i <= radius; ++i) sum += in[std::clamp(i, 0, count - 1) * step];
    for (int i = 0; i < count; ++i) {
        // The rounded mean of the window centred on i, written to a separate buffer because later
        // steps still read in.
        out[i] = static_cast<std::uint8_t>((sum + window / 2) / window);
        const int leaving = std::clamp(i - radius, 0, count - 1);
        const int entering = std::clamp(i + radius + 1, 0, count - 1);
        // Slides the running sum one sample right: it drops the sample at i − radius and adds the
        // one at i + radius + 1, so each output costs O(1) whatever the radius.
        sum += in[entering * step] - in[leaving * step];
    }
}
} // namespace

Image multipliedAlpha(const Image& image, double a) {
    Image result = image;
    // An alpha of 0.5 gives factor 128; any a of 1 or more gives 256 and returns the copy
    // unchanged.
    const unsigned factor = static_cast<unsigned>(std::lround(std::clamp(a, 0.0, 1.0) * 256));
    if (factor >= 256) return result;
    for (auto& pixel : result.pixels) pixel = scaled(pixel, factor);
    return result;
}

void drawOver(Image& dst, const Image& src, double left, double top, double alpha) {
    const int ox = static_cast<int>(std::lround(left));
    const int oy = static_cast<int>(std::lround(top));
    const unsigned factor = static_cast<unsigned>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
    if (factor == 0) return;
    // Clips src to dst; e.g. ox = −3, src width 10 and dst width 100 give x0 = 0, x1 = 7, and
    // reading starts at source column x0 − ox = 3.
    const int x0 = std::max(0, ox), x1 = std::min(dst.width, ox + src.width);
    const int y0 = std::max(0, oy), y1 = std::min(dst.height, oy + src.height);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* s = &src.pixels[static_cast<std::size_t>(y - oy) * src.width + (x0 - ox)];
        std::uint32_t* d = &dst.pixels[static_cast<std::size_t>(y) * dst.width + x0];
        for (int x = x0; x < x1; ++x, ++s, ++d) {
            std::uint32_t pixel = factor >= 256 ? *s : scaled(*s, factor);
            // A source pixel with zero alpha would leave dst as it is, so it is skipped.
            if (pixel >> 24) *d = over(*d, pixel);
        }
    }
}

PixelBox opaqueBounds(const Image& image, std::uint8_t threshold) {
    // The bounds start inverted so the first qualifying pixel sets all four; maxX stays −1 when no
    // pixel passes.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (alphaOf(image.at(x, y)) > threshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    // Max coordinates are inclusive, hence the + 1.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void blurMask(std::vector<std::uint8_t>& mask, int width, int height, double sigma) {
    // A negligible sigma or an empty mask leaves the mask untouched.
    if (sigma <= 0.01 || width <= 0 || height <= 0) return;
    // Three boxes of width w give a variance of 3 (w² − 1) / 12 = sigma².
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    // One scratch line sized for the longer side serves both rows and columns.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(width, height)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = &mask[static_cast<std::size_t>(y) * width];
            boxLine(row, 1, line.data(), width, radius);
            std::copy_n(line.data(), width, row);
        }
        for (int x = 0; x < width; ++x) {
            std::uint8_t* column = &mask[x];
            // Columns are read with a stride of width, then copied back sample by sample.
            boxLine(column, static_cast<std::size_t>(width), line.data(), height, radius);
            for (int y = 0; y < height; ++y) column[static_cast<std::size_t>(y) * width] = line[y];
        }
    }
}

} // namespace vantrel
