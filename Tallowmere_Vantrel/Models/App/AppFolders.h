#pragma once
// Where the application keeps things on this system.

#include <QProcessEnvironment>
#include <QString>

namespace vantrel::AppFolders {

// The user's videos folder with "Vantrel" appended: the default episodes root.
QString defaultEpisodesRoot();
// The user's data folder with "Vantrel" appended (presets, brand files, tools);
// created when missing.
QString applicationSupport();
// The folder of the installed programs: the engine lives beside the application.
QString engineFolder();

// The environment every child process gets: the given environment with PATH
// replaced by the fixed list of folders (engine folder first) and NO_COLOR=1.
QProcessEnvironment childEnvironment(const QProcessEnvironment& base, const QString& engineFolder,
                                     const QString& home);
QProcessEnvironment childEnvironment();

} // namespace vantrel::AppFolders
