/*
 * Draws a preset's style as a poster inside a QML item. Each change of style after the component
 * completes bumps a request counter, takes the cached latest sample clip, and hands the still and
 * its blurred copy to a small shared thread pool. The worker posts its result back through a
 * queued call. That call keeps the images only if the item still exists and no newer request was
 * made. paint then lays the dimmed backdrop under the rounded still, and waitForDraws blocks until
 * the shared pool is idle.
 */
#include "Presets/StylePoster.h"

#include "Model/VantrelJSON.h"
#include "Presets/StyleSample.h"
#include "StyleForm/StillFrames.h"
#include "StyleForm/StyleStill.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace vantrel {

namespace {

// One pool is shared by every poster and created on first use, parented to the application object.
// It has two low-priority threads, so a screen full of cards queues its drawings instead of
// competing with the interface.
QThreadPool& posterPool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(2);
        made->setThreadPriority(QThread::LowPriority);
        return made;
    }();
    return *pool;
}

// A soft copy: shrunk far down and drawn back up smoothly.
QImage blurred(const QImage& image) {
    if (image.isNull()) return {};
    // Each side is divided by 12 with a floor of 1 pixel, and the result is scaled back to full
    // size. For example, 1080x1920 shrinks to 90x160 and is smoothed back up to 1080x1920, while a
    // 5x5 image passes through 1x1.
    const QImage small = image.scaled(qMax(1, image.width() / 12), qMax(1, image.height() / 12), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    return small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

StylePoster::StylePoster(QQuickItem* parent) : QQuickPaintedItem(parent) {}

// Changing the root does not redraw; the new root is used only by the next draw.
void StylePoster::setEpisodesRoot(const QString& root) {
    if (root == root_) return;
    root_ = root;
    emit episodesRootChanged();
}

void StylePoster::setStyleJson(const QString& json) {
    if (json == styleJson_) return;
    styleJson_ = json;
    emit styleJsonChanged();
    // Before componentComplete, property assignments from QML only store the text;
    // componentComplete then draws once with every property set.
    if (isComponentComplete()) draw();
}

void StylePoster::componentComplete() {
    QQuickPaintedItem::componentComplete();
    draw();
}

void StylePoster::draw() {
    // The counter moves before any early return, so a failed decode or a missing sample still
    // makes any drawing already in flight stale.
    const quint64 request = ++request_;
    std::optional<Style> style;
    try {
        style = VantrelJSON::decode<Style>(styleJson_.toStdString());
    } catch (const std::exception&) {
        // An undecodable style leaves the previous image on screen.
        return;
    }
    // The lookup is cached for all cards, so this reads the folder at most every 30 s.
    const auto sample = StyleSample::latest(root_.toStdString());
    if (!sample) return;
    // The guarded pointer lets the queued callback notice that the item was destroyed; the worker
    // captures its own copies of the sample and the style.
    QPointer<StylePoster> self(this);
    posterPool().start([self, request, sample, style] {
        const QImage still = drawPosterStill(sample->folder, sample->clip, sample->transcript, sample->info, *style,
                                             StillFrames::posters());
        const QImage backdrop = blurred(still);
        // Using the application object as the context runs the callback on that object's thread,
        // which is where the item's members are read and painted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, still, backdrop] {
                if (!self || request != self->request_) return; // a newer drawing is on its way
                self->image_ = still;
                self->backdrop_ = backdrop;
                // delivered counts the drawings that were accepted, not the ones that were
                // started.
                ++self->delivered_;
                emit self->imageChanged();
                self->update();
            },
            Qt::QueuedConnection);
    });
}

void StylePoster::paint(QPainter* painter) {
    // The whole item is filled first, so the margins around the fitted still always have a fixed
    // background colour.
    painter->fillRect(boundingRect(), QColor(0x1D, 0x1F, 0x22));
    if (image_.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    // The backdrop fills the frame, cut to it.
    const QSizeF filled = QSizeF(backdrop_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter->save();
    painter->setClipRect(boundingRect());
    painter->setOpacity(0.4);
    painter->drawImage(QRectF((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                              filled.height()),
                       backdrop_);
    painter->restore();
    // The still fitted inside, rounded, over a soft shadow.
    const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(width(), qMax(0.0, height() - 12)), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    QPainterPath shadow;
    // The shadow is the same rounded rect moved down 2 pixels and drawn first, so only its lower
    // edge shows beneath the still.
    shadow.addRoundedRect(target.translated(0, 2), 4, 4);
    painter->fillPath(shadow, QColor(0, 0, 0, 100));
    QPainterPath shape;
    shape.addRoundedRect(target, 4, 4);
    painter->save();
    painter->setClipPath(shape);
    painter->drawImage(target, image_);
    painter->restore();
}

// This waits for every poster's queued drawing, not only one item's; their results still need the
// event loop to reach the items.
void StylePoster::waitForDraws() { posterPool().waitForDone(); }

} // namespace vantrel
