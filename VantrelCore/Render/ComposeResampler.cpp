#include "Render/ComposeResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantrel {

namespace {

constexpr int weightBits = 14;
constexpr int weightOne = 1 << weightBits;
// The horizontal pass keeps 6 bits below the 8-bit value for the vertical one.
constexpr int intermediateShift = weightBits - 6;
constexpr int finalShift = weightBits + 6;

double cubic(double x) {
    x = std::abs(x);
    if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

double linear(double x) {
    x = std::abs(x);
    return x < 1 ? 1 - x : 0;
}

// For every output pixel of one axis: the first source index it reads and
// its fixed-point weights, `taps` of them each (unused ones zero).
struct AxisFilter {
    int taps = 0;
    std::vector<int> first;
    std::vector<std::int16_t> weights;

    void build(int from, int to, AxisMapping mapping, ResampleKernel kernel) {
        const double stretch = std::max(1.0, 1.0 / mapping.scale);
        const double reach = (kernel == ResampleKernel::cubic ? 2.0 : 1.0) * stretch;
        taps = static_cast<int>(std::ceil(reach * 2));
        const int count = std::max(to - from, 0);
        first.resize(count);
        weights.assign(static_cast<std::size_t>(count) * taps, 0);
        std::vector<double> raw(taps);
        for (int i = 0; i < count; ++i) {
            // The source position (in index units) under the output pixel's centre.
            const double centre = (from + i + 0.5 - mapping.offset) / mapping.scale - 0.5;
            const int start = static_cast<int>(std::floor(centre - reach)) + 1;
            double total = 0;
            for (int j = 0; j < taps; ++j) {
                const double d = (start + j - centre) / stretch;
                raw[j] = kernel == ResampleKernel::cubic ? cubic(d) : linear(d);
                total += raw[j];
            }
            first[i] = start;
            std::int16_t* w = &weights[static_cast<std::size_t>(i) * taps];
            int sum = 0, largest = 0;
            for (int j = 0; j < taps; ++j) {
                w[j] = static_cast<std::int16_t>(std::lround(raw[j] / total * weightOne));
                sum += w[j];
                if (w[j] > w[largest]) largest = j;
            }
            w[largest] = static_cast<std::int16_t>(w[largest] + weightOne - sum); // exact unity gain
        }
    }
};

struct Scratch {
    AxisFilter columns;
    AxisFilter rows;
    std::vector<std::uint8_t> paddedRow;
    std::vector<std::int16_t> intermediate;
    std::vector<int> accumulator;
};

template <int Taps>
void horizontalPass(const std::uint8_t* padded, const AxisFilter& filter, int firstColumn, std::int16_t* out, int count) {
    const int taps = Taps > 0 ? Taps : filter.taps;
    const std::int16_t* w = filter.weights.data();
    for (int i = 0; i < count; ++i, w += taps) {
        const std::uint8_t* p = padded + (filter.first[i] - firstColumn);
        int sum = 0;
        for (int j = 0; j < taps; ++j) sum += w[j] * p[j];
        out[i] = static_cast<std::int16_t>((sum + (1 << (intermediateShift - 1))) >> intermediateShift);
    }
}

void horizontal(const std::uint8_t* padded, const AxisFilter& filter, int firstColumn, std::int16_t* out, int count) {
    switch (filter.taps) {
    case 2: horizontalPass<2>(padded, filter, firstColumn, out, count); break;
    case 4: horizontalPass<4>(padded, filter, firstColumn, out, count); break;
    default: horizontalPass<0>(padded, filter, firstColumn, out, count); break;
    }
}

} // namespace

void resample(const PlaneView& source, const PlaneTarget& target, PixelArea area, AxisMapping x, AxisMapping y,
              ResampleKernel kernel) {
    area.x0 = std::max(area.x0, 0);
    area.y0 = std::max(area.y0, 0);
    area.x1 = std::min(area.x1, target.width);
    area.y1 = std::min(area.y1, target.height);
    if (area.empty() || source.width <= 0 || source.height <= 0 || !(x.scale > 0) || !(y.scale > 0)) return;

    thread_local Scratch scratch;
    AxisFilter& columns = scratch.columns;
    AxisFilter& rows = scratch.rows;
    columns.build(area.x0, area.x1, x, kernel);
    rows.build(area.y0, area.y1, y, kernel);
    const int outWidth = area.x1 - area.x0;
    const int outHeight = area.y1 - area.y0;

    // Source columns read, unclamped; the padded row repeats the edge pixels.
    const int firstColumn = columns.first.front();
    const int lastColumn = columns.first.back() + columns.taps - 1;
    const int paddedWidth = lastColumn - firstColumn + 1;
    scratch.paddedRow.resize(paddedWidth);
    const int innerFrom = std::clamp(0 - firstColumn, 0, paddedWidth);
    const int innerTo = std::clamp(source.width - firstColumn, 0, paddedWidth);

    // Source rows read, clamped: each is filtered horizontally once.
    const int firstRow = std::clamp(rows.first.front(), 0, source.height - 1);
    const int lastRow = std::clamp(rows.first.back() + rows.taps - 1, 0, source.height - 1);
    const int rowCount = lastRow - firstRow + 1;
    scratch.intermediate.resize(static_cast<std::size_t>(rowCount) * outWidth);
    std::uint8_t* padded = scratch.paddedRow.data();
    for (int r = 0; r < rowCount; ++r) {
        const std::uint8_t* row = source.data + static_cast<std::ptrdiff_t>(firstRow + r) * source.stride;
        if (innerFrom > 0) std::fill_n(padded, innerFrom, row[0]);
        if (innerTo > innerFrom) std::copy(row + firstColumn + innerFrom, row + firstColumn + innerTo, padded + innerFrom);
        if (innerTo < paddedWidth) std::fill(padded + std::max(innerTo, innerFrom), padded + paddedWidth, row[source.width - 1]);
        horizontal(padded, columns, firstColumn, &scratch.intermediate[static_cast<std::size_t>(r) * outWidth], outWidth);
    }

    scratch.accumulator.resize(outWidth);
    int* acc = scratch.accumulator.data();
    for (int i = 0; i < outHeight; ++i) {
        std::fill_n(acc, outWidth, 1 << (finalShift - 1));
        const std::int16_t* w = &rows.weights[static_cast<std::size_t>(i) * rows.taps];
        for (int j = 0; j < rows.taps; ++j) {
            if (w[j] == 0) continue;
            const int r = std::clamp(rows.first[i] + j, 0, source.height - 1) - firstRow;
            const std::int16_t* line = &scratch.intermediate[static_cast<std::size_t>(r) * outWidth];
            const int weight = w[j];
            for (int k = 0; k < outWidth; ++k) acc[k] += weight * line[k];
        }
        std::uint8_t* out = target.data + static_cast<std::ptrdiff_t>(area.y0 + i) * target.stride + area.x0;
        for (int k = 0; k < outWidth; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(acc[k] >> finalShift, 0, 255));
    }
}

} // namespace vantrel
