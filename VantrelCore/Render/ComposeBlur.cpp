/*
 * Approximates a Gaussian blur of one 8-bit plane in place, using three box passes per axis. Each
 * pass keeps a running sum: it adds the pixel entering the window and drops the one leaving it,
 * and indices out of range clamp to the edge pixel. boxRadii turns each deviation into three
 * radii. gaussianBlur then runs a row pass and a column pass in each round, writing into a
 * per-thread spare buffer and swapping it with the plane.
 */
#include "Render/ComposeBlur.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel {

namespace {

// The three box radii whose passes come closest to a Gaussian of this
// deviation: the widest odd width below the ideal one, and its neighbour for
// as many passes as bring the variance nearest to sigma².
std::array<int, 3> boxRadii(double sigma) {
    // Ideal box width for three passes, sqrt(12σ²/3 + 1). For sigma 2 this is sqrt(17) ≈ 4.12,
    // floored to 4 and made odd as 3, so the widths used are 3 and 5.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    // How many passes take the narrower width. Sigma 2 gives (48 − 27 − 36 − 9) / −16 = 1.5,
    // rounded to 2, so the radii are 1, 1, 2. Sigma 0 gives three passes of width 1, radius 0,
    // which gaussianBlur skips.
    const double narrowPasses =
        (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int narrow = std::clamp(static_cast<int>(std::lround(narrowPasses)), 0, 3);
    std::array<int, 3> radii{};
    for (int pass = 0; pass < 3; ++pass) radii[pass] = ((pass < narrow ? lower : upper) - 1) / 2;
    return radii;
}

void boxRows(const std::uint8_t* in, std::uint8_t* out, int width, int height, int radius) {
    const int window = 2 * radius + 1;
    // Reciprocal of the window with 16 fraction bits; adding 1 << 15 rounds, and min caps at 255.
    // For width 3 this is 21845, and three 255s still give 255.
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
    // One running sum per column, seeded with rows −radius…radius (edge rows repeated). Each
    // output row then costs one add and one subtract per pixel, reading whole rows in order.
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
    // Per-thread buffers reused across calls. Each pass swaps, so plane always holds the latest
    // result, but the caller's vector may come back owning the other buffer.
    thread_local std::vector<std::uint8_t> spare;
    thread_local std::vector<int> sums;
    spare.resize(plane.size());
    const std::array<int, 3> radiiX = boxRadii(sigmaX), radiiY = boxRadii(sigmaY);
    for (int pass = 0; pass < 3; ++pass) {
        if (radiiX[pass] > 0) {
            boxRows(plane.data(), spare.data(), width, height, radiiX[pass]);
            plane.swap(spare);
        }
        if (radiiY[pass] > 0) {
            boxColumns(plane.data(), spare.data(), width, height, radiiY[pass], sums);
            plane.swap(spare);
        }
    }
}

} // namespace vantrel
