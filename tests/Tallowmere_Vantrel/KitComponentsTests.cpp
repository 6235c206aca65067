// Every kit component can be made by name from the module, with no warning.

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <memory>

// Each QML file in the kit's resource folder is listed by name; requiring more than 40 catches an
// empty listing when the resources are absent.
TEST(KitComponents, EveryComponentIsMadeByNameWithoutWarnings) {
    const QStringList names =
        QDir(QStringLiteral(":/Vantrel/qml/kit")).entryList({QStringLiteral("*.qml")}, QDir::Files);
    ASSERT_GT(names.size(), 40);

    QQmlEngine engine;
    // With qrc:/ as an import path, "import Vantrel" resolves to the module compiled into the
    // resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QStringList warnings;
    // Warnings from every creation are gathered and checked as empty once all components and the
    // theme have been made.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list) warnings << e.toString();
    });
    for (QString name : names) {
        // Removing the four characters of ".qml" leaves the type name.
        name.chop(4);
        if (name == QLatin1String("Theme")) continue; // a singleton, read below
        QQmlComponent component(&engine);
        // Each component is used by its type name inside an Item, so the module's registration is
        // exercised and not just the file.
        component.setData(QStringLiteral("import QtQuick\nimport Vantrel\nItem { %1 {} }").arg(name).toUtf8(),
                          QUrl(QStringLiteral("memory:/%1.qml").arg(name)));
        while (component.isLoading()) QCoreApplication::processEvents();
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            // The file's own errors say more than "is not a type".
            QQmlComponent direct(&engine, QUrl(QStringLiteral("qrc:/Vantrel/qml/kit/%1.qml").arg(name)));
            ADD_FAILURE() << name.toStdString() << ": " << component.errorString().toStdString()
                          << direct.errorString().toStdString();
        }
    }
    QQmlComponent theme(&engine);
    theme.setData("import QtQuick\nimport Vantrel\nQtObject { property color c: Theme.accent }", QUrl());
    std::unique_ptr<QObject> themed(theme.create());
    ASSERT_TRUE(themed) << theme.errorString().toStdString();
    // The singleton's accent must equal the accent colour token, #FF6A3D.
    EXPECT_EQ(themed->property("c").value<QColor>(), QColor(0xFF, 0x6A, 0x3D));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}
