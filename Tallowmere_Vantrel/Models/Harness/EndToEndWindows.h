#pragma once
// What the scripted runs do with the application's windows: numbered PNGs of
// every visible window drawn by the window itself, whether a terminal pane is
// showing, and the input monitor that notes anyone touching the application
// during a run.

#include "Harness/EndToEndLog.h"

#include <QObject>

#include <vector>

class QQuickItem;

namespace vantrel::EndToEndWindows {

// Adds one to `counter`, then writes <output>/<nn>-<name>[-<i>].png for each
// visible window in the application's order; logs when a terminal is on
// screen. Returns the number of files written.
int screenshot(const QString& name, int& counter, const QString& output, const EndToEndLog& log);

// The items of that name a user can see in the visible windows: visible,
// not transparent, at least partly inside their window; in tree order.
std::vector<QQuickItem*> shownItems(const QString& name);
// A left click at the item's centre, sent to its window as a user's press and
// release would come: whatever lies on top there takes it.
void click(QQuickItem* item);

// A visible terminal pane in any visible window.
bool terminalOnScreen();
bool containsTerminal(const QQuickItem* item);

// Logs mouse presses and key presses of the application's windows: keys by
// their key code only. Installed on the application for the life of the run.
class InputMonitor : public QObject {
public:
    explicit InputMonitor(const EndToEndLog& log, QObject* parent = nullptr) : QObject(parent), log_(log) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EndToEndLog log_;
};

} // namespace vantrel::EndToEndWindows
