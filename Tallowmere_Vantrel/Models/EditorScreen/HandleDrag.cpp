/*
 * Pure helpers behind the stage's overlay handles: a drag translation in points becomes shares of
 * the video rectangle, each overlay kind is clamped into its own band, a text snaps to the
 * horizontal centre, and a release point picks the logo's corner. pick decides what a handle
 * selects and which tool it opens, and isSelected and showsHandle decide how it is drawn. The
 * editor screen model calls the same helpers while previewing a drag and again on the drop, so the
 * committed place matches the last preview.
 */
#include "HandleDrag.h"

#include <algorithm>
#include <cmath>

namespace vantrel::Stage {

TextPlace textPlace(double x0, double y0, double dx, double dy) {
    TextPlace place;
    place.x = std::min(std::max(x0 + dx, 0.05), 0.95);
    // For example, x0 0.5 and dx 0.01 give 0.51, within 0.015 of the middle, so x becomes 0.5 and
    // centred is true; dx 0.02 gives 0.52, which stays.
    if (std::abs(place.x - 0.5) < 0.015) place.x = 0.5;
    place.centred = place.x == 0.5;
    place.y = std::min(std::max(y0 + dy, 0.03), 0.97);
    return place;
}

// For example, a style with no height and a drag of 0.9 gives 0.11 + 0.9 = 1.01, lowered to 0.85.
double hookY(std::optional<double> styleY, double dy) { return std::min(std::max(styleY.value_or(0.11) + dy, 0.02), 0.85); }

double captionY(double frameMidY, double dy) { return std::min(std::max(frameMidY + dy, 0.05), 0.95); }

LogoStyle::Position logoCorner(const QPointF& point, const QRectF& video) {
    const double u = (point.x() - video.x()) / video.width();
    const double v = (point.y() - video.y()) / video.height();
    // A release exactly on the middle lines (u or v of 0.5) fails the < 0.5 tests, so it counts as
    // right or bottom.
    if (v < 0.5) return u < 0.5 ? LogoStyle::Position::topLeft : LogoStyle::Position::topRight;
    return u < 0.5 ? LogoStyle::Position::bottomLeft : LogoStyle::Position::bottomRight;
}

QPointF shares(const QPointF& translation, const QRectF& video) {
    // There is no guard against a zero-sized rectangle here; the callers return early unless the
    // width and height are above 0.
    return {translation.x() / video.width(), translation.y() / video.height()};
}

std::optional<HandlePick> pick(const OverlayFrame& frame) {
    switch (frame.kind) {
    case OverlayKind::captions: return HandlePick{{EditorSelection::Kind::captions}, EditorTool::captions};
    case OverlayKind::hook: return HandlePick{{EditorSelection::Kind::hook}, EditorTool::hook};
    case OverlayKind::logo: return HandlePick{{EditorSelection::Kind::logo}, EditorTool::brand};
    case OverlayKind::text:
        if (!frame.id) return std::nullopt;
        return HandlePick{EditorSelection::text(*frame.id), EditorTool::text};
    }
    return std::nullopt;
}

bool isSelected(const OverlayFrame& frame, const EditorSelection& selection) {
    using Kind = EditorSelection::Kind;
    switch (frame.kind) {
    case OverlayKind::captions: return selection.kind == Kind::captions;
    case OverlayKind::hook: return selection.kind == Kind::hook;
    case OverlayKind::logo: return selection.kind == Kind::logo;
    // A text handle is selected only when the frame has an id and the selection is that same text.
    case OverlayKind::text: return frame.id && selection.kind == Kind::text && selection.id == *frame.id;
    }
    return false;
}

bool showsHandle(const OverlayFrame& frame, const EditorSelection& selection) {
    return frame.visible || isSelected(frame, selection);
}

} // namespace vantrel::Stage
