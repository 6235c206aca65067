#pragma once
// The application's colour tokens: one dark look, one table.

#include <QColor>
#include <span>

namespace vantrel {

struct ColorToken {
    const char* name;
    QRgb rgb;       // 0xRRGGBB
    double opacity; // 0…1
    QColor color() const;
};

// The 32 tokens in their declared order, grouped by family.
std::span<const ColorToken> colorTokens();

} // namespace vantrel
