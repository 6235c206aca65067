#include "App/AppFolders.h"
#include "App/AppModel.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantrel;

TEST(AppFolders, ChildProcessesGetTheLinuxFoldersAndNoColour) {
    QProcessEnvironment base;
    base.insert("PATH", "/somewhere/else");
    base.insert("LANG", "de_DE.UTF-8");
    const auto environment = AppFolders::childEnvironment(base, "/opt/vantrel/bin", "/home/ada");
    // The user's PATH after the engine's folder, then the usual folders not on it.
    EXPECT_EQ(environment.value("PATH"),
              "/opt/vantrel/bin:/somewhere/else:/home/ada/.local/bin:/home/ada/.npm-global/bin:"
              "/home/linuxbrew/.linuxbrew/bin:/snap/bin:/usr/local/bin:/usr/bin:/bin");
    EXPECT_EQ(environment.value("NO_COLOR"), "1");
    EXPECT_EQ(environment.value("LANG"), "de_DE.UTF-8");
}

TEST(AppFolders, TheEngineHearsWhereTheUsersBRollIs) {
    QTemporaryDir place;
    QSettings settings(place.filePath("settings.ini"), QSettings::IniFormat);
    // Nothing stored: beside the episodes, in the videos folder.
    const QString fallback = AppFolders::childEnvironment(settings).value("VANTREL_BROLL_FOLDER");
    EXPECT_EQ(fallback, AppFolders::defaultBRollFolder());
    EXPECT_EQ(QFileInfo(fallback).fileName(), "Vantrel B-roll");
    EXPECT_EQ(QFileInfo(fallback).dir(), QFileInfo(AppFolders::defaultEpisodesRoot()).dir());

    settings.setValue("brollFolder", "/media/ada/Footage");
    const auto environment = AppFolders::childEnvironment(settings);
    EXPECT_EQ(environment.value("VANTREL_BROLL_FOLDER"), "/media/ada/Footage");
    EXPECT_TRUE(environment.value("PATH").split(':').contains("/usr/bin"));
    EXPECT_EQ(environment.value("NO_COLOR"), "1");
}

// A scripted run keeps its settings in a file of its own: its children read
// that file, not the user's settings.
TEST(AppFolders, ChildrenOfTheApplicationReadItsOwnSettingsFile) {
    QTemporaryDir place;
    auto settings = std::make_shared<QSettings>(place.filePath("e2e-run.ini"), QSettings::IniFormat);
    settings->setValue("brollFolder", place.filePath("Run footage"));
    AppModel model(settings, {place.filePath("Episodes"), place.filePath("support")});
    EXPECT_EQ(AppFolders::childEnvironment().value("VANTREL_BROLL_FOLDER"), place.filePath("Run footage"));
    settings->setValue("brollFolder", place.filePath("Chosen later"));
    EXPECT_EQ(AppFolders::childEnvironment().value("VANTREL_BROLL_FOLDER"), place.filePath("Chosen later"));
}
