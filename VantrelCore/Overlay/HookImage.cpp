/*
 * Breaks a hook line into at most three lines and draws them centred in a bitmap as wide as the
 * frame, on a rounded box or as plain shadowed text. hookFontSize fixes the size s that every
 * measure scales from. hookLines wraps by measuring candidate lines in the resolved font.
 * hookImage sizes the box from the widest line, draws the box with a shadow, then the text. The
 * image is the box height plus 12 px above and below, and the box's position is returned alongside
 * the bitmap.
 */
#include "Overlay/HookImage.h"

#include "Model/TextRules.h"

#include "Overlay/Canvas.h"
#include "Overlay/Fonts.h"
#include "Overlay/TextLine.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vantrel {

// Example: a 1080×1920 frame gives 0.074 × 1080 = 79.92 px.
double hookFontSize(double width, double height) { return 0.074 * std::min(width, height * 9 / 16); }

// A missing position defaults to 0.11; any value is clamped to 0.02–0.85.
double hookTop(std::optional<double> y) { return std::min(std::max(y.value_or(0.11), 0.02), 0.85); }

std::vector<std::string> hookLines(std::string_view line, std::string_view fontName, double width, double height) {
    const Font font = resolveFont(fontName, hookFontSize(width, height));
    std::vector<std::string> lines;
    for (const auto& word : splitAtSpaces(line)) {
        if (!lines.empty()) {
            std::string longer = lines.back() + " " + word;
            // Greedy: a word joins the last line while the joined text fits 0.78 W. A word wider
            // than that still gets a line of its own.
            if (TextLine(longer, font).width() <= 0.78 * width) {
                lines.back() = std::move(longer);
                continue;
            }
        }
        lines.push_back(word);
    }
    // The third and every later line are joined into one third line, which may then be wider than
    // 0.78 W.
    if (lines.size() > 3) {
        std::string rest = lines[2];
        for (std::size_t i = 3; i < lines.size(); ++i) rest += " " + lines[i];
        lines.resize(2);
        lines.push_back(std::move(rest));
    }
    return lines;
}

std::optional<HookImage> hookImage(std::string_view line, HookLook look, std::string_view fontName, Color textColor,
                                   Color backgroundColor, double width, double height) {
    const double s = hookFontSize(width, height);
    const Font font = resolveFont(fontName, s);
    const FontMetrics metrics = fontMetrics(font);
    std::vector<TextLine> lines;
    for (auto& text : hookLines(line, fontName, width, height)) lines.emplace_back(std::move(text), font);
    double maxWidth = 0;
    for (const auto& text : lines) maxWidth = std::max(maxWidth, text.width());

    const double margin = 0.45 * s;
    const double lineHeight = (metrics.ascent + metrics.descent) * 1.08;
    const double boxHeight = 2 * margin + lineHeight * double(lines.size());
    const double boxWidth = maxWidth + 1.4 * s;
    const int imageWidth = static_cast<int>(width);
    // The extra 24 px is the 12 px pad above and below the box.
    auto canvas = Canvas::make(imageWidth, static_cast<int>(std::ceil(boxHeight)) + 24);
    if (!canvas) return std::nullopt;

    HookImage result;
    result.box = {(imageWidth - boxWidth) / 2, 12, boxWidth, boxHeight};
    const double boxTop = canvas->top(result.box.y + boxHeight);

    Shadow textShadow;
    if (look == HookLook::plain) {
        textShadow = {0.8, 0, 2, 0.3 * s};
    } else {
        // The bar look uses a corner radius of 0.18 s; the card look rounds by the full margin.
        const double radius = look == HookLook::bar ? 0.18 * s : margin;
        canvas->withShadow({0.35, 0, 4, 14}, [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, backgroundColor.red, backgroundColor.green, backgroundColor.blue,
                                  backgroundColor.alpha);
            Canvas::pathRoundedRectangle(cr, result.box.x, boxTop, boxWidth, boxHeight, radius);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        });
    }
    canvas->withShadow(textShadow, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, textColor.red, textColor.green, textColor.blue, textColor.alpha);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Baselines start from the box's top edge (12 + boxHeight, y upwards as in PixelRect)
            // and go down by the margin and the ascent, then one lineHeight per line, plus half
            // the 8% extra leading. They pass through canvas->top like the box's top edge.
            const double baseline = (12 + boxHeight) - margin - metrics.ascent - lineHeight * double(i) +
                                    (lineHeight - metrics.ascent - metrics.descent) / 2;
            lines[i].fill(cr, (imageWidth - lines[i].width()) / 2, canvas->top(baseline));
        }
    });
    result.image = canvas->finish();
    return result;
}

} // namespace vantrel
