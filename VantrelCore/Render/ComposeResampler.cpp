#include "Render/ComposeResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <opencv2/core/hal/intrin.hpp>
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

    void build(int from, int to, int sourceSize, AxisMapping mapping, ResampleKernel kernel, bool wholeGroups) {
        // Beyond a 64-fold reduction the filter stops widening: crops come
        // from documents, and a huge one must not make a huge filter.
        const double stretch = std::clamp(1.0 / mapping.scale, 1.0, 64.0);
        const double reach = (kernel == ResampleKernel::cubic ? 2.0 : 1.0) * stretch;
        const int needed = static_cast<int>(std::ceil(reach * 2));
        // Whole groups of four or eight weights per pixel suit the horizontal
        // vector code; the extra ones are zero.
        taps = !wholeGroups ? needed : needed <= 4 ? 4 : (needed + 7) / 8 * 8;
        const int count = std::max(to - from, 0);
        first.resize(count);
        weights.assign(static_cast<std::size_t>(count) * taps, 0);
        std::vector<double> raw(taps);
        for (int i = 0; i < count; ++i) {
            // The source position (in index units) under the output pixel's centre.
            // Far outside the picture every tap reads an edge pixel, so the
            // centre goes no further than just past the edge.
            const double centre =
                std::clamp((from + i + 0.5 - mapping.offset) / mapping.scale - 0.5, -reach - 1, sourceSize + reach);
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
                w[j] = static_cast<std::int16_t>(std::floor(raw[j] / total * weightOne + 0.5));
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
    std::vector<const std::int16_t*> lines;
};

// One row through the horizontal filter: out[i] = sum of weights x pixels, 6 fraction bits kept.
void horizontal(const std::uint8_t* padded, const AxisFilter& filter, int firstColumn, std::int16_t* out, int count) {
    const int taps = filter.taps;
    const std::int16_t* weights = filter.weights.data();
    const int* first = filter.first.data();
    int i = 0;
#if CV_SIMD128
    using namespace cv;
    if (taps == 4) {
        // Two pixels' four taps per multiply-add; eight pixels per round.
        auto pair = [&](int at) {
            std::uint32_t a, b;
            std::memcpy(&a, padded + (first[at] - firstColumn), 4);
            std::memcpy(&b, padded + (first[at + 1] - firstColumn), 4);
            const std::uint64_t both = a | (std::uint64_t(b) << 32);
            const v_int16x8 pixels = v_reinterpret_as_s16(v_load_expand(reinterpret_cast<const std::uint8_t*>(&both)));
            return v_dotprod(pixels, v_load(weights + at * 4));
        };
        for (; i + 8 <= count; i += 8) {
            v_int32x4 t0, t1, t2, t3;
            v_transpose4x4(pair(i), pair(i + 2), pair(i + 4), pair(i + 6), t0, t1, t2, t3);
            v_int32x4 low, high;
            v_zip(t0 + t1, t2 + t3, low, high); // even and odd pixels back in order
            v_store(out + i, v_rshr_pack<intermediateShift>(low, high));
        }
    } else {
        // Eight taps per multiply-add; four pixels per round.
        for (; i + 4 <= count; i += 4) {
            v_int32x4 sums[4];
            for (int m = 0; m < 4; ++m) {
                const std::uint8_t* p = padded + (first[i + m] - firstColumn);
                const std::int16_t* w = weights + static_cast<std::size_t>(i + m) * taps;
                v_int32x4 sum = v_setzero_s32();
                for (int j = 0; j < taps; j += 8)
                    sum = v_dotprod(v_reinterpret_as_s16(v_load_expand(p + j)), v_load(w + j), sum);
                sums[m] = sum;
            }
            v_int32x4 t0, t1, t2, t3;
            v_transpose4x4(sums[0], sums[1], sums[2], sums[3], t0, t1, t2, t3);
            const v_int32x4 total = t0 + t1 + t2 + t3;
            v_store_low(out + i, v_rshr_pack<intermediateShift>(total, total));
        }
    }
#endif
    for (; i < count; ++i) {
        const std::uint8_t* p = padded + (first[i] - firstColumn);
        const std::int16_t* w = weights + static_cast<std::size_t>(i) * taps;
        int sum = 0;
        for (int j = 0; j < taps; ++j) sum += w[j] * p[j];
        out[i] = static_cast<std::int16_t>((sum + (1 << (intermediateShift - 1))) >> intermediateShift);
    }
}

// One output row from the filtered source rows it reads.
void vertical(const std::int16_t* const* lines, const std::int16_t* weights, int taps, std::uint8_t* out, int count) {
    int k = 0;
#if CV_SIMD128
    using namespace cv;
    // Taps go in pairs, each pair one multiply-add; an odd last tap pairs with a zero weight.
    for (; k + 16 <= count; k += 16) {
        const v_int32x4 rounding = v_setall_s32(1 << (finalShift - 1));
        v_int32x4 acc0 = rounding, acc1 = rounding, acc2 = rounding, acc3 = rounding;
        for (int j = 0; j < taps; j += 2) {
            const std::int16_t w0 = weights[j], w1 = j + 1 < taps ? weights[j + 1] : 0;
            const std::int16_t* l1 = j + 1 < taps ? lines[j + 1] : lines[j];
            const v_int16x8 w = v_reinterpret_as_s16(v_setall_s32(std::int32_t(std::uint16_t(w0)) | (std::int32_t(w1) << 16)));
            v_int16x8 a, b;
            v_zip(v_load(lines[j] + k), v_load(l1 + k), a, b);
            acc0 = v_dotprod(a, w, acc0);
            acc1 = v_dotprod(b, w, acc1);
            v_zip(v_load(lines[j] + k + 8), v_load(l1 + k + 8), a, b);
            acc2 = v_dotprod(a, w, acc2);
            acc3 = v_dotprod(b, w, acc3);
        }
        const v_int16x8 low = v_pack(acc0 >> finalShift, acc1 >> finalShift);
        const v_int16x8 high = v_pack(acc2 >> finalShift, acc3 >> finalShift);
        v_store(out + k, v_pack_u(low, high));
    }
#endif
    for (; k < count; ++k) {
        int sum = 1 << (finalShift - 1);
        for (int j = 0; j < taps; ++j) sum += weights[j] * lines[j][k];
        out[k] = static_cast<std::uint8_t>(std::clamp(sum >> finalShift, 0, 255));
    }
}

} // namespace

void resample(const PlaneView& source, const PlaneTarget& target, PixelArea area, AxisMapping x, AxisMapping y,
              ResampleKernel kernel) {
    area.x0 = std::max(area.x0, 0);
    area.y0 = std::max(area.y0, 0);
    area.x1 = std::min(area.x1, target.width);
    area.y1 = std::min(area.y1, target.height);
    auto sane = [](const AxisMapping& m) {
        return std::isfinite(m.scale) && std::isfinite(m.offset) && m.scale > 1e-9 && m.scale < 1e9;
    };
    if (area.empty() || source.width <= 0 || source.height <= 0 || !sane(x) || !sane(y)) return;

    thread_local Scratch scratch;
    AxisFilter& columns = scratch.columns;
    AxisFilter& rows = scratch.rows;
    columns.build(area.x0, area.x1, source.width, x, kernel, true);
    rows.build(area.y0, area.y1, source.height, y, kernel, false);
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

    scratch.lines.resize(rows.taps);
    for (int i = 0; i < outHeight; ++i) {
        for (int j = 0; j < rows.taps; ++j) {
            const int r = std::clamp(rows.first[i] + j, 0, source.height - 1) - firstRow;
            scratch.lines[j] = &scratch.intermediate[static_cast<std::size_t>(r) * outWidth];
        }
        std::uint8_t* out = target.data + static_cast<std::ptrdiff_t>(area.y0 + i) * target.stride + area.x0;
        vertical(scratch.lines.data(), &rows.weights[static_cast<std::size_t>(i) * rows.taps], rows.taps, out, outWidth);
    }
}

} // namespace vantrel
