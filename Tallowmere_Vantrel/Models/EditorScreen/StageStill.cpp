/*
 * Paints the stage picture: the image stretched over the whole item without keeping its
 * proportions, or a flat dark grey while there is no image. setImage ignores an image with the
 * same cacheKey.
 */
#include "StageStill.h"

#include <QPainter>

namespace vantrel {

// Opaque painting holds because both branches of paint cover every pixel of the item.
StageStill::StageStill(QQuickItem* parent) : QQuickPaintedItem(parent) { setOpaquePainting(true); }

void StageStill::setImage(const QImage& image) {
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    emit imageChanged();
    update();
}

void StageStill::paint(QPainter* painter) {
    const QRectF area(0, 0, width(), height());
    if (image_.isNull()) {
        painter->fillRect(area, QColor(0x24, 0x24, 0x2B));
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(area, image_);
}

} // namespace vantrel
