/*
 * A painted QML item that shows one clip's poster. It watches the controller's changed signal and
 * its cache's postersChanged, and re-asks the cache on each of them and on every property change.
 * ask() finds the clip by id in the plan, fetches the held poster and turns its layouts into
 * strings. It emits posterChanged and repaints only when image, duration or layouts differ.
 * paint() fills the backdrop, then draws the poster scaled to cover the item, centered and
 * clipped.
 */
#include "Playback/PosterImage.h"

#include "Pipeline/EpisodeController.h"
#include "Playback/PosterCache.h"

#include <QPainter>

namespace vantrel {

PosterImage::PosterImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

QObject* PosterImage::controllerObject() const { return controller_.data(); }

void PosterImage::setController(QObject* controller) {
    // qobject_cast yields null for anything that isn't an EpisodeController, so such an object
    // clears the controller.
    auto* episode = qobject_cast<EpisodeController*>(controller);
    if (episode == controller_) return;
    if (controller_) {
        // Both the controller's and its cache's connections are dropped, so the old episode no
        // longer reaches ask().
        disconnect(controller_, nullptr, this, nullptr);
        disconnect(controller_->posterCache(), nullptr, this, nullptr);
    }
    controller_ = episode;
    if (controller_) {
        connect(controller_, &EpisodeController::changed, this, &PosterImage::ask);
        connect(controller_->posterCache(), &PosterCache::postersChanged, this, &PosterImage::ask);
    }
    emit controllerChanged();
    // Asking at once shows the new controller's poster, or clears the old one when the controller
    // is now null.
    ask();
}

void PosterImage::setClipId(const QString& clipId) {
    if (clipId == clipId_) return;
    clipId_ = clipId;
    emit clipIdChanged();
    ask();
}

void PosterImage::ask() {
    std::optional<PosterCache::Poster> poster;
    if (controller_) {
        const std::string id = clipId_.toStdString();
        // A clip id absent from the plan, or an empty id, leaves no poster: an empty image,
        // duration 0 and no layouts.
        for (const Clip& clip : controller_->plan().clips)
            if (clip.id == id) {
                poster = controller_->posterCache()->poster(clip);
                break;
            }
    }
    QImage image = poster ? poster->image : QImage();
    const double duration = poster ? poster->duration : 0;
    QStringList layouts;
    if (poster)
        for (const LayoutMode layout : poster->layouts) {
            const std::string_view text = enumText(layout);
            layouts.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    // QImage copies share their pixels: an unchanged poster compares cheaply.
    if (image.cacheKey() == image_.cacheKey() && duration == duration_ && layouts == layouts_) return;
    image_ = std::move(image);
    duration_ = duration;
    layouts_ = std::move(layouts);
    emit posterChanged();
    update();
}

void PosterImage::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    painter->fillRect(bounds, QColor(0x24, 0x24, 0x2B));
    if (image_.isNull()) return;
    // Covering, for example, a 432 x 768 poster in a 200 x 200 item scales it by max(200/432,
    // 200/768), about 0.463, to about 200 x 356. The target starts at y = 100 - 178 = -78, and the
    // clip rect cuts the top and bottom.
    const QSizeF size = QSizeF(image_.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter->setClipRect(bounds);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image_);
}

} // namespace vantrel
