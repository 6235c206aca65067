/*
 * Works out the folders the application uses under the user's standard locations and builds the
 * environment handed to child processes. That environment comes in three layers: a pure one built
 * from a given base, one that adds VANTREL_BROLL_FOLDER from settings, and a no-argument one that
 * opens the settings last recorded by setChildSettings. The record is only a file name and format,
 * guarded by a mutex, so each caller on any thread builds its own QSettings from it instead of
 * sharing one object.
 */
#include "App/AppFolders.h"

#include "App/ToolSearchPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <mutex>
#include <optional>
#include <utility>

namespace vantrel::AppFolders {

namespace {

QDir videosFolder() {
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // Without a movies location, falls back to ~/Videos.
    return QDir(movies.isEmpty() ? QDir::home().filePath(QStringLiteral("Videos")) : movies);
}

} // namespace

QString defaultEpisodesRoot() { return videosFolder().filePath(QStringLiteral("Vantrel")); }

QString defaultBRollFolder() { return videosFolder().filePath(QStringLiteral("Vantrel B-roll")); }

QString brollFolder(const QSettings& settings) {
    const QString stored = settings.value(QStringLiteral("brollFolder")).toString();
    // An empty stored value counts as unset.
    return stored.isEmpty() ? defaultBRollFolder() : stored;
}

QString applicationSupport() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a data location, falls back to ~/.local/share.
    if (data.isEmpty()) data = QDir::home().filePath(QStringLiteral(".local/share"));
    const QString folder = QDir(data).filePath(QStringLiteral("Vantrel"));
    // Runs on every call; mkpath also succeeds when the folder already exists.
    QDir().mkpath(folder);
    return folder;
}

QString engineFolder() { return QCoreApplication::applicationDirPath(); }

QProcessEnvironment childEnvironment(const QProcessEnvironment& base, const QString& engineFolder,
                                     const QString& home) {
    // The user's PATH first, then where per-user installs put the agent tools
    // and their helpers: the desktop's own PATH often lacks those folders.
    const QStringList path = ToolSearchPath::folders(engineFolder, home, base);
    QProcessEnvironment environment = base;
    // PATH is replaced whole by the joined list, separated by colons as POSIX expects.
    environment.insert(QStringLiteral("PATH"), path.join(QLatin1Char(':')));
    environment.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    return environment;
}

QProcessEnvironment childEnvironment(const QSettings& settings) {
    QProcessEnvironment environment =
        childEnvironment(QProcessEnvironment::systemEnvironment(), engineFolder(), QDir::homePath());
    environment.insert(QStringLiteral("VANTREL_BROLL_FOLDER"), brollFolder(settings));
    return environment;
}

namespace {

// Where the application's settings live; each call reads them through its own
// QSettings, which may be used on any thread.
std::mutex childSettingsLock;
// Holds the file's name and format rather than the QSettings object, so no thread touches the
// caller's object.
std::optional<std::pair<QString, QSettings::Format>> childSettingsPlace;

} // namespace

void setChildSettings(const std::shared_ptr<QSettings>& settings) {
    const std::lock_guard lock(childSettingsLock);
    // A null pointer forgets the record, and later calls fall back to the user's own settings.
    if (settings)
        childSettingsPlace.emplace(settings->fileName(), settings->format());
    else
        childSettingsPlace.reset();
}

QProcessEnvironment childEnvironment() {
    std::optional<std::pair<QString, QSettings::Format>> place;
    {
        const std::lock_guard lock(childSettingsLock);
        // Copies under the lock, then releases it before any settings file is read.
        place = childSettingsPlace;
    }
    if (place) return childEnvironment(QSettings(place->first, place->second));
    // The default QSettings uses the application's organization and name.
    return childEnvironment(QSettings());
}

} // namespace vantrel::AppFolders
