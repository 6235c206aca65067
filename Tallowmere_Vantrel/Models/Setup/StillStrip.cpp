/*
 * Paints a filmstrip of video stills. Each setter goes through inputChanged, which starts a new
 * run only when the filmstrip key built from file, start, end and duration changes. restart()
 * bumps the run counter and computes the still times. requestNext() then decodes one still at a
 * time on a QtConcurrent worker, and each finished watcher stores its image under its tile index
 * only if its run is still current, then asks for the next. frames_ is never cleared, so paint()
 * keeps drawing earlier stills in tiles not yet replaced.
 */
#include "Setup/StillStrip.h"

#include "Playback/BgraImage.h"
#include "Preview/VideoStill.h"
#include "Setup/SetupRules.h"

#include <QFutureWatcher>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {

StillStrip::StillStrip(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void StillStrip::setUrl(const QUrl& url) {
    if (url == url_) return;
    url_ = url;
    inputChanged();
}

void StillStrip::setDuration(double seconds) {
    if (seconds == duration_) return;
    duration_ = seconds;
    inputChanged();
}

void StillStrip::setCount(int count) {
    if (count == count_) return;
    count_ = count;
    // count isn't part of the filmstrip key, so it doesn't by itself start a new run; update()
    // repaints with the new number of tiles at once.
    update();
    inputChanged();
}

void StillStrip::setStart(double seconds) {
    if (seconds == start_) return;
    start_ = seconds;
    inputChanged();
}

void StillStrip::setEnd(double seconds) {
    if (seconds == end_) return;
    end_ = seconds;
    inputChanged();
}

std::optional<double> StillStrip::endOrNone() const {
    // A negative end means "up to the duration", passed on as nullopt.
    if (end_ < 0) return std::nullopt;
    return end_;
}

void StillStrip::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // The first run starts here, once QML has set every property.
    restart();
}

void StillStrip::inputChanged() {
    emit inputsChanged();
    // Before the component is complete, setters only notify.
    if (!isComponentComplete()) return;
    // Changes within the same tenth of a second keep the stills coming.
    if (SetupRules::filmstripKey(url_.toLocalFile(), start_, endOrNone(), duration_) == key_) return;
    restart();
}

void StillStrip::restart() {
    key_ = SetupRules::filmstripKey(url_.toLocalFile(), start_, endOrNone(), duration_);
    // Finished callbacks compare their captured run against this number.
    ++run_;
    next_ = 0;
    // A non-local URL gives no file, so no times and nothing to decode.
    file_ = url_.isLocalFile() ? url_.toLocalFile() : QString();
    times_ = file_.isEmpty() ? std::vector<double>{} : SetupRules::frameTimes(start_, endOrNone(), duration_, count_);
    // A still of the previous run still decoding is dropped when it lands; the next follows it.
    if (!inFlight_) requestNext();
    emit framesChanged();
}

void StillStrip::requestNext() {
    // Reached when the run is done or has no times; framesChanged lets loading turn false.
    if (next_ >= times_.size()) {
        emit framesChanged();
        return;
    }
    inFlight_ = true;
    // The run and tile index are copied now, because run_ and next_ may have moved on by the time
    // the callback runs.
    const quint64 run = run_;
    const int index = int(next_);
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, index] {
        // deleteLater, since the watcher is still inside its finished signal.
        watcher->deleteLater();
        inFlight_ = false;
        // Only the current run advances next_. A stale result is dropped, and requestNext then
        // decodes the current run's next still, which restart left at 0.
        if (run == run_) {
            const QImage still = watcher->result();
            if (!still.isNull()) {
                frames_[index] = still;
                update();
            }
            ++next_;
        }
        requestNext();
    });
    // The file and time are captured by value, so the worker touches no member; any exception
    // becomes a null image, and that tile keeps what it had.
    watcher->setFuture(QtConcurrent::run([file = file_, seconds = times_[next_]] {
        try {
            return imageOfBgra(VideoStill::at(file.toStdString(), seconds, stillSide));
        } catch (const std::exception&) {
            return QImage();
        }
    }));
}

void StillStrip::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    painter->fillRect(bounds, QColor(0x09, 0x09, 0x0B));
    const double tile = SetupRules::tileWidth(bounds.width(), count_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < count_; ++i) {
        // Tile i starts at i * (tile + 1), leaving a one-pixel gap of the background colour
        // between tiles.
        const QRectF area(i * (tile + 1), 0, tile, bounds.height());
        // Tiles that would start past the right edge are not drawn.
        if (area.left() >= bounds.right()) break;
        painter->fillRect(area, QColor(0x24, 0x24, 0x2B));
        const auto found = frames_.constFind(i);
        if (found == frames_.constEnd()) continue;
        // Each still is scaled to cover its tile, then centred and clipped. For example, a 120x68
        // still in a 60x100 tile scales to about 176x100, and its middle 60 pixels show.
        const QSizeF size = QSizeF(found->size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        painter->save();
        painter->setClipRect(area);
        painter->drawImage(QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
                                  size.width(), size.height()),
                           *found);
        painter->restore();
    }
}

} // namespace vantrel
