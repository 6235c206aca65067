#pragma once
// The reframe stage's picture: the source still stretched into its
// rectangle, darkened outside the box and clear inside it.

#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class ReframeCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage still READ still WRITE setStill NOTIFY changed)
    Q_PROPERTY(QRectF stillRect READ stillRect WRITE setStillRect NOTIFY changed)
    Q_PROPERTY(QRectF box READ box WRITE setBox NOTIFY changed)
    Q_PROPERTY(bool hasStill READ hasStill NOTIFY changed)

public:
    explicit ReframeCanvas(QQuickItem* parent = nullptr);

    QImage still() const { return still_; }
    void setStill(const QImage& still);
    QRectF stillRect() const { return stillRect_; }
    void setStillRect(const QRectF& rect);
    bool hasStill() const { return !still_.isNull(); }
    QRectF box() const { return box_; }
    void setBox(const QRectF& box);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QImage still_;
    QRectF stillRect_;
    QRectF box_;
};

} // namespace vantrel
