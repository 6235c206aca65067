/*
 * Lays out one caption page as a bitmap as wide as the frame. Words are measured in the look's
 * font and wrapped greedily into lines, then drawn in layers: clean-look backdrops first, then
 * outline strokes for outlined looks, then coloured fills, then emoji, so each layer sits over the
 * one before it. captionFontSize sets the size h that every other measure is a multiple of.
 * lineStart centres each line, and wordColor picks each word's fill. The outline and fill passes
 * share one walk (eachWord), which pops the active word about its centre, so stroke and fill stay
 * aligned.
 */
#include "Overlay/CaptionImage.h"

#include "Overlay/Canvas.h"
#include "Overlay/Fonts.h"
#include "Overlay/TextLine.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
using Kind = CaptionLook::Kind;

// Only the bold and karaoke looks get a stroked outline and the wider word gap.
bool outlined(Kind kind) { return kind == Kind::bold || kind == Kind::karaoke; }

// One word ready to draw: its shaped line, its laid-out width (already multiplied by the pop scale
// when it is the active word), its position in the page's word list for colour lookup, and any
// emoji drawn above it.
struct Placed {
    TextLine line;
    double width;
    std::size_t index;
    std::optional<std::string> emoji;
};
} // namespace

// Sizes from the smaller of the width and the width a 9:16 frame of this height would have.
// Example: a 1080×1920 frame gives min(1080, 1080) = 1080, and the default share 0.075 makes 81
// px; the minimal look then uses 76.95.
double captionFontSize(const CaptionLook& look, double width, double height) {
    const double size = std::min(width, height * 9 / 16) * look.sizeShare;
    return look.kind == Kind::minimal ? size * 0.95 : size;
}

Color wordColor(const CaptionLook& look, const std::vector<std::string>& speakerOrder, const CaptionWord& word,
                std::size_t index, std::size_t active) {
    Color base = look.textColor;
    // A word with no speaker is looked up as an empty label. A label missing from speakerOrder
    // takes the first speaker colour, and a position past speakerColors keeps textColor.
    if (look.colourBySpeaker) {
        const std::string label = word.speaker.value_or("");
        const auto found = std::find(speakerOrder.begin(), speakerOrder.end(), label);
        const std::size_t position = found == speakerOrder.end() ? 0 : std::size_t(found - speakerOrder.begin());
        if (position < look.speakerColors.size()) base = look.speakerColors[position];
    }
    // Karaoke fills every word up to and including the active one, so the highlight grows through
    // the page. Other looks highlight only the spoken word (when enabled) or emphasised words.
    if (look.kind == Kind::karaoke) return index <= active ? look.highlightColor : base;
    if (look.highlightSpokenWord && index == active) return look.highlightColor;
    if (word.emphasised) return look.highlightColor;
    return base;
}

// The total is the word widths plus one gap between each pair. Example: widths 100 and 60 with gap
// 20 give 180, so on a 1080 canvas the line starts at 450. An empty list returns the centre and
// zero width before size() - 1 is reached.
std::pair<double, double> lineStart(const std::vector<double>& wordWidths, double canvasWidth, double gap) {
    if (wordWidths.empty()) return {canvasWidth / 2, 0};
    double width = gap * double(wordWidths.size() - 1);
    for (double w : wordWidths) width += w;
    return {(canvasWidth - width) / 2, width};
}

std::optional<Image> captionImage(const CaptionLook& look, const std::vector<std::string>& speakerOrder,
                                  double frameWidth, double frameHeight, const std::vector<CaptionWord>& words,
                                  std::size_t active, double scale) {
    // Every measure below is a multiple of this size h, so the layout scales with the frame.
    const double h = captionFontSize(look, frameWidth, frameHeight);
    const Font font = resolveFont(look.font, h);
    const FontMetrics metrics = fontMetrics(font);
    const double gap = outlined(look.kind) ? 0.42 * h : 0.28 * h;
    const int canvasWidth = static_cast<int>(frameWidth);

    // Break into lines at 0.86 W; the popping word's scaled width counts.
    std::vector<std::vector<Placed>> lines(1);
    // Running width of the line being filled.
    double sum = 0;
    bool anyEmoji = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        TextLine line(words[i].text, font);
        const double width = line.width() * (i == active ? scale : 1.0);
        // A break happens only when the current line already holds a word, so a word wider than
        // the limit gets a line of its own instead of leaving an empty line before it. Example: W
        // = 1080 gives a limit of 928.8 px.
        if (sum > 0 && 0.86 * frameWidth < sum + gap + width) {
            lines.emplace_back();
            sum = 0;
        }
        anyEmoji |= words[i].emoji.has_value();
        lines.back().push_back({std::move(line), width, i, words[i].emoji});
        // The gap is added only after a line's first word, matching the gap count in lineStart.
        sum += width + (sum > 0 ? gap : 0);
    }

    // The clean look spaces lines wider to leave room for its backdrops.
    const double lineHeight = (look.kind == Kind::clean ? 1.42 : 1.18) * h;
    // Space above the first line is reserved only when some word carries an emoji.
    const double emojiRoom = anyEmoji ? 1.3 * h : 0;
    const double margin = 0.6 * h;
    // Example: h = 81, the bold look, two lines and no emoji give 2 × 48.6 + 2 × 95.58 = 288.36,
    // rounded up to 289 px.
    const int height = static_cast<int>(std::ceil(2 * margin + emojiRoom + lineHeight * double(lines.size())));
    auto canvas = Canvas::make(canvasWidth, height);
    if (!canvas) return std::nullopt;

    // Baselines measured from the top: the text block starts below the margin and the emoji room.
    auto baseline = [&](std::size_t k) { return margin + emojiRoom + lineHeight * double(k) + metrics.ascent; };
    // Recomputes a line's left edge from its stored widths. The backdrop, word and emoji passes
    // all call it, so their x positions agree.
    auto starts = [&](const std::vector<Placed>& line) {
        std::vector<double> widths;
        for (const auto& placed : line) widths.push_back(placed.width);
        return lineStart(widths, canvasWidth, gap);
    };

    if (look.kind == Kind::clean) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Only the first line can be empty, when the page has no words.
            if (lines[k].empty()) continue;
            const auto [x0, lineWidth] = starts(lines[k]);
            // All backdrops go into one path and are filled once below. Each is padded 0.35 h left
            // and right and 0.14 h above and below the ascent-plus-descent band, with corner
            // radius 0.25 h.
            canvas->roundedRectangle(x0 - 0.35 * h, baseline(k) - metrics.ascent - 0.14 * h, lineWidth + 0.7 * h,
                                     metrics.ascent + metrics.descent + 0.28 * h, 0.25 * h);
        }
        canvas->setColor(look.accentColor);
        // With the winding rule, backdrops of neighbouring lines that overlap stay solid instead
        // of cancelling where they cross.
        cairo_set_fill_rule(canvas->cr(), CAIRO_FILL_RULE_WINDING);
        cairo_fill(canvas->cr());
    }

    // Walks every placed word with its slot and the transform of the pop.
    auto eachWord = [&](cairo_t* cr, const auto& draw) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            double x = starts(lines[k]).first;
            const double y = baseline(k);
            for (const auto& placed : lines[k]) {
                // The save/restore pair keeps the active word's scale transform from leaking into
                // the following words.
                cairo_save(cr);
                double drawX = x;
                // The pivot is the word's horizontal centre and the middle of its
                // ascent-to-descent band. Scales at or barely above 1 are drawn untransformed.
                if (placed.index == active && scale > 1.001) {
                    const double pivotX = x + placed.width / 2;
                    const double pivotY = y - (metrics.ascent - metrics.descent) / 2;
                    cairo_translate(cr, pivotX, pivotY);
                    cairo_scale(cr, scale, scale);
                    cairo_translate(cr, -pivotX, -pivotY);
                    // placed.width already includes the scale, so the natural width is width /
                    // scale. Drawing it centred on the pivot under the transform lands the scaled
                    // glyphs on the slot. Example: width 120 at scale 1.2 is 100 natural, so
                    // drawing starts 50 px left of the pivot.
                    drawX = pivotX - (placed.width / scale) / 2;
                }
                draw(cr, placed, drawX, y);
                cairo_restore(cr);
                // Advances by the laid-out width, so following words keep the slots from the
                // wrapping pass.
                x += placed.width + gap;
            }
        }
    };

    if (outlined(look.kind)) {
        // The outline is stroked 0.16 h wide with round joins, in its own shadowed pass before the
        // fills, so the fill covers the stroke's inner half.
        canvas->withShadow({0.55, 0, 0.04 * h, 0.12 * h}, [&](cairo_t* cr) {
            eachWord(cr, [&](cairo_t* c, const Placed& placed, double x, double y) {
                placed.line.addPath(c, x, y);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_width(c, 0.16 * h);
                cairo_set_source_rgba(c, look.accentColor.red, look.accentColor.green, look.accentColor.blue,
                                      look.accentColor.alpha);
                cairo_stroke(c);
            });
        });
    }
    // Only the minimal look gives its fill a shadow; the other looks pass a default Shadow.
    const Shadow fillShadow = look.kind == Kind::minimal ? Shadow{0.7, 0, 2, 0.25 * h} : Shadow{};
    canvas->withShadow(fillShadow, [&](cairo_t* cr) {
        eachWord(cr, [&](cairo_t* c, const Placed& placed, double x, double y) {
            // Colour is looked up with the word's page index, so highlighting matches `active`
            // across line breaks.
            const Color color = wordColor(look, speakerOrder, words[placed.index], placed.index, active);
            cairo_set_source_rgba(c, color.red, color.green, color.blue, color.alpha);
            placed.line.fill(c, x, y);
        });
    });

    // Emoji sit above their words, never scaled.
    if (anyEmoji) {
        // Emoji are shaped in their own font at 1.1 h and drawn outside eachWord, so the pop never
        // scales them.
        const Font emojiFont = resolveFont("Apple Color Emoji", 1.1 * h);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            double x = starts(lines[k]).first;
            for (const auto& placed : lines[k]) {
                if (placed.emoji) {
                    const TextLine emoji(*placed.emoji, emojiFont);
                    canvas->setColor(look.textColor);
                    // Centred over the word's laid-out slot, with the baseline 0.15 h above the
                    // top of the line's text band, inside the emoji room.
                    emoji.fill(canvas->cr(), x + (placed.width - emoji.width()) / 2,
                               baseline(k) - metrics.ascent - 0.15 * h);
                }
                x += placed.width + gap;
            }
        }
    }
    return canvas->finish();
}

} // namespace vantrel
