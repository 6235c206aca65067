/*
 * Turns style settings into the short texts and display choices of the style form: a caption
 * summary, layout sentences, section notes with numbers, and small rules such as capitals per
 * template and the words per line shown. Each function maps its argument alone and keeps no state,
 * so the order of calls does not matter.
 */
#include "StyleForm/StyleFormTexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {
// Goes between the parts of the captions summary, with a space on each side of the dot.
const std::string separator = " \u00B7 ";

std::string upper(std::string text) {
    // Upper-cases byte by byte; casting to unsigned char first keeps bytes above 127 from reaching
    // toupper as negative values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The share times 100 with the fraction dropped; out-of-range values are shown as they are.
std::string percent(double share) {
    const double scaled = share * 100;
    // Infinite or NaN input gives "0" instead of reaching the integer cast.
    if (!std::isfinite(scaled)) return "0";
    // Truncation goes toward zero, so 0.289 gives 28.9 and then "28".
    return std::to_string(static_cast<long long>(std::trunc(scaled)));
}
} // namespace

std::string capitalised(std::string word) {
    // Only the first byte changes, and an empty word comes back empty.
    if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

std::string captionsSummary(const Style& style) {
    const CaptionStyle& captions = style.captions;
    // A disabled captions style shows "Off" whatever its template, size and position.
    if (!captions.enabled) return "Off";
    return capitalised(std::string(enumText(captions.templateKind))) + separator +
           upper(std::string(enumText(captions.size))) + separator + std::string(enumText(captions.position));
}

bool uppercaseForTemplate(CaptionStyle::Template kind) {
    return kind == CaptionStyle::Template::bold || kind == CaptionStyle::Template::karaoke;
}

// For example, a stored 7 shows as 5 and a stored 0 shows as 2.
int wordsPerLineShown(int stored) { return std::clamp(stored, 2, 5); }

std::string accentSwatchName(CaptionStyle::Template kind) {
    return kind == CaptionStyle::Template::clean ? "Box" : "Outline";
}

std::string layoutHint(LayoutMode mode) {
    switch (mode) {
    case LayoutMode::autoLayout:
        return "Auto follows whoever is speaking and shows two to four people together while they go back and forth.";
    case LayoutMode::fill: return "One person fills the frame, following whoever is talking.";
    case LayoutMode::split: return "Two people stacked top and bottom whenever both are on camera.";
    case LayoutMode::screenshare: return "The screen on top and the speaker below.";
    case LayoutMode::three: return "Three people stacked whenever three are on camera.";
    case LayoutMode::four: return "Four people in a grid whenever four are on camera.";
    case LayoutMode::gameplay: return "The game on top and the facecam below.";
    }
    // Reached only with a value outside the listed cases, and gives an empty sentence.
    return {};
}

std::string hookDurationNote(double seconds) {
    char text[64];
    // One decimal place: 3 gives "3.0 s" and 2.96 also gives "3.0 s".
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string logoSizeNote(double scale) { return percent(scale) + "% wide"; }
std::string logoOpacityNote(double opacity) { return percent(opacity) + "%"; }

} // namespace vantrel
