#pragma once
// The small rules and texts of the style form's controls.

#include "Model/Style.h"

#include <string>

namespace vantrel {

// "Off", or "Karaoke · XL · middle": template, size, position.
std::string captionsSummary(const Style& style);

// Picking a caption template also sets capital letters: on for bold and karaoke.
bool uppercaseForTemplate(CaptionStyle::Template kind);

// The words-per-line choice shown for a stored value: held to 2…5 (never written back).
int wordsPerLineShown(int stored);

// "Box" for the clean template (its box colour), "Outline" otherwise.
std::string accentSwatchName(CaptionStyle::Template kind);

// The sentence explaining a layout under the framing tiles.
std::string layoutHint(LayoutMode mode);

// Section notes: "3.0 s"; "28% wide" and "56%" with the fraction dropped.
std::string hookDurationNote(double seconds);
std::string logoSizeNote(double scale);
std::string logoOpacityNote(double opacity);

// A stored word capitalised: "karaoke" -> "Karaoke".
std::string capitalised(std::string word);

} // namespace vantrel
