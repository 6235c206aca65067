#pragma once
// The hook line's image: up to three centred lines on a bar or card, or plain
// text with a shadow, in a bitmap as wide as the frame.

#include "Overlay/Color.h"
#include "Overlay/Image.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A rectangle in pixels with the origin at the bottom-left (y upwards).
struct PixelRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct HookImage {
    Image image;
    PixelRect box;  // the hook's box inside the image, also for the plain look that draws none
};

enum class HookLook { bar, card, plain };

// The hook's font size for a W × H frame.
double hookFontSize(double width, double height);

// The hook line broken into at most three lines at 0.78 W, measured in the given font.
std::vector<std::string> hookLines(std::string_view line, std::string_view fontName, double width, double height);

std::optional<HookImage> hookImage(std::string_view line, HookLook look, std::string_view fontName, Color textColor,
                                   Color backgroundColor, double width, double height);

// The share of the frame height from the top at which the hook image's top edge sits.
double hookTop(std::optional<double> y);

} // namespace vantrel
