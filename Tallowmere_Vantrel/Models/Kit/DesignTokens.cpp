/*
 * Keeps the colour tokens in one constant table and hands it out as a read-only span. Each token
 * becomes a QColor by pairing its packed RGB with its opacity as alpha.
 */
#include "DesignTokens.h"

namespace vantrel {
namespace {

// Kit::token searches this array in order, so order is what callers see, and a repeated name would
// resolve to its first entry. Only scrim and backdrop are below full opacity.
constexpr ColorToken tokens[] = {
    {"bgWindow", 0x09090B, 1.0},      {"bgPanel", 0x0E0E11, 1.0},
    {"bgSurface", 0x141418, 1.0},     {"bgControl", 0x1B1B21, 1.0},
    {"bgRaised", 0x24242B, 1.0},      {"bgHover", 0x2F2F37, 1.0},
    {"lineSubtle", 0x23232A, 1.0},    {"lineStrong", 0x34343D, 1.0},
    {"lineHover", 0x62626E, 1.0},     {"textPrimary", 0xF4F4F5, 1.0},
    {"textSecondary", 0xB6B6BF, 1.0}, {"textMuted", 0x8A8A94, 1.0},
    {"accent", 0xFF6A3D, 1.0},        {"accentHover", 0xFF8052, 1.0},
    {"accentPressed", 0xEC5527, 1.0}, {"onAccent", 0x1C0902, 1.0},
    {"accentSoft", 0x2B150D, 1.0},    {"accentLine", 0x5C2A18, 1.0},
    {"accentText", 0xFF8F6B, 1.0},    {"ok", 0x2DD4BF, 1.0},
    {"okSoft", 0x0D2624, 1.0},        {"info", 0x7CB2FF, 1.0},
    {"infoSoft", 0x121D31, 1.0},      {"infoLine", 0x24406B, 1.0},
    {"warn", 0xF5B544, 1.0},          {"warnSoft", 0x2A2010, 1.0},
    {"warnLine", 0x4D3A14, 1.0},      {"danger", 0xFF6B81, 1.0},
    {"dangerSoft", 0x2E1219, 1.0},    {"dangerLine", 0x55222D, 1.0},
    {"scrim", 0x09090B, 0.78},        {"backdrop", 0x000000, 0.60},
};

} // namespace

QColor ColorToken::color() const {
    // fromRgb(QRgb) makes the colour opaque whatever the top byte holds; setAlphaF then replaces
    // that alpha with the token's opacity, so scrim comes out at 0.78.
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(float(opacity));
    return c;
}

// The namespace-scope array has static storage, so the span stays valid for the whole run.
std::span<const ColorToken> colorTokens() { return tokens; }

} // namespace vantrel
