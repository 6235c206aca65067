#pragma once
// A user's text overlay drawn as an image as large as its text.

#include "Overlay/Color.h"
#include "Overlay/Image.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class TextLook { box, plain, outline };

// The font size in pixels: the share of the canvas width, at least 10 px.
double textOverlayFontSize(double sizeShare, double canvasWidth);

// The text's lines: each paragraph (split at every line break) wrapped at 0.86 W.
std::vector<std::string> textOverlayLines(std::string_view text, std::string_view fontName, double sizeShare,
                                          double canvasWidth);

std::optional<Image> textOverlayImage(std::string_view text, TextLook look, double sizeShare, Color textColor,
                                      Color accentColor, double canvasWidth, std::string_view fontName);

} // namespace vantrel
