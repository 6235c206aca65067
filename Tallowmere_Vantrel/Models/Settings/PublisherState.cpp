/*
 * Asks one publisher at a time for its accounts on a worker thread and records the answer in
 * per-kind maps back on the GUI thread. changed() fires when a check starts and again when it
 * ends, so the screen can show the service as busy. A kind with no publisher has its accounts and
 * error dropped at once.
 */
#include "Settings/PublisherState.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {

namespace {
struct Listing {
    std::optional<std::vector<PublisherAccount>> accounts;
    QString error;
};
} // namespace

PublisherState::PublisherState(PublisherSource source, QObject* parent) : QObject(parent), source_(std::move(source)) {}

void PublisherState::setError(PublisherKind kind, const QString& message) {
    const auto found = errors_.find(kind);
    // An unchanged message emits nothing, so repeated calls don't redraw the screen.
    if (found != errors_.end() && found->second == message) return;
    errors_[kind] = message;
    emit changed();
}

void PublisherState::check(PublisherKind kind, std::function<void()> done) {
    // With no source, or none for this kind, the service is shown as unset; `done` still runs.
    std::shared_ptr<Publisher> publisher = source_ ? source_(kind) : nullptr;
    if (!publisher) {
        accounts_.erase(kind);
        errors_.erase(kind);
        emit changed();
        if (done) done();
        return;
    }
    busy_.insert(kind);
    emit changed();
    // The watcher belongs to this object, so it goes if the object does; otherwise deleteLater
    // frees it.
    auto* watcher = new QFutureWatcher<Listing>(this);
    connect(watcher, &QFutureWatcher<Listing>::finished, this, [this, watcher, kind, done = std::move(done)] {
        const Listing listing = watcher->result();
        watcher->deleteLater();
        if (listing.accounts) {
            accounts_[kind] = *listing.accounts;
            errors_.erase(kind);
        } else {
            errors_[kind] = listing.error;
        }
        checked_[kind] = clock_();
        // The first of overlapping checks to end clears the flag.
        busy_.erase(kind);
        emit changed();
        if (done) done();
    });
    // Only the shared publisher is captured, keeping it alive on the worker, and both exception
    // kinds become a Listing error instead of leaving the thread.
    watcher->setFuture(QtConcurrent::run([publisher]() -> Listing {
        try {
            return {publisher->accounts(), {}};
        } catch (const PublisherError& error) {
            return {std::nullopt, error.message()};
        } catch (const std::exception& error) {
            return {std::nullopt, QString::fromUtf8(error.what())};
        }
    }));
}

} // namespace vantrel
