/*
 * Renders the finished thumbnail. render decodes the frame shown at the spec's time, resolves a
 * face finder once and chooses a panel of the frame from the screen panels and the largest face.
 * compose then draws onto a canvas sized by the aspect, in this order: background fill, the
 * picture cropped around the face, a gradient shade and the upper-cased title with its highlighted
 * words. Layout rectangles are shares of the canvas, while panels and faces are shares of the
 * frame. writePNG un-premultiplies the canvas pixels and writes the file atomically.
 */
#include "Overlay/ThumbnailMaker.h"

#include "Media/ImageFiles.h"
#include "Media/VantrelError.h"
#include "Media/VideoDecoder.h"
#include "Overlay/Canvas.h"
#include "Overlay/Color.h"
#include "Overlay/Fonts.h"
#include "Overlay/TextLine.h"
#include "Model/TextRules.h"
#include "Support/AtomicFile.h"

#include <cairo.h>
#include <opencv2/imgproc.hpp>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace fs = std::filesystem;

namespace vantrel::ThumbnailMaker {

namespace {

// anchor is the share of the crop width placed left of the face centre, which sets where the face
// lands across the picture.
struct Layout {
    cv::Rect2d picture;  // shares
    cv::Rect2d title;    // shares
    double anchor;
};

// In full, the picture covers the canvas and the title sits left (landscape) or low. In panel
// landscape the picture takes the right 54% and the title the left. Otherwise the picture is the
// top 68% and the title sits below. Anchor 0.68 puts the face right of centre, clear of the title.
Layout layoutFor(ThumbnailTemplate kind, bool landscape) {
    if (kind == ThumbnailTemplate::full)
        return landscape ? Layout{{0, 0, 1, 1}, {0.05, 0.10, 0.50, 0.80}, 0.68}
                         : Layout{{0, 0, 1, 1}, {0.07, 0.62, 0.86, 0.30}, 0.5};
    return landscape ? Layout{{0.46, 0, 0.54, 1}, {0.05, 0.10, 0.42, 0.80}, 0.5}
                     : Layout{{0, 0, 1, 0.68}, {0.07, 0.70, 0.86, 0.27}, 0.5};
}

std::string uppercased(const std::string& text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    // Uses the root locale, so the result does not depend on the process locale.
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

// Strips leading and trailing punctuation one code point at a time, so surrogate pairs stay whole.
// For example, "WORLD!" becomes "WORLD", and "!!!" becomes empty.
std::string trimmedOfPunctuation(const std::string& text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    int32_t from = 0, to = u.length();
    while (from < to && u_ispunct(u.char32At(from))) from = u.moveIndex32(from, 1);
    while (to > from && u_ispunct(u.char32At(u.moveIndex32(to, -1)))) to = u.moveIndex32(to, -1);
    std::string out;
    u.tempSubStringBetween(from, to).toUTF8String(out);
    return out;
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

void setSource(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// The title, upper-cased, sized to its box and drawn with its highlighted words.
void drawTitle(Canvas& canvas, const ThumbnailSpec& spec, const Style& style, const cv::Rect2d& box, bool landscape) {
    const auto words = splitAtSpaces(uppercased(spec.title));
    if (words.empty()) return;
    std::set<std::string> highlights;
    for (const auto& entry : spec.highlight)
        for (const auto& piece : splitAtSpaces(uppercased(entry))) highlights.insert(piece);
    // Trims punctuation before matching, so "FAST," matches the entry "fast".
    auto highlighted = [&](const std::string& word) { return highlights.count(trimmedOfPunctuation(word)) > 0; };

    const bool panel = spec.templateKind == ThumbnailTemplate::panel;
    // Panel uses the hook colours. Full uses white text with the captions' highlight colour.
    const Color textColor = panel ? cgColor(style.hook.textColor) : Color{1, 1, 1, 1};
    const Color highlightColor = panel ? cgColor(style.hook.backgroundColor) : cgColor(style.captions.highlightColor);

    // Padding applies only in panel mode with highlights, for example 16 px per side at size 100.
    // It is counted in line widths so the highlight boxes fit the box.
    auto padFor = [&](double size) { return panel && !highlights.empty() ? 0.16 * size : 0.0; };
    auto measure = [&](const std::vector<std::string>& line, const Font& font) {
        return TextLine(joined(line), font).width() + 2 * padFor(font.size);
    };
    // Greedy wrap: a word joins the current line if the joined line still fits the width.
    // Otherwise it starts a new line, even when the word alone is wider than the box.
    auto wrap = [&](double size) {
        const Font font = resolveFont(style.hook.font, size);
        std::vector<std::vector<std::string>> lines;
        for (const auto& word : words) {
            if (!lines.empty()) {
                auto longer = lines.back();
                longer.push_back(word);
                if (measure(longer, font) <= box.width) {
                    lines.back() = std::move(longer);
                    continue;
                }
            }
            lines.push_back({word});
        }
        return lines;
    };
    auto fits = [&](const std::vector<std::vector<std::string>>& lines, double size) {
        // A fit needs at most four lines, a total height of lines × 1.06 × size within the box,
        // and every line within its width.
        if (lines.size() > 4 || 1.06 * size * double(lines.size()) > box.height) return false;
        const Font font = resolveFont(style.hook.font, size);
        for (const auto& line : lines)
            if (measure(line, font) > box.width) return false;
        return true;
    };

    // Starts at 0.42 of the box height; for example, the 576 px landscape title box gives about
    // 242 px.
    double size = 0.42 * box.height;
    std::vector<std::vector<std::string>> lines = wrap(size);
    if (size > 18) {
        while (!fits(lines, size)) {
            const auto previous = lines;
            size *= 0.94;
            // Shrinks by 6% per step. When the next size would fall to 18 or below, it stops with
            // that size but keeps the previous wrap, so the title can still overflow the box.
            if (!(size > 18)) {
                lines = previous;
                break;
            }
            lines = wrap(size);
        }
    }

    const Font font = resolveFont(style.hook.font, size);
    const FontMetrics metrics = fontMetrics(font);
    const double pad = padFor(size);
    const double lineHeight = 1.06 * size;
    // Centres the block of lines vertically in the box.
    const double blockTop = box.y + (box.height - lineHeight * double(lines.size())) / 2;
    const Shadow shadow = panel ? Shadow{} : Shadow{0.55, 0, 0.04 * size, 0.18 * size};

    canvas.withShadow(shadow, [&](cairo_t* cr) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Each word is a run in its colour; the space before a word belongs to its run.
            std::string text;
            std::vector<TextLine::ColorRun> runs;
            std::vector<std::pair<std::size_t, std::size_t>> marked;  // byte ranges of highlighted words
            for (const auto& word : lines[i]) {
                // The run starts before the space, so a word's leading space takes the word's
                // colour.
                const std::size_t runStart = text.size();
                if (!text.empty()) text += ' ';
                const std::size_t wordStart = text.size();
                text += word;
                const bool mark = highlighted(word);
                runs.push_back({runStart, text.size(), mark ? highlightColor : textColor});
                if (mark) marked.emplace_back(wordStart, text.size());
            }
            const TextLine line(text, font, runs);
            const double baseline = blockTop + metrics.ascent + double(i) * lineHeight - 0.03 * size;
            // Landscape titles are left-aligned inside the padding; others are centred.
            const double x = landscape ? box.x + pad : box.x + (box.width - line.width()) / 2;
            if (panel) {
                // All highlight boxes go into one path, from cap height to just below the baseline
                // plus 0.9 × pad. Winding fill merges any overlaps, and the boxes are filled in
                // the text colour behind the highlighted words.
                for (const auto& [from, to] : marked) {
                    const double left = x + line.offsetAt(from) - pad;
                    const double right = x + line.offsetAt(to) + pad;
                    const double top = baseline - metrics.capHeight - 0.9 * pad;
                    Canvas::pathRoundedRectangle(cr, left, top, right - left, baseline + 0.9 * pad - top, 0.6 * pad);
                }
                setSource(cr, textColor);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                cairo_fill(cr);
            }
            setSource(cr, textColor);
            line.fill(cr, x, baseline);
        }
    });
}

// Draws a BGR picture into a rectangle of the canvas, scaled to fill it exactly.
void drawPicture(Canvas& canvas, const cv::Mat& picture, const cv::Rect2d& into) {
    cv::Mat bgra;
    cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
    // Cairo's ARGB32 is premultiplied. The conversion makes alpha 255, so premultiplied and plain
    // values agree. The surface borrows bgra's pixels and is destroyed before bgra goes out of
    // scope.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(bgra.data, CAIRO_FORMAT_ARGB32, bgra.cols,
                                                                   bgra.rows, static_cast<int>(bgra.step));
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, into.x, into.y);
    // Scales each axis separately, so the picture fills the rectangle even if the aspect ratios
    // differ.
    cairo_scale(cr, into.width / bgra.cols, into.height / bgra.rows);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    // Padding the edges keeps the best-quality filter from fading the borders by sampling outside
    // the image.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, bgra.cols, bgra.rows);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// Full paints a black gradient from 72% opacity to clear, across the left 62% of the width
// (landscape) or from the bottom up to 45% of the height. Panel fades the background colour from
// the picture's left edge across 22% of its width, or from its bottom edge up to 0.56 H.
void shade(Canvas& canvas, ThumbnailTemplate kind, bool landscape, const Color& background) {
    const double W = canvas.width(), H = canvas.height();
    double x0, y0, x1, y1;
    Color from, to;
    const Color black{0, 0, 0, 1};
    if (kind == ThumbnailTemplate::full) {
        from = black.withAlpha(0.72);
        to = black.withAlpha(0);
        if (landscape) x0 = 0, y0 = 0, x1 = 0.62 * W, y1 = 0;
        else x0 = 0, y0 = H, x1 = 0, y1 = 0.45 * H;
    } else {
        from = background.withAlpha(1);
        to = background.withAlpha(0);
        if (landscape) x0 = 0.46 * W, y0 = 0, x1 = 0.46 * W + 0.22 * 0.54 * W, y1 = 0;
        else x0 = 0, y0 = 0.68 * H, x1 = 0, y1 = 0.56 * H;
    }
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, from.red, from.green, from.blue, from.alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, to.red, to.green, to.blue, to.alpha);
    // With no extend, only the band between the two endpoints is painted.
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_NONE);
    cairo_set_source(canvas.cr(), gradient);
    cairo_paint(canvas.cr());
    cairo_pattern_destroy(gradient);
}

// The last frame shown at a time: the last one that starts at or before it.
cv::Mat frameAt(const fs::path& source, double time) {
    VideoDecoder decoder(source);
    decoder.seek(time);
    std::optional<DecodedFrame> shown;
    while (auto frame = decoder.next()) {
        if (frame->time() > time + 0.0005) {
            if (!shown) shown = std::move(frame);
            break;
        }
        shown = std::move(frame);
    }
    if (!shown) throw VantrelError::readerFailed("no frame at " + std::to_string(time) + " s");
    return shown->image(DecodedFrame::Format::bgr);
}

} // namespace

cv::Size canvasSize(Aspect aspect) {
    switch (aspect) {
    case Aspect::vertical: return {1080, 1920};
    case Aspect::square: return {1080, 1080};
    case Aspect::portrait: return {1080, 1350};
    case Aspect::landscape: return {1280, 720};
    }
    // Reached only for a value outside the enum's cases.
    return {1280, 720};
}

// Picks the tallest face by box height. A missing finder or one that throws gives none.
std::optional<NormRect> largestFace(const cv::Mat& frame, const FaceFinder& faces) {
    if (!faces) return std::nullopt;
    std::vector<ThumbnailFace> found;
    try {
        found = faces(frame);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (found.empty()) return std::nullopt;
    const ThumbnailFace* tallest = &found.front();
    for (const auto& face : found)
        if (face.box.h > tallest->box.h) tallest = &face;
    return tallest->box;
}

NormRect panel(const cv::Mat& frame, const std::optional<ScreenPanels>& screens, const FaceFinder& faces) {
    // Without both closures the panel is the whole frame.
    if (!screens || !screens->bounds || !screens->panelContaining) return {0, 0, 1, 1};
    // The centre of the largest face picks its panel; with no face, the lit bounds are used.
    if (const auto face = largestFace(frame, faces)) return screens->panelContaining(face->midX(), face->midY());
    return screens->bounds();
}

// Searches outward from the face for separator lines, rows first and then columns within the new
// vertical range. A separator is a line where over 85% of every-other-pixel samples are darker
// than 24. The tighter panel is used only if it exceeds the face by 1.2× in both dimensions;
// otherwise the given panel is kept.
NormRect tightenPanel(const NormRect& panel, const std::optional<NormRect>& face, const cv::Mat& frame) {
    if (!face || frame.empty()) return panel;
    cv::Mat grey;
    if (frame.channels() == 1) grey = frame;
    else cv::cvtColor(frame, grey, frame.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    const int fw = grey.cols, fh = grey.rows;
    auto dark = [&](int x, int y) { return grey.at<uchar>(y, x) < 24; };

    const int left = std::max(0, int(panel.x * fw)), right = std::min(fw - 1, int((panel.x + panel.w) * fw));
    const int top = std::max(0, int(panel.y * fh)), bottom = std::min(fh - 1, int((panel.y + panel.h) * fh));
    const int faceTop = int(face->y * fh), faceBottom = int((face->y + face->h) * fh);
    const int faceLeft = int(face->x * fw), faceRight = int((face->x + face->w) * fw);

    auto rowIsSeparator = [&](int y) {
        if (y < 0 || y >= fh) return false;
        int count = 0;
        for (int x = left; x <= right; x += 2) count += dark(x, y);
        // Divides by (right − left) / 2, which can be one less than the sample count. For example,
        // 0…100 takes 51 samples over 50, so a fully dark row gives 1.02.
        return double(count) / std::max(1, (right - left) / 2) > 0.85;
    };
    int newBottom = bottom;
    const int downFrom = std::min(faceBottom + 1, fh - 1);
    // The scan runs at least as far as downFrom, even when the face bottom lies below the panel
    // bottom.
    for (int y = downFrom; y <= std::max(bottom, downFrom); ++y)
        if (rowIsSeparator(y)) {
            // The separator row itself is excluded from the panel.
            newBottom = y - 1;
            break;
        }
    int newTop = top;
    for (int y = std::max(0, faceTop - 1); y >= top; --y)
        if (rowIsSeparator(y)) {
            newTop = y + 1;
            break;
        }
    auto columnIsSeparator = [&](int x) {
        if (x < 0 || x >= fw) return false;
        int count = 0;
        for (int y = std::max(newTop, 0); y <= std::min(newBottom, fh - 1); y += 2) count += dark(x, y);
        return double(count) / std::max(1, (newBottom - newTop) / 2) > 0.85;
    };
    int newRight = right;
    const int rightFrom = std::min(faceRight + 1, fw - 1);
    for (int x = rightFrom; x <= std::max(right, rightFrom); ++x)
        if (columnIsSeparator(x)) {
            newRight = x - 1;
            break;
        }
    int newLeft = left;
    for (int x = std::max(0, faceLeft - 1); x >= left; --x)
        if (columnIsSeparator(x)) {
            newLeft = x + 1;
            break;
        }

    if (newBottom - newTop > int(1.2 * face->h * fh) && newRight - newLeft > int(1.2 * face->w * fw))
        return {double(newLeft) / fw, double(newTop) / fh, double(newRight - newLeft + 1) / fw,
                double(newBottom - newTop + 1) / fh};
    return panel;
}

Image compose(const cv::Mat& frame, const ThumbnailSpec& spec, const Style& style, const NormRect& givenPanel,
              const FaceFinder& faces) {
    // Detected once and reused, both for tightening the panel and for centring the crop.
    const auto face = largestFace(frame, faces);
    const NormRect P = tightenPanel(givenPanel, face, frame);
    const cv::Size size = canvasSize(spec.aspect);
    auto canvas = Canvas::make(size.width, size.height);
    if (!canvas) throw VantrelError::writerFailed("can't make the thumbnail");
    const double W = size.width, H = size.height;
    // A square canvas counts as not landscape.
    const bool landscape = W > H;
    const Layout layout = layoutFor(spec.templateKind, landscape);
    const Color background = cgColor(style.hook.backgroundColor);

    // The background shows wherever the picture does not cover the canvas.
    canvas->setColor(background);
    cairo_paint(canvas->cr());

    const cv::Rect2d picture{layout.picture.x * W, layout.picture.y * H, layout.picture.width * W,
                             layout.picture.height * H};
    if (!frame.empty()) {
        const double fw = frame.cols, fh = frame.rows;
        const double px = P.x * fw, py = P.y * fh, pw = P.w * fw, ph = P.h * fh;
        const double a = picture.width / picture.height;
        double ch = ph, cw = ch * a;
        // The crop takes the picture's aspect ratio at full panel height and is narrowed if the
        // panel is too narrow. For example, an 800×900 panel for a 691×720 picture (a = 0.96)
        // gives 800×833.
        if (pw < cw) {
            cw = pw;
            ch = cw / a;
        }
        double cx = px + pw / 2, cy = py + ph / 2;
        if (face) {
            const double k = face->h * fh;
            cx = (face->x + 0.5 * face->w) * fw;
            cy = (face->y + 0.45 * face->h) * fh;
            // Only zooms in: when the face is under 45% of the crop height, the crop shrinks until
            // the face fills 45% (k / 0.45 always exceeds 1.6 k). For example, a 100 px face in a
            // 900 px crop gives a 222 px crop.
            if (k / 0.45 < ch) {
                ch = std::max(1.6 * k, k / 0.45);
                cw = ch * a;
            }
        }
        // Places the face centre at anchor across and 42% down the crop, then clamps the crop
        // inside the panel.
        const double x = std::min(px + pw - cw, std::max(px, cx - layout.anchor * cw));
        const double y = std::min(py + ph - ch, std::max(py, cy - 0.42 * ch));
        // Outwards to whole pixels, then what lies inside the frame.
        const int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
        const int x1 = std::min(frame.cols, int(std::ceil(x + cw))), y1 = std::min(frame.rows, int(std::ceil(y + ch)));
        if (x1 > x0 && y1 > y0) drawPicture(*canvas, frame(cv::Rect(x0, y0, x1 - x0, y1 - y0)), picture);
    }

    // Shading goes over the picture and under the title.
    shade(*canvas, spec.templateKind, landscape, background);
    const cv::Rect2d titleBox{layout.title.x * W, layout.title.y * H, layout.title.width * W, layout.title.height * H};
    drawTitle(*canvas, spec, style, titleBox, landscape);
    return canvas->finish();
}

Image render(const fs::path& source, const ThumbnailSpec& spec, const Style& style,
             const std::optional<ScreenPanels>& screens, const FaceFinder& faces) {
    // Throws when the source has no frame at that time.
    const cv::Mat frame = frameAt(source, spec.time);
    // Resolved once, so panel choice and composition share the same detector.
    const FaceFinder finder = faceFinderOrDefault(faces);
    return compose(frame, spec, style, panel(frame, screens, finder), finder);
}

void writePNG(const Image& image, const fs::path& file) {
    const std::string name = file.filename().string();
    std::error_code ec;
    // The error_code overload means a failing directory check counts as "not a directory" instead
    // of throwing.
    if (image.empty() || (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)))
        throw VantrelError::writerFailed("can't create " + name);
    // Thumbnails are opaque, so the premultiplied pixels are the plain ones;
    // un-premultiply anyway so a transparent pixel never turns dark.
    cv::Mat bgra(image.height, image.width, CV_8UC4);
    for (int y = 0; y < image.height; ++y) {
        auto* row = bgra.ptr<cv::Vec4b>(y);
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.at(x, y);
            const int a = alphaOf(p);
            // Rounds to the nearest value; for example, c = 100 with a = 200 gives 128. Zero alpha
            // gives black.
            auto plain = [&](int c) { return uchar(a ? std::min(255, (c * 255 + a / 2) / a) : 0); };
            row[x] = {plain(blueOf(p)), plain(greenOf(p)), plain(redOf(p)), uchar(a)};
        }
    }
    const std::string bytes = ImageFiles::encodePNG(bgra, name);
    try {
        writeFileAtomically(file, bytes);
    } catch (const VantrelError&) {
        throw;
    } catch (const std::exception&) {
        throw VantrelError::writerFailed("can't write " + name);
    }
}

} // namespace vantrel::ThumbnailMaker
