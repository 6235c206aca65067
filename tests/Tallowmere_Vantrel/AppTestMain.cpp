// GoogleTest main for the application tests: one QGuiApplication for the
// whole program, offscreen unless the environment chose a platform.

#include "MainWindowLoader.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cstdlib>

Q_IMPORT_QML_PLUGIN(VantrelPlugin)

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Episodes opened by the tests run a stand-in engine, never the real one.
    setenv("VANTREL_ENGINE", VANTREL_TEST_SOURCE_DIR "/Tallowmere_Vantrel/fixtures/stand-in-engine", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("TallowmereTests"));
    QGuiApplication::setApplicationName(QStringLiteral("VantrelTests"));
    vantrel::app::prepareLook();
    return RUN_ALL_TESTS();
}
