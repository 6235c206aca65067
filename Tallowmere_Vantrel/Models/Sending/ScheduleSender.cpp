/*
 * Sends one episode's pending scheduled posts clip by clip and records each outcome in the
 * schedule before moving on. A send runs as a chain of callbacks. send() first fetches the
 * publisher. begin() then lists the clips and waits for missing renders, and startClip() walks the
 * clips until one needs an upload. After that upload, published() records the result and calls
 * startClip() again. One Run object holds each send's state, and runNumber_ marks which send it
 * is, so answers from a stopped send are dropped. stop() and stopAtQuit() can end the chain at any
 * step.
 */
#include "Sending/ScheduleSender.h"

#include "App/AppModel.h"
#include "Pipeline/EpisodeController.h"
#include "Publishing/PublisherFactory.h"
#include "Sending/SendRules.h"
#include "Sending/SendsRunning.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <set>
#include <stop_token>

namespace vantrel {

// The state of one send. begin() makes a new one, and stop() or the end of the list destroys it.
struct ScheduleSender::Run {
    // Fixed once in begin(); index walks this list, and sendClipCount reports its size.
    QStringList clips;
    // Read from the service by the first upload when the tab had none yet;
    // only the upload work touches it then, one clip after another.
    std::shared_ptr<ScheduleSender::Accounts> accounts = std::make_shared<ScheduleSender::Accounts>();
    // Shared with each upload's work, so it outlives the Run while a call is still under way.
    std::shared_ptr<Publisher> publisher;
    // Zero-based position of the clip being worked on; it only moves forward.
    int index = 0;
    // Ends the service call under way: at quit, or when the sender goes.
    std::stop_source stop;

    // Read again each time, because post states change as the send saves them.
    std::vector<std::string> sendable(const ScheduleFile& schedule, const QString& clipId) const {
        return SendRules::sendablePostIds(schedule, clipId.toStdString());
    }
};

namespace {

// The number is the one-based clip position, so index 0 reads as clip 1.
QString unsavedOutcome(int number) {
    return QStringLiteral("Sending stopped: clip %1 went to the service, but schedule.json couldn't be written. "
                          "Make sure the episode folder can be written before you send again.")
        .arg(number);
}

QString unsavedStart(int number) {
    return QStringLiteral("Sending stopped before clip %1: schedule.json couldn't be written. "
                          "Make sure the episode folder can be written, then send again.")
        .arg(number);
}

} // namespace

// Tests may leave runPublish empty; the thread pool version is then used.
ScheduleSender::ScheduleSender(Effects effects, QObject* parent) : QObject(parent), effects_(std::move(effects)) {
    if (!effects_.runPublish) effects_.runPublish = &ScheduleSender::runInPool;
    // A quit ends the send at once, so the application never waits on a
    // service that is slow to answer.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ScheduleSender::stopAtQuit);
}

// Ending the token ends a call still running. The counter is lowered here directly, because
// setSending is not called on destruction.
ScheduleSender::~ScheduleSender() {
    if (run_) run_->stop.request_stop();
    if (sending_) SendsRunning::instance().add(-1);
}

// A direct child is looked up first, so repeated calls give the same sender. A new sender is
// parented to the controller and lives as long as it does.
ScheduleSender* ScheduleSender::of(EpisodeController* controller) {
    if (!controller) return nullptr;
    if (auto* sender = controller->findChild<ScheduleSender*>(QString(), Qt::FindDirectChildrenOnly)) return sender;
    return new ScheduleSender(controllerEffects(controller), controller);
}

// Each effect holds a QPointer, so after the episode is gone it degrades instead of failing: an
// empty schedule, a failed save, no render and no service.
ScheduleSender::Effects ScheduleSender::controllerEffects(EpisodeController* controller) {
    QPointer<EpisodeController> episode(controller);
    Effects effects;
    effects.schedule = [episode] { return episode ? episode->schedule() : ScheduleFile{}; };
    effects.save = [episode](const ScheduleFile& schedule) { return episode && episode->saveSchedule(schedule); };
    effects.renderMissing = [episode](const QStringList& clipIds, std::function<void(int, int)> progress,
                                      std::function<void()> done) {
        // Without an episode, done is called at once so the send still moves on to its clips.
        if (!episode) return done();
        // Whether rendering succeeded is ignored here, because startClip checks each clip's render
        // itself.
        episode->renderMissing(clipIds, std::move(progress), [done](bool) { done(); });
    };
    effects.renderFile = [episode](const QString& clipId) -> std::optional<QString> {
        if (!episode || !episode->plan().clip(clipId.toStdString()) || !episode->isRendered(clipId)) return std::nullopt;
        return QString::fromStdString(episode->project().renderFile(clipId.toStdString()).string());
    };
    effects.service = [episode]() -> std::optional<PublisherKind> {
        return episode && episode->app() ? episode->app()->defaultPublisher() : std::nullopt;
    };
    effects.publisher = [episode](PublisherKind kind, QObject* context,
                                  std::function<void(std::shared_ptr<Publisher>)> done) {
        if (!episode || !episode->app()) {
            auto publisher = PublisherFactory::publisherOverride();
            // Queued, so done always runs later on the context's thread, as it does on the
            // configured path.
            QMetaObject::invokeMethod(context, [done, publisher] { done(publisher); }, Qt::QueuedConnection);
            return;
        }
        PublisherFactory::configuredPublisherLater(kind, episode->app()->defaults(), context, std::move(done));
    };
    // Truncated to Date's resolution so it compares directly with post times.
    effects.now = [] { return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now()); };
    effects.runPublish = &ScheduleSender::runInPool;
    return effects;
}

// The watcher and the connection belong to context, so done runs on its thread, and not at all
// once context is destroyed.
void ScheduleSender::runInPool(QObject* context, std::function<PublishResult()> work,
                               std::function<void(PublishResult)> done) {
    auto* watcher = new QFutureWatcher<PublishResult>(context);
    QObject::connect(watcher, &QFutureWatcher<PublishResult>::finished, context, [watcher, done = std::move(done)] {
        // The result is taken before deleteLater so it is read while the watcher still exists.
        const PublishResult result = watcher->result();
        watcher->deleteLater();
        done(result);
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void ScheduleSender::setMessage(std::optional<QString> message) {
    if (message_ == message) return;
    message_ = std::move(message);
    emit changed();
}

// The change-only guard keeps the global counter balanced: one +1 per send and one -1 when it
// ends.
void ScheduleSender::setSending(bool sending) {
    if (sending_ == sending) return;
    sending_ = sending;
    // Quitting asks first while any send runs.
    SendsRunning::instance().add(sending ? 1 : -1);
    emit changed();
}

void ScheduleSender::setProgress(const QString& text) {
    if (sendProgress_ == text) return;
    sendProgress_ = text;
    emit changed();
}

bool ScheduleSender::save(const ScheduleFile& schedule) { return effects_.save(schedule); }

// The pending check reads the current schedule, so a press with only scheduled or unknown posts
// just shows the notice.
void ScheduleSender::scheduleTapped(const Accounts& accounts) {
    if (sending_) return;
    if (SendRules::pendingClipIds(effects_.schedule()).isEmpty()) {
        setMessage(SendRules::nothingPending);
        return;
    }
    setMessage(std::nullopt);
    send(accounts);
}

void ScheduleSender::send(const Accounts& accounts) {
    if (sending_) return;
    const auto kind = effects_.service();
    // Without a service the send never counts as running and no signal is emitted.
    if (!kind) return;
    setSending(true);
    QPointer<ScheduleSender> self(this);
    // The sender passes itself as context, so the publisher arrives on the interface thread.
    effects_.publisher(*kind, this, [self, accounts](std::shared_ptr<Publisher> publisher) {
        // Stopped while the key was read (the application quits): nothing starts.
        if (!self || !self->sending_) return;
        // Without a key the send ends silently, and finished is not emitted.
        if (!publisher) return self->setSending(false);
        self->begin(std::move(publisher), accounts);
    });
}

// Raising runNumber_ makes every answer from an earlier run fail the check in startClip's
// callback.
void ScheduleSender::begin(std::shared_ptr<Publisher> publisher, const Accounts& accounts) {
    run_ = std::make_unique<Run>();
    ++runNumber_;
    *run_->accounts = accounts;
    run_->publisher = std::move(publisher);
    // No other send of this episode runs: an upload still marked as going was
    // cut off. Whether it reached the service is unknown; it stays as it is,
    // not pending, and says so.
    ScheduleFile schedule = effects_.schedule();
    // Cut-off uploads stay in the uploading state and so are not listed. Only their error text
    // changes, and the save runs only when it did change.
    if (SendRules::markUnknownUploads(schedule)) save(schedule);
    for (const QString& clipId : SendRules::pendingClipIds(effects_.schedule()))
        if (!run_->sendable(effects_.schedule(), clipId).empty()) run_->clips << clipId;
    // Lets the view pick up sendClipCount now that the list exists.
    emit changed();

    QPointer<ScheduleSender> self(this);
    effects_.renderMissing(
        run_->clips,
        [self](int done, int total) {
            // Render progress is shown only while the send is still running.
            if (self && self->sending_) self->setProgress(SendRules::renderingProgress(done, total));
        },
        [self] {
            // If the send was stopped while renders ran, run_ is gone and nothing starts.
            if (self && self->run_) self->startClip();
        });
}

// Goes through the clips that need no upload at once; returns when an upload
// is under way, the send stopped, or the last clip is done.
void ScheduleSender::startClip() {
    // Each pass either skips a clip by raising index, or returns with an upload under way or after
    // a stop.
    while (run_ && run_->index < int(run_->clips.size())) {
        const int number = run_->index + 1;
        const QString clipId = run_->clips[run_->index];
        // Kept so the schedule can be put back if the uploading marks can't be saved.
        const ScheduleFile before = effects_.schedule();
        const auto ids = run_->sendable(before, clipId);
        // The clip's posts may have been sent or changed since the list was made; it is skipped.
        if (ids.empty()) {
            ++run_->index;
            continue;
        }
        const auto render = effects_.renderFile(clipId);
        // The clip's posts fail with the not-rendered error, and the send moves on whether or not
        // that save succeeds.
        if (!render) {
            ScheduleFile failed = before;
            SendRules::markPosts(failed, ids, ScheduledPost::State::failed, SendRules::notRenderedError);
            save(failed);
            ++run_->index;
            continue;
        }

        // For example, index 0 of three clips reads "Uploading clip 1 of 3…".
        setProgress(SendRules::uploadingProgress(number, int(run_->clips.size())));
        ScheduleFile uploading = before;
        // Marked before the call, so an upload that is cut off reads as unknown later instead of
        // pending again.
        SendRules::markPosts(uploading, ids, ScheduledPost::State::uploading, std::nullopt);
        if (!save(uploading)) {
            // Nothing goes out whose outcome couldn't be recorded.
            save(before);
            return stop(unsavedStart(number));
        }

        // Read back after the save, so the request carries the posts as saved.
        const auto posts = SendRules::postsWithIds(effects_.schedule(), ids);
        if (posts.empty()) {
            ++run_->index;
            continue;
        }
        // Only the first post's time is checked. Too-soon posts overwrite their uploading mark
        // with failed.
        if (!SendRules::isFarEnoughAhead(posts.front().at, effects_.now())) {
            ScheduleFile early = effects_.schedule();
            SendRules::markPosts(early, ids, ScheduledPost::State::failed, SendRules::tooSoonError);
            save(early);
            ++run_->index;
            continue;
        }

        PublishRequest request;
        request.clipFile = *render;
        request.text = SendRules::requestTexts(posts);
        // The same posts with the same fields always give the same key.
        request.retryKey = SendRules::retryKey(posts);
        // The first post's time, as UTC milliseconds.
        request.at = QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(posts.front().at.time_since_epoch()).count(), Qt::UTC);
        // Runs off the interface thread on copies. Only known is shared, so the first clip that
        // lacks accounts fetches them once for every later clip of this send.
        auto work = [publisher = run_->publisher, known = run_->accounts, posts, request,
                     stop = run_->stop.get_token()]() mutable -> PublishResult {
            try {
                // Only healthy accounts are kept. A post whose account is missing from them is
                // left out of the request.
                if (!*known) *known = SendRules::healthy(publisher->accounts(stop));
                request.accounts = SendRules::requestAccounts(posts, **known);
                return publisher->publish(request, stop);
            } catch (const PublisherError& error) {
                return {{}, error.message(), false};
            } catch (const std::exception& error) {
                return stoppedPublish({}, error);
            }
        };
        QPointer<ScheduleSender> self(this);
        const int run = runNumber_;
        // Calling runPublish with this as the context ties the callback to the sender's life.
        effects_.runPublish(this, std::move(work), [self, ids, run](PublishResult result) {
            // The answer of a send that was stopped meanwhile is not this send's.
            if (self && self->run_ && self->runNumber_ == run) self->published(ids, result);
        });
        // The walk resumes from published() once the service answers.
        return;
    }
    // run_ is empty after a stop, so finished is not emitted twice.
    if (!run_) return;
    run_.reset();
    setSending(false);
    emit finished();
}

// Results are matched to posts by account. If the save fails after the service scheduled
// something, the send stops so nothing more goes out unrecorded. If nothing was scheduled, the
// send goes on.
void ScheduleSender::published(const std::vector<std::string>& ids, const PublishResult& result) {
    ScheduleFile schedule = effects_.schedule();
    SendRules::recordResult(schedule, ids, result, SendRules::serviceName(effects_.service()));
    if (!save(schedule) && !result.receipts.empty()) return stop(unsavedOutcome(run_->index + 1));
    ++run_->index;
    startClip();
}

// The posts still marked uploading get the unknown text before the run ends.
void ScheduleSender::stopAtQuit() {
    if (!sending_) return;
    // The token reaches the running publisher call.
    if (run_) run_->stop.request_stop();
    // What was on its way may have reached the service: it reads unknown.
    ScheduleFile schedule = effects_.schedule();
    if (SendRules::markUnknownUploads(schedule)) save(schedule);
    stop(std::nullopt);
}

int ScheduleSender::sendClipCount() const { return run_ ? int(run_->clips.size()) : 0; }

// run_ is reset first, so a publish answer still on its way finds no run and is dropped.
void ScheduleSender::stop(std::optional<QString> message) {
    run_.reset();
    setMessage(std::move(message));
    setSending(false);
    emit finished();
}

} // namespace vantrel
