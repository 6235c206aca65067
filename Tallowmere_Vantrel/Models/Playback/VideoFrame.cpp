/*
 * Shows one decoded still of a local video file over a dark backdrop, scaled to cover the item.
 * Setting url calls load, which bumps a request counter and hands decoding to a private thread
 * pool. The result is posted back to the application thread and applied only if the item still
 * exists and no newer load has begun. Stills pass through a process-wide, mutex-guarded cache
 * ordered by recent use and keyed by file and time.
 */
#include "Playback/VideoFrame.h"

#include "Playback/BgraImage.h"
#include "Preview/VideoStill.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

#include <list>
#include <utility>

namespace vantrel {

namespace {

// The most recent stills, shared by every view.
class StillCache {
public:
    // Inserting beyond this many entries drops the least recently used one from the back.
    static constexpr size_t capacity = 48;

    std::optional<QImage> find(const QString& key) {
        QMutexLocker lock(&mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                // A hit moves its entry to the front, so the list runs from most to least recently
                // used.
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().second;
            }
        return std::nullopt;
    }
    void insert(const QString& key, const QImage& image) {
        QMutexLocker lock(&mutex_);
        entries_.emplace_front(key, image);
        if (entries_.size() > capacity) entries_.pop_back();
    }

private:
    QMutex mutex_;
    std::list<std::pair<QString, QImage>> entries_;
};

// Never destroyed: a loader still running while the process exits may look
// into it after static destruction has begun.
StillCache& cache() {
    static auto* shared = new StillCache;
    return *shared;
}

QThreadPool& loaders() {
    static QThreadPool pool;
    return pool;
}

} // namespace

VideoFrame::VideoFrame(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void VideoFrame::setUrl(const QUrl& url) {
    if (url == url_) return;
    url_ = url;
    emit urlChanged();
    load();
}

void VideoFrame::setAt(double at) {
    if (at == at_) return;
    at_ = at;
    emit atChanged();
}

QImage VideoFrame::still(const QString& file, double seconds) {
    const QString key = file + QLatin1Char('@') + QString::number(seconds, 'g', 17);
    if (auto cached = cache().find(key)) return *cached;
    QImage image;
    try {
        const cv::Mat bgra = VideoStill::at(file.toStdString(), seconds);
        image = imageOfBgra(bgra);
    } catch (const std::exception&) {
        return {}; // unreadable, no picture, or past the end: the backdrop stays
    }
    // Failed decodes return before this and are never cached, so a later request for the same key
    // decodes again.
    cache().insert(key, image);
    return image;
}

void VideoFrame::waitForLoads() { loaders().waitForDone(); }

void VideoFrame::load() {
    // The counter is bumped even for an empty or non-local url, so a still for an earlier url that
    // lands afterwards is discarded.
    const quint64 request = ++request_;
    if (url_.isEmpty() || !url_.isLocalFile()) return;
    const QString file = url_.toLocalFile();
    const double seconds = at_;
    // The QPointer lets the queued callback see that the item was deleted while decoding ran.
    QPointer<VideoFrame> self(this);
    loaders().start([self, request, file, seconds] {
        const QImage image = still(file, seconds);
        // A null still leaves the previous image showing.
        if (image.isNull()) return;
        // Queued to the application object so that image_ changes and update() runs on the main
        // thread, not on the pool thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, image] {
                if (!self || self->request_ != request) return;
                self->image_ = image;
                emit self->imageChanged();
                self->update();
            },
            Qt::QueuedConnection);
    });
}

void VideoFrame::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    painter->fillRect(bounds, QColor(0x0E, 0x0E, 0x11));
    if (image_.isNull()) return;
    // The image is scaled until it covers both sides of the item. A 1920×1080 still in a 400×400
    // item becomes about 711×400, centred so that it overflows equally left and right.
    const QSizeF size = QSizeF(image_.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image_);
}

} // namespace vantrel
