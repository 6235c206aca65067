#pragma once
// Colours as the style documents write them ("#RRGGBB" or "#RRGGBBAA").

#include <string_view>

namespace vantrel {

// An sRGB colour with straight (not premultiplied) components from 0 to 1.
struct Color {
    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;

    bool operator==(const Color&) const = default;

    Color withAlpha(double a) const { return {red, green, blue, a}; }
};

// Reads a colour string; anything that is not six or eight hexadecimal digits
// (after blanks and one leading "#") is opaque white, so a bad style value
// still draws something visible.
Color cgColor(std::string_view hex);

} // namespace vantrel
