/*
 * Looks in the renders subfolder of each episode folder directly under the root, hidden ones
 * included, and deletes the dot-named partial files, counting only deletions that succeed.
 */
#include "App/PartialRenders.h"

#include <QDir>
#include <QFile>

namespace vantrel::PartialRenders {

int removeInterrupted(const QString& root) {
    int removed = 0;
    const QDir episodes(root);
    for (const QString& episode : episodes.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QDir renders(episodes.filePath(episode) + QStringLiteral("/renders"));
        if (!renders.exists()) continue;
        const QStringList work =
            renders.entryList({QStringLiteral(".*.partial.mp4")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : work) removed += QFile::remove(renders.filePath(name)) ? 1 : 0;
    }
    return removed;
}

} // namespace vantrel::PartialRenders
