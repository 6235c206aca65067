#include "MainWindowLoader.h"

#include "FirstRun/LookSample.h"
#include "KitSetup.h"
#include "LinkImport/LinkThumbProvider.h"

#include <QColor>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

namespace vantrel::app {
namespace {

bool isOfClass(const QObject* object, QByteArrayView name) {
    for (const QMetaObject* type = object->metaObject(); type; type = type->superClass())
        if (QByteArrayView(type->className()) == name) return true;
    return false;
}

QColor windowPaletteColour(QQuickWindow* window, const char* role) {
    const auto* palette = window->property("palette").value<QObject*>();
    return palette ? palette->property(role).value<QColor>() : QColor();
}

// Qt's own file chooser, shown where no desktop portal or GTK theme gives the
// desktop's, paints its path bar on a fixed white ground under the palette's
// light text: that ground takes the palette's field colour instead.
void darkenPathBars(QQuickWindow* window, QQuickItem* item) {
    if (isOfClass(item, "QQuickFolderBreadcrumbBar")) {
        if (auto* ground = item->property("background").value<QQuickItem*>())
            ground->setProperty("color", windowPaletteColour(window, "base"));
    }
    for (QQuickItem* child : item->childItems()) darkenPathBars(window, child);
}

// The choosers open in the window's overlay.
void keepPathBarsDark(QQuickWindow* window) {
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (!isOfClass(child, "QQuickOverlay")) continue;
        QPointer<QQuickWindow> guarded(window);
        QObject::connect(child, &QQuickItem::childrenChanged, child, [guarded, child] {
            if (guarded) darkenPathBars(guarded, child);
        });
    }
}

} // namespace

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
    // The main window decides when the application ends: closed while work
    // runs it only hides, and the work carries on; closed idle, or by Quit,
    // it ends the application itself.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    prepareEngine(engine);
    if (appModel) engine.setInitialProperties({{QStringLiteral("appModel"), QVariant::fromValue(appModel)}});
    engine.load(QUrl(mainWindowUrl()));
    const auto roots = engine.rootObjects();
    for (QObject* root : roots)
        if (auto* window = qobject_cast<QQuickWindow*>(root)) {
            keepPathBarsDark(window);
            return window;
        }
    return nullptr;
}

} // namespace vantrel::app
