/*
 * Paints the reframe stage in three layers: a near-black fill over the whole item, then the still
 * stretched into stillRect, then a translucent black veil over the still that leaves the box
 * clear. Each setter does nothing when the value is unchanged. Otherwise it stores the value,
 * emits the shared changed signal and schedules a repaint, so the three properties can be set from
 * QML in any order.
 */
#include "ReframeCanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace vantrel {

ReframeCanvas::ReframeCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ReframeCanvas::setStill(const QImage& still) {
    // Two QImage handles that share the same data report the same cacheKey, so reassigning the
    // same picture causes no signal and no repaint.
    if (still.cacheKey() == still_.cacheKey()) return;
    still_ = still;
    emit changed();
    update();
}

void ReframeCanvas::setStillRect(const QRectF& rect) {
    if (rect == stillRect_) return;
    stillRect_ = rect;
    emit changed();
    update();
}

void ReframeCanvas::setBox(const QRectF& box) {
    if (box == box_) return;
    box_ = box;
    emit changed();
    update();
}

void ReframeCanvas::paint(QPainter* painter) {
    painter->fillRect(QRectF(0, 0, width(), height()), QColor(0x09, 0x09, 0x0B));
    if (still_.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(stillRect_, still_);
    // Darkened outside the box, clear inside: one path, filled even-odd.
    QPainterPath path;
    // With even-odd filling, the area inside both rectangles is crossed twice and stays unpainted,
    // so only the part of the still outside the box is darkened.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(stillRect_);
    path.addRect(box_);
    // An alpha of 153 out of 255 is a 60 % black veil.
    painter->fillPath(path, QColor(0, 0, 0, 153));
}

} // namespace vantrel
