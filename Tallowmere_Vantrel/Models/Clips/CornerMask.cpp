/*
 * Paints, antialiased, only the part of the item's bounds that lies outside a rounded rectangle of
 * the set radius, in the set colour. Each setter emits and repaints only on a real change.
 */
#include "Clips/CornerMask.h"

#include <QPainter>
#include <QPainterPath>

namespace vantrel {

CornerMask::CornerMask(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void CornerMask::setRadius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit changed();
    update();
}

void CornerMask::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit changed();
    update();
}

// Subtracting the rounded rectangle from the full rectangle leaves four corner pieces. With radius
// 16, each fits within a 16 by 16 square.
void CornerMask::paint(QPainter* painter) {
    const QRectF bounds(0, 0, width(), height());
    QPainterPath outside;
    outside.addRect(bounds);
    QPainterPath inside;
    inside.addRoundedRect(bounds, radius_, radius_);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outside.subtracted(inside), color_);
}

} // namespace vantrel
