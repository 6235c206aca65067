#pragma once
// The reframe stage's arithmetic: where the source still lies in the stage,
// and the box moved, zoomed at its output shape, or resized by one of its
// eight grips. Boxes are shares of the source frame; drags are points since
// the drag began, measured against the still's rectangle. Pure.

#include "Model/Aspect.h"
#include "Model/NormRect.h"
#include "Model/TimeSpan.h"

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <string>

namespace vantrel::Reframe {

// The still's rectangle in a stage of `stage` size: the largest of the
// source's shape inside the stage less 24 points on each side, centred.
QRectF stillRect(const QSizeF& stage, double sourceAspect);
// The box in the stage's points.
QRectF boxOnScreen(const NormRect& box, const QRectF& still);

// The box moved by the drag, its size kept and its whole inside the frame.
NormRect moveBox(const NormRect& start, double dx, double dy, const QRectF& still);
// The box zoomed by a vertical drag of its bottom-right grip: height in
// 0.15…1, the output shape kept on the source's pixels, its top-left corner
// pushed back in when the box would leave the frame.
NormRect zoomBox(const NormRect& start, double dy, const QRectF& still, Aspect aspect, double sourceAspect);

// Which edges a screen box's grip moves.
struct Grip {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool operator==(const Grip&) const = default;
    bool corner() const { return (left || right) && (top || bottom); }
};
// Top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
const std::array<Grip, 8>& grips();
// Where a grip sits on the box on screen.
QPointF gripPoint(const Grip& grip, const QRectF& box);

inline constexpr double minimumSide = 0.08;
// The box with the grip's edges moved, each kept in the frame and 0.08 from the opposite edge.
NormRect resizeBox(const NormRect& start, const Grip& grip, double dx, double dy, const QRectF& still);

// The line under the stage's title; none without a part that maps into the clip.
std::optional<std::string> subtitle(const std::optional<TimeSpan>& outputSpan, bool screen, bool singlePart);

// The editor's short time text: "2.5 s" under ten seconds, else "m:ss".
std::string timeLabel(double seconds);

} // namespace vantrel::Reframe
