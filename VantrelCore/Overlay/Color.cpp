/*
 * Turns style colour strings into straight-alpha components from 0 to 1; any malformed string
 * yields a default-constructed Color.
 */
#include "Overlay/Color.h"

#include <cstdint>

namespace vantrel {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

Color cgColor(std::string_view hex) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!hex.empty() && blank(hex.front())) hex.remove_prefix(1);
    while (!hex.empty() && blank(hex.back())) hex.remove_suffix(1);
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // Only six or eight digits are accepted, after trimming blanks and one leading '#'.
    if (hex.size() != 6 && hex.size() != 8) return {};

    std::uint32_t value = 0;
    for (char c : hex) {
        const int digit = hexDigit(c);
        if (digit < 0) return {};
        // Each digit shifts in four bits, so eight digits fill exactly 32 bits.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    auto byte = [&](int shift) { return ((value >> shift) & 0xFF) / 255.0; };
    // Six digits are RRGGBB with full alpha. Example: "#FF8000" gives 1, 128/255, 0, 1.
    if (hex.size() == 6) return {byte(16), byte(8), byte(0), 1.0};
    return {byte(24), byte(16), byte(8), byte(0)};
}

} // namespace vantrel
