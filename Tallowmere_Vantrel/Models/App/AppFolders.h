#pragma once
// Where the application keeps things on this system.

#include <QProcessEnvironment>
#include <QSettings>
#include <QString>

#include <memory>

namespace vantrel::AppFolders {

// The user's videos folder with "Vantrel" appended: the default episodes root.
QString defaultEpisodesRoot();
// The user's data folder with "Vantrel" appended (presets, brand files, tools);
// created when missing.
QString applicationSupport();
// The user's videos folder with "Vantrel B-roll" appended.
QString defaultBRollFolder();
// Where the user keeps B-roll: the `brollFolder` setting, else the default.
QString brollFolder(const QSettings& settings);

// The folder of the installed programs: the engine lives beside the application.
QString engineFolder();

// The environment every child process gets: the given environment with PATH
// made by ToolSearchPath::folders (the engine folder, the user's PATH, then
// the per-user and system folders) and NO_COLOR=1.
QProcessEnvironment childEnvironment(const QProcessEnvironment& base, const QString& engineFolder,
                                     const QString& home);
// The same over this process's environment, with VANTREL_BROLL_FOLDER set
// from the stored settings (the engine accepts B-roll from that folder).
QProcessEnvironment childEnvironment(const QSettings& settings);
// The same with the application's settings: those last given to
// setChildSettings, else the user's.
QProcessEnvironment childEnvironment();
// The application's settings, which a scripted run keeps in a file of its own.
void setChildSettings(const std::shared_ptr<QSettings>& settings);

} // namespace vantrel::AppFolders
