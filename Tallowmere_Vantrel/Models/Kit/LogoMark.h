#pragma once
// The application's mark in one colour at any size: a screen-shaped frame with
// an upright emblem standing through it, the frame cut open around the emblem.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class LogoMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit LogoMark(QQuickItem* parent = nullptr);

    qreal size() const { return size_; }
    void setSize(qreal size);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The mark drawn into a transparent image of side `pixels`.
    static QImage draw(int pixels, const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void sizeChanged();
    void colorChanged();

private:
    qreal size_ = 32;
    QColor color_ = QColor(0xFF, 0x6A, 0x3D);
};

} // namespace vantrel
