// GoogleTest main for the application tests: one QGuiApplication for the
// whole program, offscreen unless the environment chose a platform.

#include "ForkServer.h"
#include "MainWindowLoader.h"
#include "Overlay/Fonts.h"

#include <QGuiApplication>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

Q_IMPORT_QML_PLUGIN(VantrelPlugin)

int main(int argc, char** argv) {
    // Under CTest this process may be the loaded program that forks each test.
    const vantrel::test::ProgramArguments test = vantrel::test::serveForksWhenAsked(argc, argv);
    argc = test.argc;
    argv = test.argv;
    // As the application does: the caption fonts join the font set before Qt reads it.
    vantrel::Fonts::prepare();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Episodes opened by the tests run a stand-in engine, never the real one.
    setenv("VANTREL_ENGINE", VANTREL_TEST_SOURCE_DIR "/Tallowmere_Vantrel/fixtures/stand-in-engine", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Each test program starts from empty settings of its own: ctest runs many at
    // once, and a setting one test stores must not change what another sees.
    std::string settingsFolder = (std::filesystem::temp_directory_path() / "vantrel-test-settings-XXXXXX").string();
    if (!mkdtemp(settingsFolder.data())) return 1;
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(settingsFolder));
    int status = 0;
    {
        QGuiApplication app(argc, argv);
        QGuiApplication::setOrganizationName(QStringLiteral("TallowmereTests"));
        QGuiApplication::setApplicationName(QStringLiteral("VantrelTests"));
        vantrel::app::prepareLook();
        status = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(settingsFolder, ignored);
    return vantrel::test::endTestProgram(status);
}
