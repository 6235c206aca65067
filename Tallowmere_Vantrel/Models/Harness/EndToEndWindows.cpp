#include "Harness/EndToEndWindows.h"

#include "Harness/EndToEndRules.h"
#include "Terminal/TerminalPane.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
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

} // namespace

int screenshot(const QString& name, int& counter, const QString& output, const EndToEndLog& log) {
    ++counter;
    int written = 0;
    const auto windows = visibleWindows();
    for (std::size_t index = 0; index < windows.size(); ++index) {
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
            if (!key->isAutoRepeat())
                log_.write(EndToEndRules::inputLine(EndToEndRules::keyDescription(key->key()), window->title()));
        } else if (event->type() == QEvent::MouseButtonPress) {
            log_.write(EndToEndRules::inputLine(QStringLiteral("click"), window->title()));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantrel::EndToEndWindows
