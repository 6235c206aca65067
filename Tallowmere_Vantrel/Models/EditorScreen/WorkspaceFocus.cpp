/*
 * Watches every press that reaches its descendants. If the window's active focus item is a text
 * input or text edit inside this item, and the press lands outside that field, the field's focus
 * is cleared and the home item takes active focus. The filter always lets the press go on to its
 * target.
 */
#include "WorkspaceFocus.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

namespace vantrel {

// Without this flag, childMouseEventFilter is never called for the descendants' events.
WorkspaceFocus::WorkspaceFocus(QQuickItem* parent) : QQuickItem(parent) { setFiltersChildMouseEvents(true); }

void WorkspaceFocus::setHome(QQuickItem* home) {
    if (home == home_) return;
    home_ = home;
    emit homeChanged();
}

bool WorkspaceFocus::takesText(const QQuickItem* item) {
    // inherits also matches subclasses, so controls derived from Qt Quick's text input and text
    // edit classes count as well.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool WorkspaceFocus::childMouseEventFilter(QQuickItem*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin: {
        auto* pointer = static_cast<QPointerEvent*>(event);
        // Only the first point of a touch is used to decide.
        if (pointer->pointCount() > 0) pressedAt(pointer->point(0).scenePosition());
        break;
    }
    default: break;
    }
    // Returning false leaves the event for its target: the item only observes.
    return false;
}

void WorkspaceFocus::pressedAt(QPointF scenePoint) {
    if (!home_ || !window()) return;
    QQuickItem* typing = window()->activeFocusItem();
    // Focus on a non-text item, or on a field outside this item, is left alone.
    if (!takesText(typing) || !isAncestorOf(typing)) return;
    // A press inside the field keeps its focus, so clicking to place the caret still works.
    if (typing->contains(typing->mapFromScene(scenePoint))) return;
    // The field loses focus (and commits what was typed); the keys go home.
    typing->setFocus(false);
    home_->forceActiveFocus(Qt::MouseFocusReason);
}

} // namespace vantrel
