/*
 * A painted Quick item that repaints whenever its editor emits imageChanged, drawing the editor's
 * current picture scaled to fit and centred.
 */
#include "Writing/ThumbnailPreview.h"

#include "Writing/ThumbnailEditorModel.h"

#include <QPainter>

namespace vantrel {

ThumbnailPreview::ThumbnailPreview(QQuickItem* parent) : QQuickPaintedItem(parent) {}

QObject* ThumbnailPreview::editorObject() const { return editor_; }

void ThumbnailPreview::setEditor(QObject* object) {
    auto* editor = qobject_cast<ThumbnailEditorModel*>(object);
    if (editor == editor_) return;
    // Drops the old editor's connection, so it no longer triggers repaints.
    disconnect(imageConnection_);
    editor_ = editor;
    if (editor) imageConnection_ = connect(editor, &ThumbnailEditorModel::imageChanged, this, [this] { update(); });
    emit editorChanged();
    update();
}

void ThumbnailPreview::paint(QPainter* painter) {
    if (!editor_ || editor_->image().isNull()) return;
    const QImage& image = editor_->image();
    QSizeF size = image.size();
    // For example, a 1280×720 picture in a 400×400 item scales to 400×225 and is drawn from y =
    // 87.5.
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

} // namespace vantrel
