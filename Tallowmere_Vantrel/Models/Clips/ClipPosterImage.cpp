/*
 * Paints the tab's held poster for clipId, centred and scaled to cover the item. Each setter emits
 * sourceChanged and schedules a repaint. paint never reads posterKey, so changing it serves only
 * to trigger that repaint.
 */
#include "Clips/ClipPosterImage.h"

#include "Clips/ClipsTabModel.h"

#include <QPainter>

namespace vantrel {

// Cuts the covering picture's overflow to the item's bounds.
ClipPosterImage::ClipPosterImage(QQuickItem* parent) : QQuickPaintedItem(parent) { setClip(true); }

void ClipPosterImage::setTab(ClipsTabModel* tab) {
    if (tab == tab_) return;
    tab_ = tab;
    emit sourceChanged();
    update();
}

void ClipPosterImage::setClipId(const QString& id) {
    if (id == clipId_) return;
    clipId_ = id;
    emit sourceChanged();
    update();
}

void ClipPosterImage::setPosterKey(const QString& key) {
    if (key == posterKey_) return;
    posterKey_ = key;
    emit sourceChanged();
    update();
}

void ClipPosterImage::paint(QPainter* painter) {
    if (!tab_) return;
    const QImage image = tab_->posterImage(clipId_);
    if (image.isNull() || width() <= 0 || height() <= 0) return;
    // Scaled to fill: the picture's middle, cut to the item's shape.
    const QSizeF target = QSizeF(image.size()).scaled(QSizeF(width(), height()), Qt::KeepAspectRatioByExpanding);
    const QRectF placed((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(), target.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(placed, image);
}

} // namespace vantrel
