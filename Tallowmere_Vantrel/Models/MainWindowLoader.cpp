#include "MainWindowLoader.h"

#include "FirstRun/LookSample.h"
#include "KitSetup.h"
#include "LinkImport/LinkThumbProvider.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

namespace vantrel::app {

QString mainWindowUrl() { return QStringLiteral("qrc:/Vantrel/qml/Main.qml"); }

void prepareLook() {
    // "Basic" draws every control from our own colours, the same on every desktop.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void prepareEngine(QQmlEngine& engine) {
    prepareKit(engine);
    if (!engine.imageProvider(QStringLiteral("linkthumb")))
        engine.addImageProvider(QStringLiteral("linkthumb"), new LinkThumbProvider);
    if (!engine.imageProvider(QStringLiteral("looksample")))
        engine.addImageProvider(QStringLiteral("looksample"), new LookSampleProvider);
}

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, QObject* appModel) {
    prepareEngine(engine);
    if (appModel) engine.setInitialProperties({{QStringLiteral("appModel"), QVariant::fromValue(appModel)}});
    engine.load(QUrl(mainWindowUrl()));
    const auto roots = engine.rootObjects();
    for (QObject* root : roots)
        if (auto* window = qobject_cast<QQuickWindow*>(root)) return window;
    return nullptr;
}

} // namespace vantrel::app
