/*
 * Builds a row of still posters along a clip on a worker thread and paints them side by side in a
 * Quick item. Each start bumps a generation counter shared with its worker. The worker checks that
 * counter between posters, and the hand-back on the interface thread checks it again, so only the
 * newest run replaces the images. The strip item repaints on imagesChanged, and the destructor
 * bumps the generation and then waits for every run.
 */
#include "ClipFilmstrip.h"

#include "PlaybackLine.h"

#include "Preview/LivePreview.h"
#include "Preview/PreviewSceneBox.h"

#include <QFuture>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace vantrel {

ClipFilmstrip::~ClipFilmstrip() {
    // Bumping first makes running workers stop at their next poster check, so the wait below ends
    // soon.
    ++*generation_;
    wait();
}

void ClipFilmstrip::wait() {
    for (QFuture<void>& run : runs_) run.waitForFinished();
    runs_.clear();
}

void ClipFilmstrip::start(std::shared_ptr<const ClipScene> scene, const std::filesystem::path& source,
                      const std::filesystem::path& folder) {
    if (!scene) return;
    // The counter sits behind a shared_ptr that the worker copies, so the worker can still read it
    // after this object is gone.
    const int run = ++*generation_;
    auto generation = generation_;
    QPointer<ClipFilmstrip> self(this);
    // Finished futures are dropped so the list does not grow with every start.
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const QFuture<void>& f) { return f.isFinished(); }),
                runs_.end());
    runs_.append(QtConcurrent::run([scene, source, folder, run, generation, self] {
        QList<QImage> images;
        try {
            auto box = std::make_shared<PreviewSceneBox>(scene, false);
            const LivePreview::Item item = LivePreview::composition(source, box, folder);
            const double d = scene->cuts().duration();
            const int n = Line::filmstripCount(d);
            for (int i = 0; i < n; ++i) {
                // Checked before each poster, so a superseded run stops after at most one more
                // poster.
                if (*generation != run) return; // a newer strip is coming
                try {
                    const cv::Mat poster = LivePreview::poster(item, Line::filmstripTime(i, n, d), posterWidth, posterHeight);
                    // The QImage only wraps the Mat's buffer, which dies with `poster` at the end
                    // of the iteration; copy() gives the image its own pixels.
                    images.append(QImage(poster.data, poster.cols, poster.rows, int(poster.step), QImage::Format_ARGB32_Premultiplied)
                                      .copy());
                } catch (const std::exception&) {
                    // This poster is left out.
                }
            }
        } catch (const std::exception&) {
            return; // the strip keeps its old posters
        }
        // The images go back through the application's event loop, so images_ is only written on
        // the interface thread; `self` is a QPointer because the object may be deleted by then.
        QMetaObject::invokeMethod(
            qApp, [self, images, run, generation] {
                // Equal lists emit nothing, so an unchanged strip does not repaint.
                if (!self || *generation != run || images == self->images_) return;
                self->images_ = images;
                emit self->imagesChanged();
            },
            Qt::QueuedConnection);
    }));
}

ClipFilmstripStrip::ClipFilmstripStrip(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ClipFilmstripStrip::setFilmstrip(ClipFilmstrip* filmstrip) {
    if (filmstrip == filmstrip_) return;
    disconnect(changes_);
    filmstrip_ = filmstrip;
    // The connection is kept so the next filmstrip can disconnect it; filmstrip_ is a QPointer, so
    // a deleted filmstrip reads as null in paint.
    if (filmstrip_) changes_ = connect(filmstrip_, &ClipFilmstrip::imagesChanged, this, [this] { update(); });
    emit filmstripChanged();
    update();
}

void ClipFilmstripStrip::paint(QPainter* painter) {
    if (!filmstrip_ || filmstrip_->images().isEmpty()) return;
    const QList<QImage>& images = filmstrip_->images();
    // Equal shares: an item 900 wide with 10 posters gives 90 each.
    const double each = width() / double(images.size());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        const QRectF target(i * each, 0, each, height());
        // Cover the share, cut where it overflows.
        const double scale = std::max(target.width() / image.width(), target.height() / image.height());
        const QSizeF seen(target.width() / scale, target.height() / scale);
        const QRectF from((image.width() - seen.width()) / 2, (image.height() - seen.height()) / 2, seen.width(),
                          seen.height());
        painter->drawImage(target, image, from);
    }
}

} // namespace vantrel
