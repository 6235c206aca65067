/*
 * Paints a named symbol as a square image. Each setter stores its value, notifies and schedules a
 * repaint. paint renders the symbol at the window's device pixel ratio and centres it in the item.
 */
#include "KitIcon.h"

#include "SymbolIcons.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace vantrel {

KitIcon::KitIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setImplicitSize(size_, size_);
    setAntialiasing(true);
}

void KitIcon::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    emit symbolChanged();
    update();
}

void KitIcon::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged();
    update();
}

void KitIcon::setSize(qreal size) {
    // Exact comparison; the implicit size follows so that layouts size the item to the icon.
    if (size == size_) return;
    size_ = size;
    setImplicitSize(size_, size_);
    emit sizeChanged();
    update();
}

void KitIcon::paint(QPainter* painter) {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rendered in physical pixels and rounded up: size 13 at ratio 1.5 asks for 20 pixels.
    const int pixels = int(std::ceil(size_ * ratio));
    QImage image = SymbolIcons::render(symbol_, pixels, color_);
    // Tagging the ratio makes drawImage scale the image back to about size_ logical units.
    image.setDevicePixelRatio(ratio);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred in the item; if the item is smaller than size_, the offsets go negative and the
    // image overflows equally on both sides.
    painter->drawImage(QPointF((width() - size_) / 2, (height() - size_) / 2), image);
}

} // namespace vantrel
