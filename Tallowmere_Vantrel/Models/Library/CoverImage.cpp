/*
 * A QML item that shows an episode cover. Changing folder or revision, finishing construction, or
 * growing well beyond the decoded size calls load. load numbers the request and runs chooseCover,
 * plus coverStill for a still, on a shared two-thread pool. The result is queued back to the
 * interface thread. deliver accepts only the newest request number, so late results from
 * superseded loads are dropped. paint clips to a rounded shape, fills with fillColor, then draws
 * the centre crop of the image.
 */
#include "Library/CoverImage.h"

#include "Library/CoverStills.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// Decoding video is heavy: a few covers at a time, whatever the number of cards.
QThreadPool* coverPool() {
    // The pool is parented to the application, so it dies with it. The QPointer then reads null,
    // and a later call makes a new pool.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return pool;
}

QString kindName(CoverChoice::Kind kind) {
    switch (kind) {
    case CoverChoice::Kind::thumbnail: return QStringLiteral("thumbnail");
    case CoverChoice::Kind::candidate: return QStringLiteral("candidate");
    case CoverChoice::Kind::still: return QStringLiteral("still");
    case CoverChoice::Kind::plain: return QStringLiteral("plain");
    }
    return QStringLiteral("plain");
}

} // namespace

CoverImage::CoverImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void CoverImage::setFolder(const QString& folder) {
    // An unchanged value returns early, so rebinding the same folder starts no new load.
    if (folder == folder_) return;
    folder_ = folder;
    emit folderChanged();
    load();
}

void CoverImage::setRevision(int revision) {
    if (revision == revision_) return;
    revision_ = revision;
    emit revisionChanged();
    load();
}

// Waits for queued and running tasks alike. Their results still arrive later, as queued calls on
// the interface thread.
void CoverImage::waitForLoads() { coverPool()->waitForDone(); }

void CoverImage::setFillColor(const QColor& color) {
    if (color == fillColor_) return;
    fillColor_ = color;
    // Shape and colour changes only repaint; the decoded image is kept.
    emit shapeChanged();
    update();
}

void CoverImage::setRadius(qreal radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit shapeChanged();
    update();
}

void CoverImage::setRoundBottom(bool round) {
    if (round == roundBottom_) return;
    roundBottom_ = round;
    emit shapeChanged();
    update();
}

QSize CoverImage::drawnPixels() const {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Example: 200 × 100 points at a ratio of 1.5 gives 300 × 150 pixels.
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

void CoverImage::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // Made from QML: the size is known only now.
    load();
}

void CoverImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Grown by more than a quarter beyond what was decoded: decode again.
    const QSize drawn = drawnPixels();
    // With no image there is nothing a larger decode would sharpen.
    if (image_.isNull() || decodedFor_.isEmpty()) return;
    // Example: decoded for 300 wide, so 300 * 5 / 4 is 375. A width of 375 keeps the image, and
    // 376 loads again.
    if (drawn.width() > decodedFor_.width() * 5 / 4 || drawn.height() > decodedFor_.height() * 5 / 4) load();
}

void CoverImage::load() {
    // Before completion the size is not known yet; componentComplete calls load.
    if (!isComponentComplete()) return;
    // Any load still in flight now carries an older number, and deliver discards its result.
    const int request = ++request_;
    if (folder_.isEmpty()) {
        // An empty folder is settled at once, without the pool.
        deliver(request, QStringLiteral("plain"), {});
        return;
    }
    if (kind_ != QLatin1String("loading")) {
        kind_ = QStringLiteral("loading");
        emit kindChanged();
    }
    QPointer<CoverImage> self(this);
    const QString folder = folder_;
    const QSize drawn = drawnPixels();
    // Set when the request is made, so a grow check during the load compares against the size
    // asked for.
    decodedFor_ = drawn;
    // The lambda captures copies and a guarded pointer, so the worker never reads the item's
    // members.
    coverPool()->start([self, folder, request, drawn] {
        CoverChoice choice = chooseCover(folder, drawn);
        QImage image = std::move(choice.image);
        if (choice.kind == CoverChoice::Kind::still) image = coverStill(choice.file, choice.stillTime, drawn);
        // A still whose frame could not be had is reported as "plain".
        const QString kind = choice.kind == CoverChoice::Kind::still && image.isNull()
                                 ? QStringLiteral("plain")
                                 : kindName(choice.kind);
        // Handed to the interface thread; the item may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, kind, image] {
                if (self) self->deliver(request, kind, image);
            },
            Qt::QueuedConnection);
    });
}

void CoverImage::deliver(int request, const QString& kind, const QImage& image) {
    if (request != request_) return; // an older load finished late
    // One kindChanged covers hasImage as well, since both properties share that signal.
    image_ = image;
    kind_ = kind;
    emit kindChanged();
    update();
}

void CoverImage::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0) return;
    const QSizeF itemSize(width(), height());
    const QRectF bounds(QPointF(0, 0), itemSize);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The radius is capped at half the shorter side, so the corners never overlap.
    const qreal r = std::min({radius_, width() / 2, height() / 2});
    shape.addRoundedRect(bounds, r, r);
    // Adding the lower-half rectangle squares off the bottom corners.
    if (!roundBottom_ && r > 0) shape = shape.united([&] {
        QPainterPath lower;
        lower.addRect(QRectF(0, height() / 2, width(), height() / 2));
        return lower;
    }());
    painter->setClipPath(shape);
    painter->fillRect(bounds, fillColor_);
    if (image_.isNull()) return;
    // Scale to fill: the image's centre part with the item's aspect ratio.
    QSizeF part = itemSize.scaled(image_.size(), Qt::KeepAspectRatio);
    const QRectF source((image_.width() - part.width()) / 2, (image_.height() - part.height()) / 2, part.width(),
                        part.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(bounds, image_, source);
}

} // namespace vantrel
