#pragma once
// The arithmetic of dragging an overlay on the preview stage: translations in
// points become shares of the frame, each kind keeps to its band, a text
// near the middle snaps to it, and a logo lands in the quadrant where it is
// let go. Pure.

#include "Editor/EditorTypes.h"
#include "Model/Style.h"
#include "Overlay/OverlayRenderer.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace vantrel::Stage {

// A dragged text's centre and whether the centre guide shows.
struct TextPlace {
    double x = 0;
    double y = 0;
    bool centred = false;
    bool operator==(const TextPlace&) const = default;
};

// From the stored centre (x0, y0) and the drag in shares: x in 0.05…0.95,
// snapped to 0.5 within 0.015 of it; y in 0.03…0.97.
TextPlace textPlace(double x0, double y0, double dx, double dy);
// The hook's height from its style's (0.11 when it has none), in 0.02…0.85.
double hookY(std::optional<double> styleY, double dy);
// The captions' height from the centre of their drawn frame, in 0.05…0.95.
double captionY(double frameMidY, double dy);
// The corner for a release at `point` (in the video rectangle's space); the
// centre lines count as right and bottom.
LogoStyle::Position logoCorner(const QPointF& point, const QRectF& video);

// A translation in points as shares of the video rectangle.
QPointF shares(const QPointF& translation, const QRectF& video);

// What a click or drag start on a handle selects, and the tool it opens; none
// for a text frame without an id.
struct HandlePick {
    EditorSelection selection;
    EditorTool tool;
};
std::optional<HandlePick> pick(const OverlayFrame& frame);

// A frame's handle is shown while the frame is visible or its overlay selected.
bool isSelected(const OverlayFrame& frame, const EditorSelection& selection);
bool showsHandle(const OverlayFrame& frame, const EditorSelection& selection);

} // namespace vantrel::Stage
