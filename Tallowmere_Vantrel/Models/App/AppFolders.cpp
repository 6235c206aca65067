#include "App/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace vantrel::AppFolders {

QString defaultEpisodesRoot() {
    QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (movies.isEmpty()) movies = QDir::home().filePath(QStringLiteral("Videos"));
    return QDir(movies).filePath(QStringLiteral("Vantrel"));
}

QString applicationSupport() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) data = QDir::home().filePath(QStringLiteral(".local/share"));
    const QString folder = QDir(data).filePath(QStringLiteral("Vantrel"));
    QDir().mkpath(folder);
    return folder;
}

QString engineFolder() { return QCoreApplication::applicationDirPath(); }

QProcessEnvironment childEnvironment(const QProcessEnvironment& base, const QString& engineFolder,
                                     const QString& home) {
    // Where Linux installs put the agent tools and their helpers; the
    // desktop's own PATH is often missing the per-user folders.
    const QStringList path{
        engineFolder,
        home + QStringLiteral("/.local/bin"),
        home + QStringLiteral("/.npm-global/bin"),
        QStringLiteral("/home/linuxbrew/.linuxbrew/bin"),
        QStringLiteral("/snap/bin"),
        QStringLiteral("/usr/local/bin"),
        QStringLiteral("/usr/bin"),
        QStringLiteral("/bin"),
    };
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("PATH"), path.join(QLatin1Char(':')));
    environment.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    return environment;
}

QProcessEnvironment childEnvironment() {
    return childEnvironment(QProcessEnvironment::systemEnvironment(), engineFolder(), QDir::homePath());
}

} // namespace vantrel::AppFolders
