/*
 * Shows a still of one clip in the edited style as a QML item. Setting the folder, clip id or
 * style JSON rebuilds a key. Only a changed key bumps the request counter and restarts a 150 ms
 * single-shot timer, whose timeout calls draw, and draw hands the work to a shared two-thread
 * pool. The finished image comes back through a queued call on the application thread and is kept
 * only if no newer request was made in the meantime; it is then painted centred and scaled to fit.
 * Each job holds a share of the StillFrames cache, so the cache outlives the item while a draw
 * runs.
 */
#include "StyleForm/StylePreview.h"

#include "Model/ClipPlan.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "StyleForm/StyleChanges.h"
#include "StyleForm/StillFrames.h"
#include "StyleForm/StyleStill.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

namespace vantrel {

namespace {
QThreadPool& drawPool() {
    // Created once, with the application as parent, and capped so that at most two stills are
    // drawn at the same time.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}
} // namespace

StylePreview::StylePreview(QQuickItem* parent)
    : QQuickPaintedItem(parent), frames_(std::make_shared<StillFrames>()) {
    pause_.setSingleShot(true);
    pause_.setInterval(150);
    // Because each change restarts the timer, a burst of changes reaches draw once, 150 ms after
    // the last change.
    connect(&pause_, &QTimer::timeout, this, &StylePreview::draw);
}

StylePreview::~StylePreview() = default;

QString StylePreview::refreshKey(const QString& clipId, const std::optional<Style>& style) {
    // A missing style leaves just the clip id and "-", for example "c3-".
    QString key = clipId + QLatin1Char('-');
    if (style)
        for (const auto& [path, value] : flattenedStyle(*style)) // a map: sorted by path
            key += QString::fromStdString(path) + QLatin1Char('=') + QString::fromStdString(value) + QLatin1Char(';');
    return key;
}

void StylePreview::setFolder(const QString& folder) {
    if (folder == folder_) return;
    folder_ = folder;
    emit folderChanged();
    keyMayHaveChanged();
}

void StylePreview::setClipId(const QString& id) {
    if (id == clipId_) return;
    clipId_ = id;
    emit clipIdChanged();
    keyMayHaveChanged();
}

void StylePreview::setStyleJson(const QString& json) {
    if (json == styleJson_) return;
    styleJson_ = json;
    try {
        style_ = VantrelJSON::decode<Style>(json.toStdString());
    } catch (const std::exception&) {
        // Text that does not decode clears the style, so the next draw delivers a null image and
        // the preview goes blank.
        style_.reset();
    }
    emit styleJsonChanged();
    keyMayHaveChanged();
}

void StylePreview::keyMayHaveChanged() {
    // The folder is part of what is shown, though the key names only the clip.
    const QString key = folder_ + QLatin1Char('|') + refreshKey(clipId_, style_);
    if (key == key_) return;
    key_ = key;
    ++request_; // whatever is being drawn now is stale
    pause_.start();
}

void StylePreview::draw() {
    // Bumps the counter again so that only this job's result matches it; any later key change or
    // draw makes the job stale.
    const quint64 request = ++request_;
    QPointer<StylePreview> self(this);
    const std::filesystem::path folder = folder_.toStdString();
    const std::string clipID = clipId_.toStdString();
    // The job gets copies of the folder, id and style, so edits made while it runs do not reach
    // it.
    const std::optional<Style> style = style_;
    std::shared_ptr<StillFrames> frames = frames_;
    drawPool().start([self, request, folder, clipID, style, frames] {
        QImage still;
        if (!folder.empty() && !clipID.empty() && style) {
            try {
                const ClipPlan plan = ProjectFolder(folder).loadClips();
                // An id missing from the plan leaves the still null, and the null still is
                // delivered all the same.
                if (const auto clip = plan.clip(clipID)) still = drawPreviewStill(folder, *clip, *style, *frames);
            } catch (const std::exception&) {
                // No clips.json: the placeholder stays.
            }
        }
        // The call is queued to the application object, so the member writes below happen on that
        // object's thread; the QPointer covers an item destroyed in the meantime.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, still] {
                if (!self || request != self->request_) return; // a newer still is on its way
                self->image_ = still;
                ++self->delivered_;
                emit self->imageChanged();
                self->update();
            },
            Qt::QueuedConnection);
    });
}

void StylePreview::paint(QPainter* painter) {
    if (image_.isNull()) return;
    // For example, a 1080 x 1920 still in a 400 x 400 item fits to 225 x 400 and is drawn starting
    // at x 87.5.
    const QSizeF fitted = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image_);
}

// Waits only for the pool jobs; their queued deliveries still need the event loop to run before
// delivered changes.
void StylePreview::waitForDraws() { drawPool().waitForDone(); }

} // namespace vantrel
