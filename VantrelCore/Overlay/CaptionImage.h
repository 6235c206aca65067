#pragma once
// Drawing one caption page as an image as wide as the frame, in one of the
// four caption looks, with the spoken word highlighted and popped.

#include "Overlay/Color.h"
#include "Overlay/Image.h"
#include "Render/CaptionPage.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// The caption settings that drawing reads, with colours already read.
struct CaptionLook {
    enum class Kind { bold, clean, minimal, karaoke };
    Kind kind = Kind::bold;
    std::string font;
    double sizeShare = 0.075;  // of the frame's short measure (min(W, H·9/16))
    Color textColor;
    Color highlightColor;
    Color accentColor;
    bool highlightSpokenWord = false;
    bool colourBySpeaker = false;
    std::vector<Color> speakerColors;
};

// The caption font size in pixels for a W × H frame.
double captionFontSize(const CaptionLook& look, double width, double height);

// The colour of word `index` of a page whose spoken word is `active`.
Color wordColor(const CaptionLook& look, const std::vector<std::string>& speakerOrder, const CaptionWord& word,
                std::size_t index, std::size_t active);

// Left edge and total width of a line of word widths centred on a canvas.
std::pair<double, double> lineStart(const std::vector<double>& wordWidths, double canvasWidth, double gap);

// The page image, Int(W) wide; none when no bitmap can be made.
std::optional<Image> captionImage(const CaptionLook& look, const std::vector<std::string>& speakerOrder,
                                  double frameWidth, double frameHeight, const std::vector<CaptionWord>& words,
                                  std::size_t active, double scale);

} // namespace vantrel
