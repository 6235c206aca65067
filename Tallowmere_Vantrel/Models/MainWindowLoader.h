#pragma once
// Loads the application's main window from the QML module; shared by the
// application's entry and the tests so both see the same window.

#include <QString>

class QObject;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

namespace vantrel::app {

// The QML file of the main window inside the module's resources.
QString mainWindowUrl();

// Applies the application-wide look (controls style, dark palette).
void prepareLook();

// The kit and the image providers every window of the application needs.
void prepareEngine(QQmlEngine& engine);

// Loads the main window into the engine, handing it the app model when one is
// given, and leaves quitting to it (closing the last window doesn't quit); returns it, or nullptr with the engine's warnings printed when it
// failed to load.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, QObject* appModel = nullptr);

} // namespace vantrel::app
