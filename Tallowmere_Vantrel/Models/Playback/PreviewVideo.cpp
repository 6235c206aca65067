#include "Playback/PreviewVideo.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <memory>

namespace vantrel {

PreviewVideo::PreviewVideo(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void PreviewVideo::setPlayer(LivePlayer* player) {
    if (player == player_) return;
    disconnect(frames_);
    player_ = player;
    uploaded_ = 0;
    if (player_) frames_ = connect(player_, &LivePlayer::frameChanged, this, [this] {
        const QSize size = player_->frame().size();
        if (size != frameSize_) {
            frameSize_ = size;
            updateVideoRect();
        }
        update();
    });
    emit playerChanged();
    update();
}

void PreviewVideo::setFill(bool fill) {
    if (fill == fill_) return;
    fill_ = fill;
    updateVideoRect();
    emit fillChanged();
    update();
}

QRectF PreviewVideo::placed(const QSizeF& frame, const QRectF& bounds, bool fill) {
    if (frame.isEmpty() || bounds.isEmpty()) return {};
    const QSizeF size = frame.scaled(bounds.size(), fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return {bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2, size.width(),
            size.height()};
}

void PreviewVideo::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    updateVideoRect();
}

void PreviewVideo::updateVideoRect() {
    const QRectF rect = placed(QSizeF(frameSize_), boundingRect(), fill_);
    if (rect == videoRect_) return;
    videoRect_ = rect;
    emit videoRectChanged();
}

// Runs on the scene graph's thread while the interface thread waits: the
// frame is uploaded here.
QSGNode* PreviewVideo::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    quint64 serial = 0;
    const QImage image = player_ ? player_->frame(&serial) : QImage();
    if (image.isNull()) {
        // A new player that has not drawn yet: the picture before it stays
        // until it has, so a rebuilt preview never flashes the backdrop.
        if (player_ && node) return node;
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        uploaded_ = 0;
    }
    if (serial != uploaded_ || !node->texture()) {
        node->setTexture(window()->createTextureFromImage(image));
        uploaded_ = serial;
    }
    const QRectF target = placed(QSizeF(image.size()), boundingRect(), fill_);
    // Filling: the part of the picture that lies outside the item is cut off.
    const QRectF visible = target.intersected(boundingRect());
    const double sx = image.width() / target.width();
    const double sy = image.height() / target.height();
    node->setRect(visible);
    node->setSourceRect(QRectF((visible.x() - target.x()) * sx, (visible.y() - target.y()) * sy, visible.width() * sx,
                               visible.height() * sy));
    return node;
}

} // namespace vantrel
