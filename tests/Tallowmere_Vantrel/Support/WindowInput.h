#pragma once
// What a user's hands do to a window: clicks, double clicks, drags, typing and
// keys, sent as real input events to the window at an item's scene position.
// Screen tests use these instead of calling the model method a handler would
// call, so faults in event handling, focus and key routing show.

#include <QCoreApplication>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QtTest/QTest>

namespace vantrel::test::hands {

// Lets queued work and bindings run after an event.
inline void settle(int ms = 30) {
    QCoreApplication::processEvents();
    QTest::qWait(ms);
}

// A point of `item` (in its own coordinates) in the window's coordinates.
inline QPoint windowPoint(const QQuickItem* item, QPointF local) { return item->mapToScene(local).toPoint(); }
inline QPoint centreOf(const QQuickItem* item) { return windowPoint(item, {item->width() / 2, item->height() / 2}); }

inline void clickAt(QQuickWindow* window, const QQuickItem* item, QPointF local,
                    Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
    settle(); // an item that just appeared is placed by the layouts' next pass
    QTest::mouseClick(window, button, modifiers, windowPoint(item, local));
    settle();
}

inline void click(QQuickWindow* window, const QQuickItem* item, Qt::KeyboardModifiers modifiers = {},
                  Qt::MouseButton button = Qt::LeftButton) {
    settle();
    QTest::mouseClick(window, button, modifiers, centreOf(item));
    settle();
}

inline void doubleClick(QQuickWindow* window, const QQuickItem* item, Qt::KeyboardModifiers modifiers = {}) {
    // A real double click: press, release, press, the double-click event, release.
    settle();
    QTest::mouseDClick(window, Qt::LeftButton, modifiers, centreOf(item));
    settle();
}

// Presses at `from`, moves in steps (past the drag threshold) and releases at
// `to`, both in `item`'s coordinates.
inline void drag(QQuickWindow* window, const QQuickItem* item, QPointF from, QPointF to, int steps = 10,
                 Qt::KeyboardModifiers modifiers = {}) {
    const QPoint start = windowPoint(item, from);
    const QPoint end = windowPoint(item, to);
    QTest::mousePress(window, Qt::LeftButton, modifiers, start);
    settle(10);
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = QPointF(start) + (QPointF(end) - QPointF(start)) * (double(i) / steps);
        QTest::mouseMove(window, at.toPoint());
        settle(10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, end);
    settle();
}

inline void press(QQuickWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window, key, modifiers);
    settle();
}

// Types `text` key by key, each key carrying its character.
inline void type(QQuickWindow* window, const QString& text) {
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const Qt::Key key = upper.unicode() < 128 && upper.isLetterOrNumber() ? Qt::Key(upper.unicode())
                            : c == QLatin1Char(' ')                           ? Qt::Key_Space
                                                                              : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
    settle();
}

inline void tab(QQuickWindow* window, int times = 1) {
    for (int i = 0; i < times; ++i) press(window, Qt::Key_Tab);
}

inline void backtab(QQuickWindow* window, int times = 1) {
    for (int i = 0; i < times; ++i) press(window, Qt::Key_Backtab, Qt::ShiftModifier);
}

// The item the keyboard reaches now.
inline QQuickItem* focused(const QQuickWindow* window) { return window->activeFocusItem(); }

// Tabs until `item` (or an item inside it) has the keyboard, at most `limit`
// times; true when it got there.
inline bool tabTo(QQuickWindow* window, const QQuickItem* item, int limit = 60) {
    for (int i = 0;; ++i) {
        for (const QQuickItem* at = focused(window); at; at = at->parentItem())
            if (at == item) return true;
        if (i == limit) return false;
        press(window, Qt::Key_Tab);
    }
}

} // namespace vantrel::test::hands
