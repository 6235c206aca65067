#pragma once
// One line of text in one font, measured and drawn with Pango.

#include "Overlay/Fonts.h"

#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace vantrel {

class TextLine {
public:
    TextLine(std::string text, const Font& font);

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
