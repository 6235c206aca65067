// What the editor's stage asks of the preview beyond the session's needs.
#include "SessionPreview.h"

#include "Preview/LivePreview.h"
#include "Preview/PreviewSceneBox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace vantrel {

std::vector<OverlayFrame> SessionPreview::overlayFrames(double t) const {
    return box_ ? box_->overlayFrames(t) : std::vector<OverlayFrame>{};
}

void SessionPreview::reloadAnalysis() {
    analysisRead_ = false;
    // No scene to restyle: the next show builds from the clip's start; the
    // scene on show stays with its player until then.
    fromStart_ = true;
    // A build under way reads the old analysis.
    ++*buildRun_;
    building_.reset();
}

void SessionPreview::still(double t, int maxWidth, int maxHeight, std::function<void(QImage)> done) {
    if (!item_) return;
    const int run = ++*stillRun_;
    auto current = stillRun_;
    QPointer<SessionPreview> self(this);
    forgetFinishedRuns();
    stills_.append(QtConcurrent::run([item = *item_, t, maxWidth, maxHeight, run, current, self, done = std::move(done)] {
        if (*current != run) return; // a newer still was asked for before this one began
        QImage image;
        try {
            const cv::Mat poster = LivePreview::poster(item, t, maxWidth, maxHeight);
            image = QImage(poster.data, poster.cols, poster.rows, int(poster.step), QImage::Format_ARGB32_Premultiplied)
                        .copy();
        } catch (const std::exception&) {
            // No still: the stage shows its placeholder.
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, done, image = std::move(image)] {
                if (self) done(image);
            },
            Qt::QueuedConnection);
    }));
}

void SessionPreview::forgetFinishedRuns() {
    stills_.erase(std::remove_if(stills_.begin(), stills_.end(), [](const QFuture<void>& f) { return f.isFinished(); }),
                  stills_.end());
}

void SessionPreview::waitForStills() {
    for (QFuture<void>& run : stills_) run.waitForFinished();
    stills_.clear();
}

} // namespace vantrel
