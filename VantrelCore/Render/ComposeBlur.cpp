#include "Render/ComposeBlur.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Three boxes of 2r + 1 pixels have a variance of 3 ((2r + 1)² − 1) / 12 = sigma².
int boxRadius(double sigma) {
    return std::max(0, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
}

void boxRows(const std::uint8_t* in, std::uint8_t* out, int width, int height, int radius) {
    const int window = 2 * radius + 1;
    const int scale = (1 << 16) / window;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in + static_cast<std::size_t>(y) * width;
        std::uint8_t* target = out + static_cast<std::size_t>(y) * width;
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += row[std::clamp(i, 0, width - 1)];
        for (int x = 0; x < width; ++x) {
            target[x] = static_cast<std::uint8_t>(std::min((sum * scale + (1 << 15)) >> 16, 255));
            sum += row[std::min(x + radius + 1, width - 1)] - row[std::max(x - radius, 0)];
        }
    }
}

void boxColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height, int radius, std::vector<int>& sums) {
    const int window = 2 * radius + 1;
    const int scale = (1 << 16) / window;
    auto row = [&](int y) { return in + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width; };
    sums.assign(width, 0);
    for (int i = -radius; i <= radius; ++i) {
        const std::uint8_t* r = row(i);
        for (int x = 0; x < width; ++x) sums[x] += r[x];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* target = out + static_cast<std::size_t>(y) * width;
        const std::uint8_t* entering = row(y + radius + 1);
        const std::uint8_t* leaving = row(y - radius);
        for (int x = 0; x < width; ++x) {
            target[x] = static_cast<std::uint8_t>(std::min((sums[x] * scale + (1 << 15)) >> 16, 255));
            sums[x] += entering[x] - leaving[x];
        }
    }
}

} // namespace

void gaussianBlur(std::vector<std::uint8_t>& plane, int width, int height, double sigmaX, double sigmaY) {
    if (width <= 0 || height <= 0) return;
    thread_local std::vector<std::uint8_t> spare;
    thread_local std::vector<int> sums;
    spare.resize(plane.size());
    const int radiusX = boxRadius(sigmaX), radiusY = boxRadius(sigmaY);
    for (int pass = 0; pass < 3; ++pass) {
        if (radiusX > 0) {
            boxRows(plane.data(), spare.data(), width, height, radiusX);
            plane.swap(spare);
        }
        if (radiusY > 0) {
            boxColumns(plane.data(), spare.data(), width, height, radiusY, sums);
            plane.swap(spare);
        }
    }
}

} // namespace vantrel
