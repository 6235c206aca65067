/*
 * Creates hidden, uniquely named staging folders under an episodes root, moves a finished folder
 * from staging into the root without ever replacing a folder, and clears staging folders left by
 * earlier runs. One import calls `make` and then `moveIntoPlace`; `removeInterrupted` finds
 * leftovers by the shared prefix.
 */
#include "App/ImportStaging.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

namespace vantrel::ImportStaging {

QString make(const QString& root) {
    // A random UUID after the prefix gives every staging folder its own name.
    const QString folder =
        QDir(root).filePath(QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The episodes folder " + root.toStdString() + " can't be written to.");
    return folder;
}

QString moveIntoPlace(const QString& made, const QString& root) {
    const QString name = QFileInfo(made).fileName();
    const QByteArray from = QFile::encodeName(made);
    // Tries the plain name first, then "name 2", "name 3" and so on: with "Show" and "Show 2"
    // taken, the folder lands at "Show 3".
    for (int number = 1;; ++number) {
        const QString target =
            QDir(root).filePath(number == 1 ? name : name + QLatin1Char(' ') + QString::number(number));
        // Never onto an existing folder, not even an empty one.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                        RENAME_NOREPLACE) == 0)
            return target;
        // `EEXIST` or `ENOTEMPTY` means the target is taken, so the next number is tried; any
        // other error ends the loop with an exception.
        if (errno != EEXIST && errno != ENOTEMPTY)
            throw std::runtime_error("The new episode couldn't be moved into " + root.toStdString() + ": " +
                                     std::strerror(errno));
    }
}

int removeInterrupted(const QString& root) {
    int removed = 0;
    const QDir dir(root);
    // `Hidden` is needed because the prefix starts with a dot; symlinked entries are skipped.
    const QStringList left = dir.entryList({QLatin1String(prefix) + QLatin1Char('*')},
                                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : left)
        if (QDir(dir.filePath(name)).removeRecursively()) ++removed;
    return removed;
}

} // namespace vantrel::ImportStaging
