#pragma once
// The application's text font. Inter comes from the system's static weight
// files (fonts-inter); Qt 6.4 can set neither a variable weight axis nor
// OpenType features, so weights map to the nearest static file and the
// character variants of the variable font are not applied.

#include <QFont>
#include <QString>

namespace vantrel {

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

// Registers the Inter files for the process, once; later calls do nothing.
// Call it at start-up before the first window is made.
void registerInterFont();

// How many times the registration itself ran (0 or 1).
int interFontRegistrationRuns();

// The family to ask for: "Inter" when registered, else the default sans.
QString interFamily();

// The family of the monospaced system font.
QString monoFamily();

// The weight-axis value of a weight (regular and anything unnamed: 400).
int weightAxisValue(FontWeight weight);

// The application font at a size in points (device-independent pixels).
QFont interFont(double size, FontWeight weight);

} // namespace vantrel
