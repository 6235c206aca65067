#pragma once
// Loads the application's main window from the QML module; shared by the
// application's entry and the tests so both see the same window.

#include <QString>

class QQmlApplicationEngine;
class QQuickWindow;

namespace vantrel::app {

// The QML file of the main window inside the module's resources.
QString mainWindowUrl();

// Applies the application-wide look (controls style, dark palette).
void prepareLook();

// Loads the main window into the engine; returns it, or nullptr with the
// engine's warnings printed when it failed to load.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine);

} // namespace vantrel::app
