#pragma once
// Where the clip's picture sits on the preview stage and where its overlays'
// handles go: the largest rectangle of the clip's shape that fits, the
// safe-zone outline inside it, and a frame's share rectangle in points. Pure.

#include "Model/Aspect.h"
#include "Model/NormRect.h"
#include "Overlay/OverlayRenderer.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vantrel::Stage {

// The video rectangle in an area of `size`: sizes under 10 count as 10, the
// origin centres the picture in the unclamped size.
QRectF videoRect(const QSizeF& size, Aspect aspect);

// The dashed outline: 6 % to 94 % of the width, 8 % to 82 % of the height.
QRectF safeZone(const QRectF& video);

// A share rectangle in the video rectangle's space.
QRectF onScreen(const NormRect& share, const QRectF& video);
// The handle's box: the mapped rectangle grown to at least 12 × 12 from its top-left corner.
QRectF handleRect(const NormRect& share, const QRectF& video);

// "captions", "hook", "text" or "logo", followed by the frame's id when it has one.
QString handleKey(const OverlayFrame& frame);
QString kindName(OverlayKind kind);
// "Captions", "Hook", "Text", "Logo": the selected handle's tab.
QString kindLabel(OverlayKind kind);
// The handle's help text.
QString kindHelp(OverlayKind kind);

} // namespace vantrel::Stage
