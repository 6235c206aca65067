#pragma once
// Fonts by the names style documents store (full, PostScript, display or family
// name), found through fontconfig, with the faces the application ships.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoFontDescription PangoFontDescription;

namespace vantrel {

// One face at one size in pixels.
struct Font {
    std::string fullName;        // the face's full name, e.g. "Inter Extra Bold"
    std::string postScriptName;  // e.g. "Inter-ExtraBold"
    std::string family;          // the face's family, e.g. "Inter"
    double size = 12;            // pixels
    // What Pango needs to lay text out in this face (family, weight, slant, width, size).
    std::shared_ptr<const PangoFontDescription> description;

    bool operator==(const Font& other) const {
        return fullName == other.fullName && postScriptName == other.postScriptName && family == other.family &&
               size == other.size;
    }
};

// Vertical measures of a font in pixels.
struct FontMetrics {
    double ascent = 0;
    double descent = 0;  // positive, below the baseline
    double capHeight = 0;
};

// The face whose full or PostScript name is the name (ignoring case), else the
// face the family of that name would use, else the shipped stand-in for a
// well-known face this system lacks, else the bold interface font. Never fails.
Font resolveFont(std::string_view name, double size);

FontMetrics fontMetrics(const Font& font);

namespace Fonts {

// Sets up the process-wide font set: the system's fonts plus the shipped ones.
// A program with an interface calls it on its main thread before the interface
// starts: fontconfig lets many threads read one set, but not change it while
// another reads, and the interface reads it from its own thread. Text drawn
// later only reads the set. Other programs may leave it to the first text.
void prepare();

// Family names of the fonts that can be used, without those beginning with
// ".", sorted by code points.
std::vector<std::string> installedFamilies();

// The folder of the fonts shipped in the resource bundle (empty when missing).
std::filesystem::path bundledFontsFolder();

// Draw only with the fonts in this folder, so every machine draws the same
// pixels (tests and benchmarks). Threads pick the change up on their next text.
void useOnlyFontsIn(const std::filesystem::path& folder);

// Draw with the system's fonts plus the shipped ones (the default).
void useSystemFonts();

} // namespace Fonts

} // namespace vantrel
