/*
 * Imports user-chosen brand files into a brand folder under prefixed names and returns the new
 * path or none. PNG, JPEG and non-image files are copied byte for byte. Other readable images are
 * rescaled to 1024 pixels wide and saved as PNG.
 */
#include "StyleForm/BrandImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QUuid>

namespace vantrel {

namespace {
// Six characters of a fresh UUID, a new prefix on each call.
QString shortID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(6); }

std::optional<QString> copied(const QString& file, const QString& brandFolder, const QString& name) {
    if (!QDir().mkpath(brandFolder)) return std::nullopt;
    const QString target = QDir(brandFolder).filePath(name);
    if (!QFile::copy(file, target)) return std::nullopt;
    return target;
}
} // namespace

std::optional<QString> importBrandImage(const QString& file, const QString& brandFolder) {
    const QFileInfo info(file);
    const QString extension = info.suffix().toLower();
    QImageReader reader(file);
    // The suffix picks the path; the content check follows.
    if (extension == QLatin1String("png") || extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        // Only a real picture is copied: a text file wearing a picture's name is refused.
        if (!reader.canRead()) return std::nullopt;
        return copied(file, brandFolder, shortID() + QLatin1Char('-') + info.fileName());
    }
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return std::nullopt;
    // Keeps the aspect ratio at width 1024: a 400×300 image gives qRound(768.0) = 768, and a very
    // wide one still gets height 1.
    const int height = qMax(1, qRound(1024.0 * image.height() / image.width()));
    const QImage drawn = image.convertToFormat(QImage::Format_RGBA8888)
                             .scaled(1024, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!QDir().mkpath(brandFolder)) return std::nullopt;
    const QString target = QDir(brandFolder).filePath(shortID() + QLatin1Char('-') + info.completeBaseName() +
                                                      QStringLiteral(".png"));
    QSaveFile out(target);
    // QSaveFile replaces the target only on commit, so a failed encode leaves no partial file.
    if (!out.open(QIODevice::WriteOnly) || !drawn.save(&out, "PNG") || !out.commit()) return std::nullopt;
    return target;
}

std::optional<QString> importBrandFile(const QString& file, const QString& brandFolder) {
    return copied(file, brandFolder, shortID() + QLatin1Char('-') + QFileInfo(file).fileName());
}

} // namespace vantrel
