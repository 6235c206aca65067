#pragma once
// Where the picture of one analysed span had content (was not black): one byte
// per cell of a 160 × 90 grid, the share of the span's frames in which the
// cell was lit, scaled to 0–255.

#include "Analysis/BytesCoding.h"
#include "Model/NormRect.h"
#include "Model/TimeSpan.h"

#include <cstdint>
#include <vector>

namespace vantrel {

struct ContentMap {
    static constexpr int width = 160;
    static constexpr int height = 90;
    static constexpr int cellCount = width * height;

    TimeSpan span;
    std::vector<std::uint8_t> cells;

    bool operator==(const ContentMap&) const = default;

    void encode(JsonWriter& out) const;
    static ContentMap decode(const JsonReader& in);

    // True when (column, row) is on the grid and its byte exceeds the threshold.
    // A map of any other length than 14,400 bytes has no content anywhere.
    bool isContent(int column, int row, std::uint8_t threshold) const;

    // The lit extent as a rectangle; the whole frame when nothing is lit.
    NormRect bounds() const;

    // The panel of a screen recording around a point (shares of the frame):
    // side-by-side windows split at dark vertical strips first.
    NormRect panel(double x, double y) const;

    struct Extent {
        int c0 = 0, c1 = width - 1, r0 = 0, r1 = height - 1;
    };
    Extent litExtent() const;

private:
    bool lit(int column, int row) const;
    bool hasGrid() const { return cells.size() == static_cast<std::size_t>(cellCount); }
};

} // namespace vantrel
