/*
 * Brings user-picked brand files into the Brand folder under a fresh six-character prefix. PNG and
 * JPEG files, and any file passed to importBrandFile, are copied as they are. Other images are
 * opened as a Picture, which carries the source size and a function that draws it into a
 * rectangle. The picture is drawn once into a transparent bitmap widthOut pixels wide, with a
 * height that keeps its proportions, and saved as PNG. Every failure comes back as an Imported
 * with no path and a message for the user.
 */
#include "Episode/BrandFiles.h"

#include "App/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QUuid>

#include <libheif/heif.h>
#include <poppler-qt6.h>

#include <cmath>
#include <functional>
#include <memory>

namespace vantrel::BrandFiles {
namespace {

const QString unreadable = QStringLiteral("This file can't be read as an image.");

QString folderIn(const QString& support) {
    // An empty support path means the application support folder. Only brandFolder creates the
    // folder.
    return QDir(support.isEmpty() ? AppFolders::applicationSupport() : support).filePath(QStringLiteral("Brand"));
}

Imported copied(const QString& file, const QString& support) {
    const QString folder = brandFolder(support);
    const QString target = QDir(folder).filePath(freshTag() + QLatin1Char('-') + QFileInfo(file).fileName());
    // QFile::copy will not overwrite an existing file, so a name clash shows as this copy error.
    if (!QFile::copy(file, target)) return {std::nullopt, QStringLiteral("The file couldn't be copied.")};
    return {target, {}};
}

// The output height for a picture w × h points wide, or none when unusable.
std::optional<int> heightFor(double w, double h) {
    // Written as !(w > 0), the check also rejects NaN, not only zero and negative sizes.
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    // A 400 × 100 picture comes out a quarter of widthOut high.
    return int(std::lround(h / w * widthOut));
}

QString tooTall(int height) {
    return QStringLiteral("This image is too tall for a logo: at %1 pixels wide it would be %2 pixels high, and %3 is the most.")
        .arg(widthOut)
        .arg(height)
        .arg(tallestOut);
}

struct Picture {
    double width = 0;
    double height = 0;
    // Draws the whole picture into the rectangle.
    std::function<void(QPainter&, const QRectF&)> draw;
};

std::optional<Picture> loadSvg(const QString& file) {
    // The renderer is shared so that it lives on inside the draw function after this call returns.
    auto renderer = std::make_shared<QSvgRenderer>(file);
    if (!renderer->isValid()) return std::nullopt;
    QSizeF size = renderer->viewBoxF().size();
    // A valid, non-empty default size wins over the viewBox's size.
    if (renderer->defaultSize().isValid() && !renderer->defaultSize().isEmpty()) size = renderer->defaultSize();
    return Picture{size.width(), size.height(),
                   [renderer](QPainter& painter, const QRectF& box) { renderer->render(&painter, box); }};
}

std::optional<Picture> loadPdf(const QString& file) {
    // std::function needs a copyable callable, so the unique_ptr from load is turned into a
    // shared_ptr the lambda can hold.
    std::shared_ptr<Poppler::Document> document(Poppler::Document::load(file).release());
    // Locked documents and documents with no pages are refused. Only the first page is ever drawn.
    if (!document || document->isLocked() || document->numPages() < 1) return std::nullopt;
    std::shared_ptr<Poppler::Page> page(document->page(0).release());
    if (!page) return std::nullopt;
    // Poppler gives the page size in points, 72 to the inch.
    const QSizeF size = page->pageSizeF();
    return Picture{size.width(), size.height(), [document, page, size](QPainter& painter, const QRectF& box) {
                       document->setRenderHint(Poppler::Document::Antialiasing);
                       document->setRenderHint(Poppler::Document::TextAntialiasing);
                       // The resolution makes the page's width in points fill the box's width in
                       // pixels. A 200-point page drawn 1000 pixels wide renders at 360 dpi.
                       const double dpi = 72.0 * box.width() / size.width();
                       const QImage image = page->renderToImage(dpi, dpi);
                       painter.drawImage(box, image);
                   }};
}

// HEIC photos: Qt's readers don't know them; libheif decodes the primary image.
std::optional<Picture> loadHeic(const QString& file) {
    // The context is freed by heif_context_free whenever the last copy of the pointer goes.
    std::shared_ptr<heif_context> context(heif_context_alloc(), heif_context_free);
    if (!context || heif_context_read_from_file(context.get(), QFile::encodeName(file).constData(), nullptr).code !=
                        heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return std::nullopt;
    std::shared_ptr<heif_image_handle> handle(rawHandle, heif_image_handle_release);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    // The context is captured together with the handle so that both outlive this function.
    // Decoding waits until draw, so a size that is refused never decodes any pixels.
    return Picture{double(width), double(height), [context, handle](QPainter& painter, const QRectF& box) {
                       heif_image* rawImage = nullptr;
                       if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                             heif_chroma_interleaved_RGBA, nullptr)
                               .code != heif_error_Ok)
                           return;
                       std::unique_ptr<heif_image, void (*)(const heif_image*)> image(rawImage, heif_image_release);
                       int stride = 0;
                       const uint8_t* pixels =
                           heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
                       if (!pixels) return;
                       const QImage decoded(pixels, heif_image_get_width(image.get(), heif_channel_interleaved),
                                            heif_image_get_height(image.get(), heif_channel_interleaved), stride,
                                            QImage::Format_RGBA8888);
                       painter.drawImage(box, decoded); // drawn before the decoded planes go
                   }};
}

std::optional<Picture> loadRaster(const QString& file) {
    auto reader = std::make_shared<QImageReader>(file);
    // Auto-transform applies the file's stored orientation when reading.
    reader->setAutoTransform(true);
    if (!reader->canRead()) return std::nullopt;
    QSize size = reader->size();
    // size() reports the stored size, so a 90° rotation swaps it to the size the reader will
    // actually produce.
    if (reader->transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    return Picture{double(size.width()), double(size.height()), [reader](QPainter& painter, const QRectF& box) {
                       // Decoded at the output size: a huge photo never sits in memory whole.
                       QSize scaled = box.size().toSize();
                       // The scaled size is requested in the file's stored orientation, so for a
                       // rotated image the box size is swapped back before it is set.
                       if (reader->transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
                       reader->setScaledSize(scaled);
                       const QImage image = reader->read();
                       if (!image.isNull()) painter.drawImage(box, image);
                   }};
}

} // namespace

// Six upper-cased characters of a new UUID. They can repeat, which is why importBrandImage refuses
// an existing target.
QString freshTag() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(6).toUpper(); }

QString brandFolder(const QString& support) {
    const QString folder = folderIn(support);
    // The folder is created on every call if it does not already exist. Whether mkpath succeeds is
    // not checked.
    QDir().mkpath(folder);
    return folder;
}

Imported importBrandImage(const QString& file, const QString& support) {
    const QFileInfo chosen(file);
    const QString extension = chosen.suffix().toLower();
    // These formats are kept byte for byte, with no resizing and no height limit.
    if (extension == QLatin1String("png") || extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return copied(file, support);

    std::optional<Picture> picture;
    // Every other extension, including TIFF and unknown ones, goes to QImageReader. An unreadable
    // file fails at canRead.
    if (extension == QLatin1String("svg"))
        picture = loadSvg(file);
    else if (extension == QLatin1String("pdf"))
        picture = loadPdf(file);
    else if (extension == QLatin1String("heic") || extension == QLatin1String("heif"))
        picture = loadHeic(file);
    else
        picture = loadRaster(file);
    if (!picture) return {std::nullopt, unreadable};
    const auto height = heightFor(picture->width, picture->height);
    // A very wide, thin picture can round to a height of 0 and is refused here.
    if (!height || *height < 1) return {std::nullopt, unreadable};
    // Refused before any bitmap is made: a sliver of an image would ask for gigabytes.
    if (*height > tallestOut) return {std::nullopt, tooTall(*height)};

    QImage bitmap(widthOut, *height, QImage::Format_ARGB32_Premultiplied);
    // A null bitmap means the allocation failed.
    if (bitmap.isNull()) return {std::nullopt, unreadable};
    // The bitmap starts transparent, so anything the picture does not cover stays clear in the
    // PNG.
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        picture->draw(painter, QRectF(0, 0, widthOut, *height));
    }

    const QString target =
        QDir(brandFolder(support)).filePath(freshTag() + QLatin1Char('-') + chosen.completeBaseName() + ".png");
    // An existing file with the same tag and name is refused rather than overwritten.
    if (QFileInfo::exists(target)) return {std::nullopt, QStringLiteral("The image couldn't be saved.")};
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial PNG.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !bitmap.save(&out, "PNG") || !out.commit())
        return {std::nullopt, QStringLiteral("The image couldn't be saved.")};
    return {target, {}};
}

// Any file, such as an intro or outro video, is copied unchanged under a fresh prefix.
Imported importBrandFile(const QString& file, const QString& support) { return copied(file, support); }

QStringList brandImageFilters() {
    // These are the file dialog's name filters. Extensions outside the PNG and JPEG group are
    // converted by importBrandImage.
    return {QStringLiteral("Images (*.png *.svg *.pdf *.jpg *.jpeg *.heic *.heif *.tif *.tiff)")};
}

QStringList brandVideoFilters() {
    return {QStringLiteral("Videos (*.mp4 *.m4v *.mov *.mkv *.webm *.avi)")};
}

} // namespace vantrel::BrandFiles
