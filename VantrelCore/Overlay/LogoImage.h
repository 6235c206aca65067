#pragma once
// The brand logo, read from an image file, scaled to its share of the frame
// width, placed in its corner and faded to its opacity.

#include "Overlay/Image.h"

#include <filesystem>
#include <optional>

namespace vantrel {

enum class LogoCorner { topLeft, topRight, bottomLeft, bottomRight };

struct PlacedLogo {
    Image image;        // already scaled and faded
    double left = 0;    // frame pixels from the left edge
    double bottom = 0;  // frame pixels from the bottom edge to the logo's bottom edge
};

// None when the file is missing, not a regular file, too large or not an image.
std::optional<PlacedLogo> loadLogo(const std::filesystem::path& path, LogoCorner corner, double scale,
                                   double opacity, double frameWidth, double frameHeight);

// An image file as a premultiplied bitmap; none when it cannot be read.
std::optional<Image> readImageFile(const std::filesystem::path& path);

} // namespace vantrel
