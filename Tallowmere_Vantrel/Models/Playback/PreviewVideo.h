#pragma once
// Shows a live player's frames: the newest frame becomes a texture on the
// scene graph's thread, drawn fitted (or filling, cut to the item) with its
// shape kept, over the item's backdrop. Given another player, it shows the
// last picture until the new player has a frame of its own.

#include "Playback/LivePlayer.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class PreviewVideo : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantrel::LivePlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    // Where the picture lies inside the item, for handles drawn over it.
    Q_PROPERTY(QRectF videoRect READ videoRect NOTIFY videoRectChanged)

public:
    explicit PreviewVideo(QQuickItem* parent = nullptr);

    LivePlayer* player() const { return player_; }
    void setPlayer(LivePlayer* player);
    bool fill() const { return fill_; }
    void setFill(bool fill);
    QRectF videoRect() const { return videoRect_; }

    // The picture's place in an item of `bounds` for a frame of `frame` size.
    static QRectF placed(const QSizeF& frame, const QRectF& bounds, bool fill);

signals:
    void playerChanged();
    void fillChanged();
    void videoRectChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updateVideoRect();

    QPointer<LivePlayer> player_;
    QMetaObject::Connection frames_;
    bool fill_ = false;
    QRectF videoRect_;
    QSize frameSize_;
    quint64 uploaded_ = 0;
};

} // namespace vantrel
