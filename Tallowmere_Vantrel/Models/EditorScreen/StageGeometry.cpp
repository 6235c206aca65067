/*
 * Maps the preview area to the clip's video rectangle and maps share rectangles into it in points.
 * It also gives each overlay kind its name, tab label and help text. handleRect builds on
 * onScreen, and handleKey on kindName.
 */
#include "StageGeometry.h"

#include <algorithm>

namespace vantrel::Stage {

QRectF videoRect(const QSizeF& size, Aspect aspect) {
    const RenderSize out = renderSize(aspect);
    // For a render size of 1080 × 1920, r is 0.5625. In an 800 × 600 area, the full width would
    // need a height of 1422.2, which is more than 600. So the height becomes 600, the width 337.5
    // and x is 231.25.
    const double r = double(out.width) / double(out.height);
    // The floor of 10 keeps the width and height positive even for an empty or collapsed area. The
    // centring below still uses the raw size, so such an area gets a negative origin.
    const double aw = std::max(size.width(), 10.0);
    const double ah = std::max(size.height(), 10.0);
    double width = aw, height = aw / r;
    if (ah < aw / r) {
        height = ah;
        width = ah * r;
    }
    return {(size.width() - width) / 2, (size.height() - height) / 2, width, height};
}

QRectF safeZone(const QRectF& video) {
    // For a 1000 × 500 video, this gives x + 60, y + 40, 880 wide and 370 high.
    return {video.x() + video.width() * 0.06, video.y() + video.height() * 0.08, video.width() * 0.88,
            video.height() * 0.74};
}

QRectF onScreen(const NormRect& share, const QRectF& video) {
    return {video.x() + share.x * video.width(), video.y() + share.y * video.height(), share.w * video.width(),
            share.h * video.height()};
}

QRectF handleRect(const NormRect& share, const QRectF& video) {
    QRectF rect = onScreen(share, video);
    // Only width and height grow, so a tiny overlay's handle stays anchored at its own top-left
    // corner rather than centred on it.
    rect.setWidth(std::max(rect.width(), 12.0));
    rect.setHeight(std::max(rect.height(), 12.0));
    return rect;
}

QString kindName(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::captions: return QStringLiteral("captions");
    case OverlayKind::hook: return QStringLiteral("hook");
    case OverlayKind::text: return QStringLiteral("text");
    case OverlayKind::logo: return QStringLiteral("logo");
    }
    // A value outside the four kinds falls through to an empty string. The same holds for
    // kindLabel and kindHelp.
    return {};
}

QString kindLabel(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::captions: return QStringLiteral("Captions");
    case OverlayKind::hook: return QStringLiteral("Hook");
    case OverlayKind::text: return QStringLiteral("Text");
    case OverlayKind::logo: return QStringLiteral("Logo");
    }
    return {};
}

QString kindHelp(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::captions: return QStringLiteral("Drag up or down to move the captions");
    case OverlayKind::hook: return QStringLiteral("Drag up or down to move the hook");
    case OverlayKind::text: return QStringLiteral("Drag to move. Double-click to edit.");
    case OverlayKind::logo: return QStringLiteral("Drag to a corner");
    }
    return {};
}

QString handleKey(const OverlayFrame& frame) {
    // Frames without an id get the bare kind name, so two such frames of one kind share a key.
    return kindName(frame.kind) + (frame.id ? QString::fromStdString(*frame.id) : QString());
}

} // namespace vantrel::Stage
