/*
 * Renders a text overlay into a premultiplied bitmap. The text is split into paragraphs at any
 * listed line break, and each paragraph is wrapped greedily at spaces to 86% of the canvas width.
 * The lines are centred on a canvas sized to the widest line plus padding. The box look fills a
 * rounded rectangle in the accent colour behind the text. Outline strokes each line's glyph
 * outlines in the accent colour before the fill. Plain draws with a shadow. Font size is a share
 * of the canvas width, at least 10 pixels.
 */
#include "Overlay/TextOverlayImage.h"

#include "Overlay/Canvas.h"
#include "Overlay/Fonts.h"
#include "Overlay/TextLine.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
// Byte length of the line break starting at i, or 0: LF, CR, CR LF, VT, FF,
// NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
std::size_t lineBreakAt(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // CR followed by LF counts as one break of two bytes.
    if (c == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    // Each multi-byte check tests the length first, so it never reads past the end of the text.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) return 2;
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
        return 3;
    return 0;
}

std::vector<std::string_view> paragraphs(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = lineBreakAt(text, i)) {
            // Consecutive breaks give empty paragraphs, which become blank lines.
            result.push_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    // The text after the last break is always added, so empty text gives one empty paragraph and a
    // trailing break gives an empty last one.
    result.push_back(text.substr(start));
    return result;
}
} // namespace

// E.g. share 0.05 on a 1080-wide canvas gives 54; on a 100-wide canvas the 10-pixel floor applies.
double textOverlayFontSize(double sizeShare, double canvasWidth) { return std::max(canvasWidth * sizeShare, 10.0); }

std::vector<std::string> textOverlayLines(std::string_view text, std::string_view fontName, double sizeShare,
                                          double canvasWidth) {
    const Font font = resolveFont(fontName, textOverlayFontSize(sizeShare, canvasWidth));
    std::vector<std::string> lines;
    for (std::string_view paragraph : paragraphs(text)) {
        std::string current;
        std::size_t start = 0;
        // The <= lets the word after the last space be taken: npos becomes size, and start then
        // passes the end. Runs of spaces yield empty words, which are skipped.
        while (start <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', start);
            if (space == std::string_view::npos) space = paragraph.size();
            const std::string_view word = paragraph.substr(start, space - start);
            start = space + 1;
            if (word.empty()) continue;
            if (current.empty()) {
                current = word;
            } else if (0.86 * canvasWidth < TextLine(current + " " + std::string(word), font).width()) {
                lines.push_back(std::move(current));
                current = word;
            } else {
                current += " ";
                current += word;
            }
        }
        // An empty paragraph adds an empty line, which keeps blank lines in the output.
        lines.push_back(std::move(current));
    }
    return lines;
}

std::optional<Image> textOverlayImage(std::string_view text, TextLook look, double sizeShare, Color textColor,
                                      Color accentColor, double canvasWidth, std::string_view fontName) {
    const double g = textOverlayFontSize(sizeShare, canvasWidth);
    const Font font = resolveFont(fontName, g);
    const FontMetrics metrics = fontMetrics(font);
    std::vector<TextLine> lines;
    // Wraps with the same font size as the one used to draw, so the measured widths match.
    for (auto& line : textOverlayLines(text, fontName, sizeShare, canvasWidth)) lines.emplace_back(std::move(line), font);
    double maxWidth = 0;
    for (const auto& line : lines) maxWidth = std::max(maxWidth, line.width());
    // Lines are spaced 5% beyond the font's ascent plus descent.
    const double lineHeight = (metrics.ascent + metrics.descent) * 1.05;
    const double across = look == TextLook::box ? 0.5 * g : 0.2 * g;
    const double vertical = look == TextLook::box ? 0.3 * g : 0.2 * g;
    const double rawWidth = std::ceil(2 * across + maxWidth);
    // E.g. g = 54 with the box look, one 300-wide line and ascent plus descent of 65 gives 354 ×
    // 101.
    const double rawHeight = std::ceil(lineHeight * double(lines.size()) + 2 * vertical);
    // Also rejects NaN sizes, which fail both comparisons.
    if (!(rawWidth >= 1) || !(rawHeight >= 1)) return std::nullopt;
    auto canvas = Canvas::make(static_cast<int>(rawWidth), static_cast<int>(rawHeight));
    if (!canvas) return std::nullopt;

    if (look == TextLook::box) {
        canvas->roundedRectangle(0, 0, canvas->width(), canvas->height(), 0.28 * g);
        canvas->setColor(accentColor);
        cairo_fill(canvas->cr());
    }
    // Only the plain look gets a shadow set here; the other looks pass a default Shadow.
    const Shadow shadow = look == TextLook::plain ? Shadow{0.8, 0, 2, 0.25 * g} : Shadow{};
    canvas->withShadow(shadow, [&](cairo_t* cr) {
        for (std::size_t j = 0; j < lines.size(); ++j) {
            // Each line is centred across the canvas; baselines step down by lineHeight from the
            // top padding plus the ascent.
            const double x = (canvas->width() - lines[j].width()) / 2;
            const double baseline = vertical + metrics.ascent + lineHeight * double(j);
            if (look == TextLook::outline) {
                // The stroke is centred on the outline, so half of it hides under the fill.
                lines[j].addPath(cr, x, baseline);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_width(cr, 0.22 * g);
                cairo_set_source_rgba(cr, accentColor.red, accentColor.green, accentColor.blue, accentColor.alpha);
                cairo_stroke(cr);
            }
            // The fill comes after the outline stroke, so it covers the inner half of the stroke.
            cairo_set_source_rgba(cr, textColor.red, textColor.green, textColor.blue, textColor.alpha);
            lines[j].fill(cr, x, baseline);
        }
    });
    return canvas->finish();
}

} // namespace vantrel
