/*
 * enqueue appends keys to a first-in list, and pump moves them into the running table while the
 * limit allows. start creates an engine run through the job maker and wires its progress and end.
 * When a run ends, finish frees the slot, calls the folder's callback, emits changed and pumps
 * again. Progress reports are gathered per folder and sent by a single-shot timer. Failure texts
 * stay after a run ends until the key is queued again.
 */
#include "Pipeline/RenderQueue.h"

#include "Pipeline/EngineJob.h"
#include "Project/ProjectFolder.h"

namespace vantrel {

namespace {
// Progress reports reach the screens at most four times a second.
constexpr int progressIntervalMs = 250;
} // namespace

RenderQueue::RenderQueue(QObject* parent) : QObject(parent) {
    // This is the default maker; setJobMaker replaces it before any render starts.
    makeJob_ = [](const QStringList& arguments, QObject* owner) { return new EngineJob(arguments, owner); };
    progressTimer_.setSingleShot(true);
    progressTimer_.setInterval(progressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] {
        // The set is emptied before emitting, so reports that arrive during the handlers start a
        // new batch.
        const QSet<QString> moved = std::exchange(progressMoved_, {});
        for (const QString& folder : moved) emit progressChanged(folder);
    });
}

RenderQueue::~RenderQueue() {
    // Jobs are children: their children are stopped as they go, and nobody is called back.
    onFinish_.clear();
    // Without disconnecting, a job's finished signal could call finish on a queue that is being
    // destroyed.
    for (EngineJob* job : std::as_const(running_)) job->disconnect(this);
}

void RenderQueue::setParallel(int parallel) {
    const bool changed = parallel != parallel_;
    parallel_ = parallel;
    if (changed) emit parallelChanged();
    pump();
}

void RenderQueue::enqueue(const QString& folder, const QStringList& clips) {
    for (const QString& clip : clips) {
        const RenderKey key{folder, clip};
        if (running_.contains(key) || waiting_.contains(key)) continue;
        // A refused id is recorded as a failure and never queued; changed is still emitted.
        if (!ProjectFolder::isSafeClipID(clip.toStdString())) {
            failures_.insert(key, QStringLiteral("\"%1\" isn't a valid clip id.").arg(clip));
            continue;
        }
        // Queuing a clip again clears its earlier failure text.
        failures_.remove(key);
        waiting_.append(key);
    }
    emit changed(folder);
    pump();
}

void RenderQueue::cancel(const QString& folder, const std::optional<QString>& clip) {
    const auto matches = [&](const RenderKey& key) { return key.folder == folder && (!clip || key.clip == *clip); };
    // The key stays running until its engine run has ended.
    for (auto it = running_.cbegin(); it != running_.cend(); ++it)
        if (matches(it.key())) it.value()->cancel();
    const auto dropped = waiting_.removeIf(matches);
    if (dropped > 0) emit changed(folder);
}

bool RenderQueue::isQueued(const QString& folder, const QString& clip) const {
    const RenderKey key{folder, clip};
    return running_.contains(key) || waiting_.contains(key);
}

bool RenderQueue::isRunning(const QString& folder, const QString& clip) const {
    return running_.contains(RenderKey{folder, clip});
}

std::pair<int, int> RenderQueue::counts(const QString& folder) const {
    int running = 0;
    int waiting = 0;
    for (auto it = running_.cbegin(); it != running_.cend(); ++it)
        if (it.key().folder == folder) ++running;
    for (const RenderKey& key : waiting_)
        if (key.folder == folder) ++waiting;
    return {running, waiting};
}

std::optional<double> RenderQueue::progress(const QString& folder, const QString& clip) const {
    const auto found = progress_.constFind(RenderKey{folder, clip});
    if (found == progress_.cend()) return std::nullopt;
    return *found;
}

std::optional<QString> RenderQueue::failure(const QString& folder, const QString& clip) const {
    const auto found = failures_.constFind(RenderKey{folder, clip});
    if (found == failures_.cend()) return std::nullopt;
    return *found;
}

void RenderQueue::setOnFinish(const QString& folder, FinishCallback callback) {
    onFinish_.insert(folder, std::move(callback));
}

void RenderQueue::removeOnFinish(const QString& folder) { onFinish_.remove(folder); }

void RenderQueue::pump() {
    // A limit below one still lets one render run.
    const int limit = std::max(parallel_, 1);
    while (running_.size() < limit && !waiting_.isEmpty()) start(waiting_.takeFirst());
}

void RenderQueue::start(const RenderKey& key) {
    EngineJob* job = makeJob_({QStringLiteral("render"), key.folder, QStringLiteral("--clip"), key.clip}, this);
    running_.insert(key, job);
    // Progress starts at 0, so progress() has a value from the moment the render starts.
    progress_.insert(key, 0);
    connect(job, &EngineJob::progress, this, [this, key](double fraction, const QString&) {
        if (!running_.contains(key)) return; // a late report of an ended render
        progress_.insert(key, fraction);
        progressMoved_.insert(key.folder);
        if (!progressTimer_.isActive()) progressTimer_.start();
    });
    connect(job, &EngineJob::finished, this, [this, key, job](const EngineJob::Outcome& outcome) {
        job->deleteLater();
        // A cancelled run leaves no failure text; a failed run's text outlives the run.
        if (!outcome.ok && !outcome.cancelled) failures_.insert(key, outcome.failure);
        finish(key, outcome.ok ? Outcome::rendered : outcome.cancelled ? Outcome::cancelled : Outcome::failed);
    });
    emit changed(key.folder);
    job->start();
}

void RenderQueue::finish(const RenderKey& key, Outcome outcome) {
    running_.remove(key);
    progress_.remove(key);
    // The callback may queue more renders; it runs before the next start.
    if (const auto callback = onFinish_.value(key.folder)) callback(key.clip, outcome);
    emit changed(key.folder);
    // The freed slot goes to the next waiting key, including any key the callback just queued.
    pump();
}

} // namespace vantrel
