#include "Analysis/LumaReduction.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace vantrel {

namespace {

// From the sum of a block to the output value, rounded once: averaging first
// and stretching after would round twice.
const std::vector<std::uint8_t>& sumTable(int factor, bool fullRange) {
    thread_local std::vector<std::uint8_t> table;
    thread_local int tableFactor = 0;
    thread_local bool tableFullRange = false;
    if (tableFactor != factor || tableFullRange != fullRange || table.empty()) {
        const int count = factor * factor;
        table.resize(static_cast<std::size_t>(count) * 255 + 1);
        for (std::size_t sum = 0; sum < table.size(); ++sum) {
            const double mean = static_cast<double>(sum) / count;
            const double value = fullRange ? mean : (mean - 16) * 255.0 / 219.0;
            table[sum] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
        tableFactor = factor;
        tableFullRange = fullRange;
    }
    return table;
}

} // namespace

void reduceLuma(const LumaPlane& plane, int factor, cv::Mat& out) {
    // 16 × 16 blocks of 255 still fit the 16-bit sums.
    if (factor < 1 || factor > 16)
        throw std::invalid_argument("luma reduction factor out of range");
    const int width = plane.width / factor;
    const int height = plane.height / factor;
    if (out.type() != CV_8UC1 || out.cols != width || out.rows != height)
        throw std::invalid_argument("luma reduction target of the wrong size");
    // A pointer of its own: through the thread's table the compiler would
    // fetch it again after every store of a pixel.
    const std::uint8_t* const table = sumTable(factor, plane.fullRange).data();
    if (factor == 2) {
        // The common case, straight from the two rows of each block.
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* top = plane.data + static_cast<std::ptrdiff_t>(2 * y) * plane.stride;
            const std::uint8_t* bottom = top + plane.stride;
            std::uint8_t* target = out.ptr<std::uint8_t>(y);
            for (int x = 0; x < width; ++x)
                target[x] = table[top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]];
        }
        return;
    }
    const int used = width * factor;
    thread_local std::vector<std::uint16_t> columns;
    columns.resize(static_cast<std::size_t>(used));
    for (int y = 0; y < height; ++y) {
        // Column sums over the block's rows first: a plain loop the compiler
        // turns into wide additions.
        std::fill(columns.begin(), columns.end(), std::uint16_t{0});
        for (int r = 0; r < factor; ++r) {
            const std::uint8_t* row = plane.data + static_cast<std::ptrdiff_t>(y * factor + r) * plane.stride;
            std::uint16_t* sums = columns.data();
            for (int x = 0; x < used; ++x)
                sums[x] = static_cast<std::uint16_t>(sums[x] + row[x]);
        }
        std::uint8_t* target = out.ptr<std::uint8_t>(y);
        const std::uint16_t* sums = columns.data();
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int k = 0; k < factor; ++k)
                sum += sums[x * factor + k];
            target[x] = table[sum];
        }
    }
}

} // namespace vantrel
