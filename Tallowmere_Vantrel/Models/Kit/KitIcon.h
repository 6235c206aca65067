/*
 * Declares a painted QML item that holds a symbol name, a colour and a size. Each setter schedules
 * a repaint, and setting the size also sets the implicit size. Drawing goes through SymbolIcons.
 */
#pragma once
// A symbol drawn at a point size in one colour (see SymbolIcons).

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class KitIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit KitIcon(QQuickItem* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal size() const { return size_; }
    void setSize(qreal size);

    void paint(QPainter* painter) override;

signals:
    void symbolChanged();
    void colorChanged();
    void sizeChanged();

private:
    QString symbol_;
    // Icons start white until a colour is bound.
    QColor color_ = Qt::white;
    // Logical pixels; this is also the starting implicit width and height.
    qreal size_ = 13;
};

} // namespace vantrel
