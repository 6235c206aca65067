#pragma once
// Small pixel checks shared by the overlay tests.

#include "Overlay/Color.h"
#include "Overlay/Image.h"

#include <cstdlib>

namespace vantrel::test {

// Whether a premultiplied pixel shows about this colour, nearly opaque.
inline bool shows(std::uint32_t pixel, const Color& color, int tolerance = 24) {
    if (alphaOf(pixel) < 230) return false;
    return std::abs(redOf(pixel) - int(color.red * 255)) <= tolerance &&
           std::abs(greenOf(pixel) - int(color.green * 255)) <= tolerance &&
           std::abs(blueOf(pixel) - int(color.blue * 255)) <= tolerance;
}

inline int countShowing(const Image& image, const Color& color) {
    int count = 0;
    for (auto p : image.pixels) count += shows(p, color);
    return count;
}

// The box of the pixels that show a colour.
inline PixelBox boundsOf(const Image& image, const Color& color) {
    Image mask(image.width, image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) mask.pixels[i] = shows(image.pixels[i], color) ? 0xFF000000u : 0;
    return opaqueBounds(mask);
}

} // namespace vantrel::test
