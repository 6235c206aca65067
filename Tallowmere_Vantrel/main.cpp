// The application's entry: one main window over the Vantrel QML module.

#include "MainWindowLoader.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VantrelPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tallowmere"));
    QGuiApplication::setApplicationName(QStringLiteral("Vantrel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VANTREL_CORE_VERSION));

    vantrel::app::prepareLook();
    QQmlApplicationEngine engine;
    if (!vantrel::app::loadMainWindow(engine)) return 1;
    return QGuiApplication::exec();
}
