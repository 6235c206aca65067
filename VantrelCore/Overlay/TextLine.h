#pragma once
// One line of text in one font, measured and drawn with Pango.

#include "Overlay/Color.h"
#include "Overlay/Fonts.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace vantrel {

class TextLine {
public:
    // A stretch of the text (byte offsets) drawn in its own colour.
    struct ColorRun {
        std::size_t start = 0;
        std::size_t end = 0;
        Color color;
    };

    TextLine(std::string text, const Font& font);
    // Text whose runs carry their own colours; the rest takes the context's source.
    TextLine(std::string text, const Font& font, const std::vector<ColorRun>& runs);

    const std::string& text() const { return text_; }
    // The typographic width: the advance of the whole line.
    double width() const { return width_; }
    // The distance from the line's left end to the character at a byte index of the text.
    double offsetAt(std::size_t byteIndex) const;

    // Fills the text with the context's current source; (x, baseline) in the
    // context's own coordinates (y down). Colour glyphs keep their colours.
    void fill(cairo_t* cr, double x, double baseline) const;
    // Adds the glyph outlines to the context's path, for outline strokes.
    void addPath(cairo_t* cr, double x, double baseline) const;

private:
    std::string text_;
    std::shared_ptr<PangoLayout> layout_;
    double width_ = 0;
    double layoutBaseline_ = 0;
};

} // namespace vantrel
