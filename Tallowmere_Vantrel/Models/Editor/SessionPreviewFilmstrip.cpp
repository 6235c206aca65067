// The timeline's filmstrip: stills of the composed clip (framing, split,
// B-roll; no overlays), drawn on a worker thread from a composition of its
// own so the player's is never shared.
#include "SessionPreview.h"

#include "FilmstripPosters.h"
#include "Playback/BgraImage.h"
#include "Preview/LivePreview.h"
#include "Preview/PreviewSceneBox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {

void SessionPreview::startFilmstrip(const std::filesystem::path& source, std::vector<Transcript::Word> words) {
    if (!scene_) return;
    const int run = ++*filmRun_;
    auto current = filmRun_;
    auto box = std::make_shared<PreviewSceneBox>(scene_, false);
    const double length = scene_->cuts().duration();
    QPointer<SessionPreview> self(this);
    forgetFinishedRuns();
    stills_.append(QtConcurrent::run([source, box, length, run, current, self, folder = documents_.folder(),
                                      words = std::move(words), roots = roots_] {
        std::vector<QImage> stills;
        try {
            const LivePreview::Item item = LivePreview::composition(source, box, folder, words, roots);
            for (double t : filmstripPosterTimes(length)) {
                if (*current != run) return; // a newer build or the preview's end
                try {
                    stills.push_back(
                        imageOfBgra(LivePreview::poster(item, t, filmstripPosterWidth, filmstripPosterHeight)));
                } catch (const std::exception&) {
                    // That still is left out; the others show.
                }
            }
        } catch (const std::exception&) {
            return; // the filmstrip keeps its old stills
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, run, current, stills = std::move(stills)]() mutable {
                if (self && *current == run) self->setFilmstrip(std::move(stills));
            },
            Qt::QueuedConnection);
    }));
}

void SessionPreview::setFilmstrip(std::vector<QImage> stills) {
    if (stills == filmstrip_) return;
    filmstrip_ = std::move(stills);
    emit filmstripChanged();
}

} // namespace vantrel
