/*
 * Geometry and words for the reframe stage: the source still is fitted into the stage with a
 * margin, the crop box in shares of the still is mapped to screen points, and drags become new
 * crop boxes by moving, zooming or pulling an edge or corner. Drag offsets in points are divided
 * by the still's size, and each drag function works from the box at the drag's start. Everything
 * here is pure.
 */
#include "ReframeBox.h"

#include "Editor/Reframing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel::Reframe {

namespace {

// Raised to `low`, then lowered to `high` (the upper limit wins when they cross).
double raiseThenLower(double v, double low, double high) { return std::min(std::max(v, low), high); }

} // namespace

QRectF stillRect(const QSizeF& stage, double sourceAspect) {
    const double a = sourceAspect > 0 ? sourceAspect : 16.0 / 9.0;
    // 48 points are kept free on each axis, 24 on each side. For example, a 1000 by 600 stage at
    // 16:9 gives room of 952 by 552; 952 / (16/9) = 535.5 fits in 552, so the still is 952 by
    // 535.5 at (24, 32.25).
    const double roomW = stage.width() - 48, roomH = stage.height() - 48;
    double w = roomW, h = roomW / a;
    if (roomH < roomW / a) {
        h = roomH;
        w = roomH * a;
    }
    // The size is held at 1 or more even when the stage is smaller than the margin.
    return {(stage.width() - w) / 2, (stage.height() - h) / 2, std::max(w, 1.0), std::max(h, 1.0)};
}

QRectF boxOnScreen(const NormRect& box, const QRectF& still) {
    return {still.x() + box.x * still.width(), still.y() + box.y * still.height(), box.w * still.width(),
            box.h * still.height()};
}

NormRect moveBox(const NormRect& start, double dx, double dy, const QRectF& still) {
    // The box keeps its size and is held inside the still: x stays in 0 to 1 − w.
    const double x = raiseThenLower(start.x + dx / still.width(), 0, 1 - start.w);
    const double y = raiseThenLower(start.y + dy / still.height(), 0, 1 - start.h);
    return {x, y, start.w, start.h};
}

NormRect zoomBox(const NormRect& start, double dy, const QRectF& still, Aspect aspect, double sourceAspect) {
    // The height is held to 0.15 through 1, the width and height then come from Reframing::fitCrop
    // for the output shape and source aspect, and the start corner is pulled in so the resized box
    // still fits.
    const double h = raiseThenLower(start.h + dy / still.height(), 0.15, 1);
    const NormRect sized = Reframing::fitCrop({start.x, start.y, start.w, h}, h, aspect, sourceAspect);
    const double x = raiseThenLower(start.x, 0, 1 - sized.w);
    const double y = raiseThenLower(start.y, 0, 1 - sized.h);
    return {x, y, sized.w, sized.h};
}

const std::array<Grip, 8>& grips() {
    // Eight grips, each setting at most two of the four side flags; a grip's index in this table
    // is the number the editor screen model's grip calls take.
    static const std::array<Grip, 8> all{Grip{true, true, false, false}, Grip{false, true, false, false},
                                         Grip{false, true, true, false}, Grip{false, false, true, false},
                                         Grip{false, false, true, true}, Grip{false, false, false, true},
                                         Grip{true, false, false, true}, Grip{true, false, false, false}};
    return all;
}

QPointF gripPoint(const Grip& grip, const QRectF& box) {
    // A grip with no flag on an axis sits at the box's centre on that axis, so an edge grip is
    // drawn mid-side.
    const double x = grip.left ? box.left() : grip.right ? box.right() : box.center().x();
    const double y = grip.top ? box.top() : grip.bottom ? box.bottom() : box.center().y();
    return {x, y};
}

NormRect resizeBox(const NormRect& start, const Grip& grip, double dx, double dy, const QRectF& still) {
    const double l = start.x, t = start.y, r = start.x + start.w, b = start.y + start.h;
    const double ddx = dx / still.width(), ddy = dy / still.height();
    // Only the flagged edges move; each stays within 0 to 1 and at least minimumSide from the
    // opposite edge, with right and bottom measured from the already moved left and top. Unlike
    // zoomBox, nothing keeps the box's shape.
    const double l2 = grip.left ? std::min(std::max(l + ddx, 0.0), r - minimumSide) : l;
    const double r2 = grip.right ? std::max(std::min(r + ddx, 1.0), l2 + minimumSide) : r;
    const double t2 = grip.top ? std::min(std::max(t + ddy, 0.0), b - minimumSide) : t;
    const double b2 = grip.bottom ? std::max(std::min(b + ddy, 1.0), t2 + minimumSide) : b;
    return {l2, t2, r2 - l2, b2 - t2};
}

std::string timeLabel(double seconds) {
    const double x = std::max(seconds, 0.0);
    char text[32];
    // For example, 3.5 gives "3.5 s", 4.0 gives "0:04" and 75.4 gives "1:15", the seconds cut to
    // whole.
    if (x < 10 && x != std::floor(x)) {
        std::snprintf(text, sizeof text, "%.1f s", x);
    } else {
        const long n = long(x);
        std::snprintf(text, sizeof text, "%ld:%02ld", n / 60, n % 60);
    }
    return text;
}

std::optional<std::string> subtitle(const std::optional<TimeSpan>& outputSpan, bool screen, bool singlePart) {
    // Without an output span there is no subtitle; the hint differs for the screen box and for a
    // part, which can only be moved and zoomed.
    if (!outputSpan) return std::nullopt;
    std::string text = timeLabel(outputSpan->start) + " to " + timeLabel(outputSpan->end) + " of the clip. ";
    text += screen ? "Drag the box, or any edge or corner. Everything inside it shows in the clip."
                   : "Drag the box, or its corner to zoom.";
    if (singlePart) text += " Split the clip first to frame only part of it.";
    return text;
}

} // namespace vantrel::Reframe
