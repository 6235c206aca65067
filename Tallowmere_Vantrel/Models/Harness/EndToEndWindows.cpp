/*
 * Finds and clicks Quick items the way a user sees and presses them, writes numbered screenshots
 * of the visible windows and spots a terminal pane on screen. visibleWindows feeds all of these
 * and keeps only visible Quick windows that have a content item, in the order the application
 * lists them. shownItems walks each window's item tree depth first. screenshot checks for a
 * terminal after it has written its images.
 */
#include "Harness/EndToEndWindows.h"

#include "Harness/EndToEndRules.h"
#include "Harness/ShownItem.h"
#include "Terminal/TerminalPane.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace vantrel::EndToEndWindows {

namespace {

std::vector<QQuickWindow*> visibleWindows() {
    std::vector<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible() && quick->contentItem())
            windows.push_back(quick);
    return windows;
}

void collectShown(QQuickItem* item, const QString& name, const QRectF& window, std::vector<QQuickItem*>& found) {
    // An item that does not show itself cuts off its whole subtree, so nothing under a hidden
    // parent is found.
    if (!ShownItem::showsItself(*item)) return;
    // The item's own rectangle, mapped to scene coordinates, must overlap the window. An item
    // wholly outside is skipped, but its children are still visited.
    if (item->objectName() == name &&
        item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(window))
        found.push_back(item);
    for (QQuickItem* child : item->childItems()) collectShown(child, name, window, found);
}

} // namespace

std::vector<QQuickItem*> shownItems(const QString& name) {
    std::vector<QQuickItem*> found;
    for (QQuickWindow* window : visibleWindows())
        collectShown(window->contentItem(), name, QRectF(0, 0, window->width(), window->height()), found);
    return found;
}

void click(QQuickItem* item) {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window) return;
    // Press and release go to the window at the item's centre in scene coordinates, so the
    // window's own delivery picks whichever item lies on top there.
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = window->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    // After the release no button is held any more, so the buttons state is NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

int screenshot(const QString& name, int& counter, const QString& output, const EndToEndLog& log) {
    // The counter moves on even when no window is visible, so each call gets its own number.
    ++counter;
    int written = 0;
    const auto windows = visibleWindows();
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // Window 0 gets no suffix. A null grab or a failed save writes nothing and is not counted.
        const QImage image = windows[index]->grabWindow();
        const QString file = QDir(output).filePath(EndToEndRules::screenshotFileName(counter, name, int(index)));
        if (!image.isNull() && image.save(file, "PNG")) ++written;
    }
    if (terminalOnScreen()) log.write(QStringLiteral("A terminal is on screen at ") + name);
    return written;
}

bool containsTerminal(const QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    if (qobject_cast<const TerminalPane*>(item)) return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem* child) { return containsTerminal(child); });
}

bool terminalOnScreen() {
    const auto windows = visibleWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QQuickWindow* window) { return containsTerminal(window->contentItem()); });
}

bool InputMonitor::eventFilter(QObject* watched, QEvent* event) {
    // Each press reaches the window and then its items: only the window's copy is logged.
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeats are dropped, so a held key is logged once.
            if (!key->isAutoRepeat())
                log_.write(EndToEndRules::inputLine(EndToEndRules::keyDescription(key->key()), window->title()));
        } else if (event->type() == QEvent::MouseButtonPress) {
            log_.write(EndToEndRules::inputLine(QStringLiteral("click"), window->title()));
        }
    }
    // The filter only watches: it never consumes the event.
    return QObject::eventFilter(watched, event);
}

} // namespace vantrel::EndToEndWindows
