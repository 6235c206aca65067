/*
 * Makes and caches JPEG stills of source videos for covers. The cache folder is a mutex-guarded
 * global that can be overridden. coverStillFile names an entry by hashing the source's path, size,
 * modification time and the requested time. coverStill reads that entry, or grabs a frame into a
 * scratch folder, renames it into place and reads it.
 */
#include "Library/CoverStills.h"

#include "Library/CoverChoice.h"

#include "Media/FrameGrabber.h"
#include "Support/NumberText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <mutex>
#include <sys/stat.h>

namespace vantrel {
namespace {

std::mutex folderLock;
QString chosenFolder;

// Largest side of a cover still: covers are drawn at most a few hundred points wide.
constexpr int stillSize = 1280;


} // namespace

QString coverStillFolder() {
    std::lock_guard lock(folderLock);
    if (!chosenFolder.isEmpty()) return chosenFolder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("covers"));
}

void setCoverStillFolder(const QString& folder) {
    std::lock_guard lock(folderLock);
    chosenFolder = folder;
}

QString coverStillFile(const QString& source, double seconds) {
    struct stat info {};
    const QByteArray path = QFileInfo(source).absoluteFilePath().toUtf8();
    // A missing path or anything but a regular file gives an empty name, and coverStill then
    // returns a null image.
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    QCryptographicHash key(QCryptographicHash::Sha1);
    // Any change in path, size, or modification time down to nanoseconds gives a new name. Entries
    // under older names are left in place.
    key.addData(path);
    key.addData(QByteArray::number(static_cast<qint64>(info.st_size)));
    key.addData(QByteArray::number(static_cast<qint64>(info.st_mtim.tv_sec)));
    key.addData(QByteArray::number(static_cast<qint64>(info.st_mtim.tv_nsec)));
    key.addData(QByteArray::fromStdString(formatShortest(seconds)));
    return QDir(coverStillFolder()).filePath(QString::fromLatin1(key.result().toHex()) + QStringLiteral(".jpg"));
}

QImage coverStill(const QString& source, double seconds, QSize decodeSize) {
    const QString cached = coverStillFile(source, seconds);
    if (cached.isEmpty()) return {};
    // A cached entry that decodes is returned without touching the video.
    if (QImage image = readCoverImage(cached, decodeSize); !image.isNull()) return image;

    const QString folder = QFileInfo(cached).absolutePath();
    // A cache folder that cannot be made gives a null image.
    if (!QDir().mkpath(folder)) return {};
    // Grabbed beside the cache entry and moved in whole, so no reader ever
    // sees half a file.
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral("grab-XXXXXX")));
    // The scratch folder is removed together with anything left in it when it goes out of scope.
    if (!scratch.isValid()) return {};
    try {
        const auto files = FrameGrabber::grab(source.toStdString(), std::vector<double>{seconds}, stillSize,
                                              scratch.path().toStdString());
        if (files.empty()) return {};
        // The rename stays within the cache folder. Any failure here, from the grab or the rename,
        // gives a null image.
        std::filesystem::rename(files.front(), cached.toStdString());
    } catch (const std::exception&) {
        return {};
    }
    // Read back from the cache, so a freshly grabbed still is decoded at the requested size like a
    // cached one.
    return readCoverImage(cached, decodeSize);
}

} // namespace vantrel
