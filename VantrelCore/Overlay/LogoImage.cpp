/*
 * Reads an image file into premultiplied BGRA, either as a plain Image or as a logo scaled to a
 * share of the frame width, faded and placed in a frame corner. Both paths go through readBgra. It
 * returns an empty matrix for anything that is not a regular file of at most 64 MiB, or that the
 * decoder rejects with a VantrelError, so callers only test for emptiness.
 */
#include "Overlay/LogoImage.h"

#include "Media/ImageFiles.h"
#include "Media/VantrelError.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace vantrel {

namespace {
// The path comes from style.json, which the agent may write: read only a
// regular file of a sane size, so a device or a huge file cannot stall a render.
constexpr std::uintmax_t largestImageFile = 64ull << 20;

// The decoder gives BGR or BGRA.
cv::Mat premultipliedBgra(const cv::Mat& decoded) {
    cv::Mat bgra;
    // Three-channel input gains an opaque alpha channel; otherwise bgra shares decoded's pixel
    // buffer, as cv::Mat assignment does.
    if (decoded.channels() == 3) cv::cvtColor(decoded, bgra, cv::COLOR_BGR2BGRA);
    else bgra = decoded;
    for (int y = 0; y < bgra.rows; ++y) {
        auto* row = bgra.ptr<cv::Vec4b>(y);
        for (int x = 0; x < bgra.cols; ++x) {
            const int a = row[x][3];
            // Rounded premultiply; e.g. colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            for (int c = 0; c < 3; ++c) row[x][c] = static_cast<uchar>((row[x][c] * a + 127) / 255);
        }
    }
    return bgra;
}

Image toImage(const cv::Mat& bgra) {
    Image image(bgra.cols, bgra.rows);
    for (int y = 0; y < bgra.rows; ++y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width], bgra.ptr(y),
                    static_cast<std::size_t>(image.width) * 4);
    return image;
}

cv::Mat readBgra(const fs::path& path) {
    std::error_code ec;
    // ec is checked after both queries, so a failure in either gives an empty result.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > largestImageFile || ec) return {};
    try {
        return premultipliedBgra(ImageFiles::read(path));
    } catch (const VantrelError&) {
        return {};
    }
}
} // namespace

std::optional<Image> readImageFile(const fs::path& path) {
    const cv::Mat bgra = readBgra(path);
    if (bgra.empty()) return std::nullopt;
    return toImage(bgra);
}

std::optional<PlacedLogo> loadLogo(const fs::path& path, LogoCorner corner, double scale, double opacity,
                                   double frameWidth, double frameHeight) {
    if (path.empty()) return std::nullopt;
    const cv::Mat bgra = readBgra(path);
    if (bgra.empty()) return std::nullopt;

    // factor makes the scaled width scale × frameWidth; e.g. scale 0.2, frame width 1080 and a 500
    // × 300 logo give 216 × 130.
    const double factor = scale * frameWidth / bgra.cols;
    const int width = static_cast<int>(std::lround(bgra.cols * factor));
    const int height = static_cast<int>(std::lround(bgra.rows * factor));
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
    cv::Mat scaled;
    // Area resampling when shrinking, bilinear when enlarging.
    cv::resize(bgra, scaled, cv::Size(width, height), 0, 0, factor < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);

    PlacedLogo logo;
    logo.image = multipliedAlpha(toImage(scaled), opacity);
    // The margin is 4.5% of the frame width on the side edge. Vertically, 3% of the frame height
    // is added to it.
    const double margin = 0.045 * frameWidth;
    const bool left = corner == LogoCorner::topLeft || corner == LogoCorner::bottomLeft;
    const bool bottom = corner == LogoCorner::bottomLeft || corner == LogoCorner::bottomRight;
    // Right corners subtract the logo's width, scale × frameWidth.
    logo.left = left ? margin : frameWidth - margin - scale * frameWidth;
    // bottom is measured from the frame's bottom edge; top corners subtract the logo's scaled
    // height. E.g. 1080 × 1920 gives 48.6 + 57.6 = 106.2 for bottom corners.
    logo.bottom = bottom ? margin + 0.03 * frameHeight : frameHeight - margin - 0.03 * frameHeight - factor * bgra.rows;
    return logo;
}

} // namespace vantrel
