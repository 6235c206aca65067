/*
 * Wraps a Pango layout for one line of text. The constructor lays it out once and records its
 * logical width and baseline in pixels. The layout is kept for later offset queries and for
 * drawing or outlining with Cairo.
 */
#include "Overlay/TextLine.h"
#include "Overlay/FontContext.h"

#include <pango/pangocairo.h>

namespace vantrel {

TextLine::TextLine(std::string text, const Font& font) : text_(std::move(text)) {
    PangoLayout* layout = pango_layout_new(FontContext::current());
    // The layout is released with g_object_unref when the last copy of the TextLine goes.
    layout_.reset(layout, g_object_unref);
    pango_layout_set_font_description(layout, font.description.get());
    // Single-paragraph mode keeps line breaks in the text from starting new lines.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text_.data(), static_cast<int>(text_.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Pango reports in Pango units; dividing by PANGO_SCALE gives pixels.
    width_ = logical.width / double(PANGO_SCALE);
    layoutBaseline_ = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
}

double TextLine::offsetAt(std::size_t byteIndex) const {
    // Any index at or past the end maps to the full width.
    if (byteIndex >= text_.size()) return width_;
    PangoRectangle position;
    pango_layout_index_to_pos(layout_.get(), static_cast<int>(byteIndex), &position);
    return position.x / double(PANGO_SCALE);
}

void TextLine::fill(cairo_t* cr, double x, double baseline) const {
    // Pango places the layout's top at the current point, so moving up by its baseline puts the
    // baseline at the given y.
    cairo_move_to(cr, x, baseline - layoutBaseline_);
    pango_cairo_show_layout(cr, layout_.get());
    // Clears the path and current point left by cairo_move_to.
    cairo_new_path(cr);
}

void TextLine::addPath(cairo_t* cr, double x, double baseline) const {
    cairo_move_to(cr, x, baseline - layoutBaseline_);
    // The path is left in place for the caller to stroke.
    pango_cairo_layout_path(cr, layout_.get());
}

} // namespace vantrel
