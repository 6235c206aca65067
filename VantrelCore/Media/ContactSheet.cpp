/*
 * Builds a contact sheet. geometry sizes a grid of thumbnails at the output aspect, and frameTime
 * spreads count sample times over the span. make decodes the picture at each time through
 * ExactFrames, has the caller's compose function frame it, shrinks it into its cell and draws the
 * label from label() beneath it with cairo. OpenCV and a cairo surface share the sheet's pixel
 * buffer, so each OpenCV write is bracketed by a flush and mark_dirty.
 */
#include "Media/ContactSheet.h"

#include "Media/VantrelError.h"
#include "Media/VideoDecoder.h"
#include "Model/Aspect.h"
#include "Overlay/Fonts.h"
#include "Overlay/TextLine.h"
#include "Support/NumberText.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <optional>

namespace vantrel::ContactSheet {

// Cells have an 8 px margin and 8 px gaps, and each row takes thumbHeight plus 36 px (a 28 px
// label strip and an 8 px gap). For example, with 4 columns and thumbWidth 180, cell 5 sits in
// column 1, row 1: x = 8 + 188 = 196, y = 8 + thumbHeight + 36.
int Geometry::cellX(int i) const { return 8 + (i % columns) * (thumbWidth + 8); }
int Geometry::cellY(int i) const { return 8 + (i / columns) * (thumbHeight + 36); }

Geometry geometry(int outputWidth, int outputHeight, int count, int columns, int thumbWidth) {
    Geometry g;
    g.columns = std::max(columns, 1);
    g.thumbWidth = std::max(thumbWidth, 0);
    // Keeps the output aspect: 180 wide for a 1080 x 1920 output gives 180 x 1920 / 1080 = 320.
    g.thumbHeight = outputWidth > 0 ? g.thumbWidth * outputHeight / outputWidth : 0;
    // Rows round up: 10 frames in 4 columns need 3 rows.
    g.rows = (std::max(count, 0) + g.columns - 1) / g.columns;
    g.width = g.columns * g.thumbWidth + 8 * (g.columns + 1);
    g.height = g.rows * (g.thumbHeight + 28) + 8 * (g.rows + 1);
    return g;
}

double frameTime(const TimeSpan& span, int i, int count) {
    // The middle of each equal share: a 0–10 s span with 4 frames samples 1.25, 3.75, 6.25 and
    // 8.75 s. A reversed span collapses every time onto start.
    return span.start + (i + 0.5) * std::max(span.end - span.start, 0.0) / count;
}

std::string label(double t, const LayoutSegment* segment) {
    std::string name = "none";
    if (segment) {
        name = std::string(enumText(segment->layout));
        if (segment->speaker) name += " \u00b7 " + *segment->speaker;
    }
    // Time to one decimal, two spaces, then the layout name and any speaker.
    return formatFixed(t, 1) + " s  " + name;
}

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
// The picture showing at each asked time, walking forwards.
class ExactFrames {
public:
    explicit ExactFrames(const std::filesystem::path& source) : decoder_(source) {}

    // Seeks only on the first call, or when t falls before the current frame; later times decode
    // forwards. current_ is the last frame at or before t, and ahead_ is the next one.
    std::optional<DecodedFrame> at(double t) {
        if (!started_ || (current_ && t < current_->time() - 1e-6)) {
            // Seeks half a second before t so decoding begins ahead of the wanted frame.
            decoder_.seek(t - 0.5);
            current_.reset();
            ahead_ = decoder_.next();
            started_ = true;
        }
        while (ahead_ && ahead_->time() <= t + 1e-6) {
            current_ = std::move(ahead_);
            ahead_ = decoder_.next();
        }
        // When t is earlier than every decoded frame, the first frame stands in; the result is
        // empty only when nothing decodes.
        return current_ ? current_ : ahead_;
    }

private:
    VideoDecoder decoder_;
    std::optional<DecodedFrame> current_, ahead_;
    bool started_ = false;
};

} // namespace

cv::Mat make(const std::filesystem::path& source, const LayoutPlan& plan, const TimeSpan& span, int count, int columns,
             int thumbWidth, const Compose& compose) {
    const RenderSize output = renderSize(plan.aspect);
    const Geometry g = geometry(output.width, output.height, count, columns, thumbWidth);
    if (g.width <= 0 || g.height <= 0) throw VantrelError::writerFailed("contact sheet");
    // Fully opaque, so cairo's premultiplied ARGB32 reads the same colours.
    cv::Mat sheet(g.height, g.width, CV_8UC4, cv::Scalar(31, 31, 31, 255)); // grey 0.12

    // cairo draws straight into the sheet's memory; on little-endian machines ARGB32 has the same
    // byte order as BGRA.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create_for_data(
        sheet.data, CAIRO_FORMAT_ARGB32, sheet.cols, sheet.rows, static_cast<int>(sheet.step[0])));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw VantrelError::writerFailed("contact sheet");
    std::unique_ptr<cairo_t, CairoDeleter> cairo(cairo_create(surface.get()));
    // A monospaced face of the core's own font set, 15 px.
    const Font font = resolveFont("DejaVu Sans Mono", 15);

    // Checked after the surface exists, so a count of 0 still returns the background, 8 px tall
    // (one margin).
    if (count <= 0) return sheet;
    ExactFrames frames(source);
    for (int i = 0; i < count; ++i) {
        const double t = frameTime(span, i, count);
        const std::optional<DecodedFrame> frame = frames.at(t);
        // A cell with no decoded frame, or no usable composed image, stays grey and gets no label.
        if (!frame) continue;
        const LayoutSegment* segment = plan.segment(t);
        const cv::Mat composed = compose(*frame, segment, t);
        if (composed.empty() || composed.type() != CV_8UC4) continue;

        // Flushing before OpenCV writes and marking the surface dirty afterwards keep cairo's view
        // and the Mat in step.
        cairo_surface_flush(surface.get());
        cv::Mat cell = sheet(cv::Rect(g.cellX(i), g.cellY(i), g.thumbWidth, g.thumbHeight));
        // INTER_AREA suits shrinking; the cell view already has the destination size and type, so
        // resize writes into the sheet in place.
        cv::resize(composed, cell, cell.size(), 0, 0, cv::INTER_AREA);
        cairo_surface_mark_dirty(surface.get());

        cairo_set_source_rgb(cairo.get(), 0.9, 0.9, 0.9);
        // The label sits 4 px in and 20 px below the thumbnail's lower edge, inside the 28 px
        // strip.
        TextLine(label(t, segment), font).fill(cairo.get(), g.cellX(i) + 4, g.cellY(i) + g.thumbHeight + 20);
    }
    // Final flush, so all cairo drawing is in the sheet before it is returned.
    cairo_surface_flush(surface.get());
    return sheet;
}

} // namespace vantrel::ContactSheet
