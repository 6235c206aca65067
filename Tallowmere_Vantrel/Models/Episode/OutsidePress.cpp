/*
 * Follows the given item's window and moves its event filter whenever the item or its window
 * changes. While active, it emits pressed for each mouse press in that window whose scene position
 * falls outside the item.
 */
#include "Episode/OutsidePress.h"

#include <QMouseEvent>

namespace vantrel {

OutsidePress::OutsidePress(QObject* parent) : QObject(parent) {}

void OutsidePress::setItem(QQuickItem* item) {
    if (item == item_) return;
    if (item_) disconnect(item_, &QQuickItem::windowChanged, this, nullptr);
    item_ = item;
    if (item_) connect(item_, &QQuickItem::windowChanged, this, &OutsidePress::watchWindow);
    // Called directly as well, because an item that already has a window gives no windowChanged
    // when it is set.
    watchWindow(item_ ? item_->window() : nullptr);
    emit itemChanged();
}

void OutsidePress::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit activeChanged();
}

void OutsidePress::watchWindow(QQuickWindow* window) {
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window_) window_->installEventFilter(this);
}

bool OutsidePress::eventFilter(QObject* watched, QEvent* event) {
    if (active_ && item_ && watched == window_ && event->type() == QEvent::MouseButtonPress) {
        // The press is mapped from scene coordinates into the item's own coordinates, so contains
        // tests against the item's shape wherever it sits.
        const QPointF inItem = item_->mapFromScene(static_cast<QMouseEvent*>(event)->scenePosition());
        if (!item_->contains(inItem)) emit pressed();
    }
    return false;
}

} // namespace vantrel
