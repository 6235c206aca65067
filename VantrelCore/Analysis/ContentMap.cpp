/*
 * Reads the lit shares of a ContentMap. litExtent finds the band of rows and columns with enough
 * lit cells, and bounds turns that band into shares of the frame. panel narrows the band around a
 * point by walking outward to the nearest mostly dark column, then row. A grid of the wrong size
 * yields the whole frame from all three.
 */
#include "Analysis/ContentMap.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
constexpr std::uint8_t litLevel = 128;
constexpr double litLineShare = 0.15;
constexpr double gapShare = 0.5;
} // namespace

bool ContentMap::isContent(int column, int row, std::uint8_t threshold) const {
    if (column < 0 || column >= width || row < 0 || row >= height || !hasGrid())
        return false;
    return cells[static_cast<std::size_t>(row * width + column)] > threshold;
}

// There is no range check, so callers must keep column and row on the grid.
bool ContentMap::lit(int column, int row) const {
    return cells[static_cast<std::size_t>(row * width + column)] >= litLevel;
}

ContentMap::Extent ContentMap::litExtent() const {
    Extent whole;
    if (!hasGrid())
        return whole;
    int firstRow = -1, lastRow = -1, firstColumn = -1, lastColumn = -1;
    for (int r = 0; r < height; ++r) {
        int count = 0;
        for (int c = 0; c < width; ++c)
            count += lit(c, r) ? 1 : 0;
        // A row qualifies when at least 24 of its 160 cells are lit (15%), and a column when 14 of
        // its 90 are. The extent runs from the first qualifying line to the last, so unlit lines
        // between them stay inside it.
        if (static_cast<double>(count) / width >= litLineShare) {
            if (firstRow < 0)
                firstRow = r;
            lastRow = r;
        }
    }
    for (int c = 0; c < width; ++c) {
        int count = 0;
        for (int r = 0; r < height; ++r)
            count += lit(c, r) ? 1 : 0;
        if (static_cast<double>(count) / height >= litLineShare) {
            if (firstColumn < 0)
                firstColumn = c;
            lastColumn = c;
        }
    }
    if (firstRow < 0 || firstColumn < 0)
        return whole;
    return {firstColumn, lastColumn, firstRow, lastRow};
}

NormRect ContentMap::bounds() const {
    const Extent e = litExtent();
    // Columns 16 to 143 give x = 0.1 and width 128/160 = 0.8.
    return NormRect{static_cast<double>(e.c0) / width, static_cast<double>(e.r0) / height,
                    static_cast<double>(e.c1 - e.c0 + 1) / width, static_cast<double>(e.r1 - e.r0 + 1) / height};
}

NormRect ContentMap::panel(double x, double y) const {
    const Extent e = litExtent();
    // An extent one cell wide or tall has no room to split, so the whole frame is returned.
    if (!hasGrid() || e.c0 >= e.c1 || e.r0 >= e.r1)
        return NormRect{0, 0, 1, 1};
    // A point that is not a finite share is taken as the middle of the frame.
    if (!std::isfinite(x))
        x = 0.5;
    if (!std::isfinite(y))
        y = 0.5;
    const auto cell = [](double share, int count, int low, int high) {
        // Clamping before the cast keeps a huge share from overflowing int. The cell is then
        // pulled into the extent, so x = 2 becomes c1.
        const double scaled = std::clamp(share * count, -1.0e6, 1.0e6);
        return std::clamp(static_cast<int>(std::trunc(scaled)), low, high);
    };
    const int cx = cell(x, width, e.c0, e.c1);
    const int cy = cell(y, height, e.r0, e.r1);

    const auto columnIsGap = [&](int c) {
        int dark = 0;
        for (int r = e.r0; r <= e.r1; ++r)
            dark += lit(c, r) ? 0 : 1;
        return static_cast<double>(dark) / (e.r1 - e.r0 + 1) >= gapShare;
    };
    int left = e.c0;
    // The walks start at the point's own cell. If that column is itself a gap, left becomes cx + 1
    // and right becomes cx − 1, so right < left and the lit bounds are returned.
    for (int c = cx; c >= e.c0; --c)
        if (columnIsGap(c)) {
            left = c + 1;
            break;
        }
    int right = e.c1;
    for (int c = cx; c <= e.c1; ++c)
        if (columnIsGap(c)) {
            right = c - 1;
            break;
        }
    if (right < left)
        return bounds();

    // Rows are judged only across the panel's own columns, so a strip that is dark there splits it
    // even if it is lit elsewhere.
    const auto rowIsGap = [&](int r) {
        int dark = 0;
        for (int c = left; c <= right; ++c)
            dark += lit(c, r) ? 0 : 1;
        return static_cast<double>(dark) / (right - left + 1) >= gapShare;
    };
    int top = e.r0;
    for (int r = cy; r >= e.r0; --r)
        if (rowIsGap(r)) {
            top = r + 1;
            break;
        }
    int bottom = e.r1;
    for (int r = cy; r <= e.r1; ++r)
        if (rowIsGap(r)) {
            bottom = r - 1;
            break;
        }
    if (bottom < top)
        return bounds();
    return NormRect{static_cast<double>(left) / width, static_cast<double>(top) / height,
                    static_cast<double>(right - left + 1) / width, static_cast<double>(bottom - top + 1) / height};
}

} // namespace vantrel
