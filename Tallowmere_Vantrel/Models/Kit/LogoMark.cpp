/*
 * Draws the application mark from vector paths into an image. An emblem outline and a highlight
 * are built once in design coordinates and placed onto a 32-unit grid scaled to the requested
 * pixel size. A stroked rounded frame is drawn, and the frame pixels under and around the emblem
 * are erased. The emblem and highlight are then filled on top. The QML item only keeps size and
 * colour and calls draw at the window's pixel ratio when it paints.
 */
#include "LogoMark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QQuickWindow>
#include <cmath>

namespace vantrel {
namespace {

// The two outlines in their design coordinates (x right, y down), built once.
struct Artwork {
    QPainterPath emblem;
    QPainterPath highlight;
};

const Artwork& artwork() {
    // A function-local static set up by a lambda builds the paths once, on first use; C++ makes
    // that initialisation thread-safe.
    static const Artwork art = [] {
        Artwork a;
        QPainterPath& e = a.emblem;
        e.moveTo(0, -15);
        e.cubicTo(6, -15, 10, -11, 10, -5);
        e.cubicTo(10, 1, 5, 4, 2.5, 8);
        e.lineTo(2.5, 35.9);
        e.cubicTo(2.5, 37.3, 1.4, 38.4, 0, 38.4);
        e.cubicTo(-1.4, 38.4, -2.5, 37.3, -2.5, 35.9);
        e.lineTo(-2.5, 8);
        e.cubicTo(-5, 4, -10, 1, -10, -5);
        e.cubicTo(-10, -11, -6, -15, 0, -15);
        e.closeSubpath();

        QPainterPath& h = a.highlight;
        h.moveTo(-6.6, -5.6);
        h.cubicTo(-6.6, -9.6, -4.0, -12.2, -0.6, -12.4);
        h.cubicTo(-3.2, -10.9, -4.8, -8.7, -5.0, -5.4);
        h.cubicTo(-5.5, -4.9, -6.6, -5.0, -6.6, -5.6);
        h.closeSubpath();
        return a;
    }();
    return art;
}

} // namespace

LogoMark::LogoMark(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setImplicitSize(size_, size_);
    setAntialiasing(true);
}

void LogoMark::setSize(qreal size) {
    if (size == size_) return;
    size_ = size;
    setImplicitSize(size_, size_);
    emit sizeChanged();
    update();
}

void LogoMark::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged();
    update();
}

QImage LogoMark::draw(int pixels, const QColor& color) {
    // At least one pixel per side, so a zero or negative request still gives a usable image.
    QImage canvas(qMax(1, pixels), qMax(1, pixels), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // One unit of the 32-unit grid in pixels: 64 pixels give s = 2.
    const double s = canvas.width() / 32.0;

    // The calls compose so that points take the last step first: each design point is scaled by
    // the inner factor, then shifted, then scaled by s into pixels.
    QTransform place;
    place.scale(s, s);
    place.translate(19.5, 10.0843);
    place.scale(0.50562, 0.50562);
    const QPainterPath emblem = place.map(artwork().emblem);
    const QPainterPath highlight = place.map(artwork().highlight);

    QPainterPath outline;
    outline.addRoundedRect(QRectF(2.25 * s, 8.25 * s, 27.5 * s, 15.5 * s), 4 * s, 4 * s);
    QPainterPathStroker frameStroke;
    frameStroke.setWidth(2.5 * s);
    frameStroke.setCapStyle(Qt::FlatCap);
    frameStroke.setJoinStyle(Qt::MiterJoin);
    frameStroke.setMiterLimit(10);
    // createStroke turns the outline into a filled band 2.5 units wide, so the frame can be filled
    // and then cut as an area.
    const QPainterPath frame = frameStroke.createStroke(outline);

    QPainterPathStroker marginStroke;
    marginStroke.setWidth(4.045 * s);
    marginStroke.setCapStyle(Qt::FlatCap);
    marginStroke.setJoinStyle(Qt::RoundJoin);
    // A band around the emblem's edge, reaching about 2 units beyond it; erasing it leaves that
    // gap between frame and emblem.
    const QPainterPath margin = marginStroke.createStroke(emblem);

    // The frame in its own layer so the knock-out erases only the frame.
    QImage layer(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(frame, color);
        // DestinationOut clears layer alpha wherever the source is painted; the source colour does
        // not matter, only its coverage.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.fillPath(emblem, Qt::black);
        p.fillPath(margin, Qt::black);
    }
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // The cut frame goes down first, then the emblem in the mark colour, then the highlight on
    // top.
    p.drawImage(0, 0, layer);
    p.fillPath(emblem, color);
    QColor white(Qt::white);
    // The highlight is white at 0.75 alpha whatever the mark's colour.
    white.setAlphaF(0.75f);
    p.fillPath(highlight, white);
    return canvas;
}

void LogoMark::paint(QPainter* painter) {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The mark stays square: the shorter side sets its size, and it is centred along the longer
    // side.
    const qreal side = qMin(width(), height());
    // Redrawn from paths on every paint, in physical pixels, so it stays sharp at any ratio.
    QImage image = draw(int(std::ceil(side * ratio)), color_);
    image.setDevicePixelRatio(ratio);
    painter->drawImage(QPointF((width() - side) / 2, (height() - side) / 2), image);
}

} // namespace vantrel
