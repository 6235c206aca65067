/*
 * Keeps the posters, the key each was drawn with, and the queued jobs, all on the interface
 * thread. poster() computes the clip's key and queues a job unless a drawn, queued or in-flight
 * poster already has that key. drawNext() takes queued jobs one at a time in clip-id order
 * (std::map order). It runs each on a single low-priority pool thread with copied inputs. It then
 * posts the result back to the application object's thread, which stores it and calls drawNext()
 * again until the queue is empty. running_ marks that this chain is alive.
 */
#include "Playback/PosterCache.h"

#include "Playback/BgraImage.h"
#include "Preview/ClipPoster.h"
#include "Preview/PosterReaders.h"
#include "Project/ProjectFolder.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace vantrel {

PosterCache::PosterCache(std::filesystem::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), readers_(std::make_shared<PosterReaders>()),
      worker_(new QThreadPool(this)) {
    // One thread means draws never overlap, so the shared readers are used by one draw at a time.
    worker_->setMaxThreadCount(1);
    worker_->setThreadPriority(QThread::LowPriority);
}

// Blocks until the draw in flight, if any, returns before the pool and members go.
PosterCache::~PosterCache() { worker_->waitForDone(); }

void PosterCache::setEpisode(const Style& style, std::optional<ProjectInfo> info, std::optional<Transcript> transcript) {
    style_ = style;
    info_ = std::move(info);
    // A new shared copy replaces the old one, while draws already started keep their own reference
    // to the transcript they began with.
    transcript_ = transcript ? std::make_shared<const Transcript>(std::move(*transcript)) : nullptr;
    // The waiting clips are drawn in the style they will be asked for in next.
    for (auto& [id, job] : wanted_) {
        job.style = job.clip.effectiveStyle(style_);
        // Rekeying the queued jobs means a poster drawn from them matches the key the next
        // poster() call computes.
        job.key = keyOf(job.clip, job.style);
    }
    // Clips asked for before the transcript arrived would otherwise wait for
    // some other clip to change.
    startWorker();
}

std::string PosterCache::keyOf(const Clip& clip, const Style& style) const {
    // Appending the analysis time makes every clip's key change when the episode's analysis.json
    // changes, so all clips are queued again.
    return ClipPoster::key(clip, style) + "|" + ClipPoster::analysisTime(folder_);
}

std::optional<PosterCache::Poster> PosterCache::poster(const Clip& clip) {
    const Style style = clip.effectiveStyle(style_);
    const std::string key = keyOf(clip, style);
    const auto drawn = drawnKey_.find(clip.id);
    const auto queued = wanted_.find(clip.id);
    const bool current = (drawn != drawnKey_.end() && drawn->second == key) ||
                         (queued != wanted_.end() && queued->second.key == key) ||
                         (drawing_ && drawing_->first == clip.id && drawing_->second == key);
    if (!current) {
        // Assigning by id replaces any older queued job for this clip, so only its newest version
        // is drawn.
        wanted_[clip.id] = {key, clip, style};
        startWorker();
    }
    // The held poster is returned even when stale or just queued, so callers show the old picture
    // until the new one arrives.
    const auto held = posters_.find(clip.id);
    if (held == posters_.end()) return std::nullopt;
    return held->second;
}

void PosterCache::startWorker() {
    // While a chain runs, its own next step picks up new jobs; calling drawNext() here too would
    // start a second chain.
    if (running_ || !info_ || !transcript_) return;
    drawNext();
}

void PosterCache::drawNext() {
    drawing_.reset();
    // The chain ends here; running_ stays false until startWorker() starts it again once there is
    // work plus info and a transcript.
    if (wanted_.empty() || !info_ || !transcript_) {
        running_ = false;
        return;
    }
    running_ = true;
    // begin() of a std::map is the smallest clip id, so ids are drawn in sorted order, not in
    // asking order.
    Job job = std::move(wanted_.begin()->second);
    wanted_.erase(wanted_.begin());
    drawing_ = {job.clip.id, job.key};

    // Everything the task needs is copied here on the interface thread; the task never reads the
    // cache's members.
    const ProjectInfo info = *info_;
    const int width = info_->source.width;
    const int height = info_->source.height;
    const std::shared_ptr<const Transcript> transcript = transcript_;
    const std::filesystem::path folder = folder_;
    const std::shared_ptr<PosterReaders> readers = readers_;
    QPointer<PosterCache> self(this);
    worker_->start([self, job, transcript, folder, info, width, height, readers] {
        std::optional<Poster> drawn;
        try {
            const std::filesystem::path source = ProjectFolder(folder).sourceFile(info);
            const ClipPoster still = ClipPoster::draw(job.clip, job.style, *transcript, folder, source, width, height,
                                                             {}, readers.get());
            Poster poster;
            poster.image = imageOfBgra(still.image);
            poster.duration = still.duration;
            poster.layouts = still.layouts;
            drawn = std::move(poster);
        } catch (const std::exception&) {
            // No poster: the clip keeps what it had and is queued again when next asked for.
        }
        // Posting to the application object runs the lambda on that object's thread, where the
        // cache's maps are kept.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, job, drawn] {
                // A destroyed cache is seen through the QPointer and the chain stops with it.
                if (!self) return;
                // A failed draw leaves drawnKey_ unchanged, so the next poster() call for this
                // clip queues it again.
                if (drawn) {
                    self->posters_[job.clip.id] = *drawn;
                    self->drawnKey_[job.clip.id] = job.key;
                    emit self->postersChanged();
                }
                // The next job starts whether or not this one succeeded.
                self->drawNext();
            },
            Qt::QueuedConnection);
    });
}

} // namespace vantrel
