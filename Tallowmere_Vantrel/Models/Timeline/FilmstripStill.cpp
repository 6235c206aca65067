/*
 * Paints one filmstrip cell: a dark fill, then the image scaled to cover the cell, centred, with
 * any overflow cut off.
 */
#include "FilmstripStill.h"

#include <QPainter>

#include <algorithm>

namespace vantrel {

FilmstripStill::FilmstripStill(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void FilmstripStill::setImage(const QImage& image) {
    // An equal cacheKey means the same image data, so there is no signal and no repaint.
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    emit imageChanged();
    update();
}

void FilmstripStill::paint(QPainter* painter) {
    painter->fillRect(QRectF(0, 0, width(), height()), QColor(0x0E, 0x0E, 0x11));
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    // The larger ratio makes the image cover the cell. A 160×90 image in a 40×60 cell scales by
    // 0.667 to 107×60 and is drawn from x −33.
    const double scale = std::max(width() / image_.width(), height() / image_.height());
    const QSizeF size(image_.width() * scale, image_.height() * scale);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), image_);
}

} // namespace vantrel
