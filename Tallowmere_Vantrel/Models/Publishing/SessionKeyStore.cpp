/*
 * Puts a session cache and one worker thread in front of another key store. Every keyring call
 * runs as a job on the worker, in queue order, and each answer is remembered per account under a
 * mutex. Blocking calls queue a job and wait on a promise. The Later calls queue a job and hand
 * the answer back as a queued call on this object's thread, skipped when the context has gone.
 * Destroying the store drops queued jobs, so waiting callers get a broken promise.
 */
#include "Publishing/SessionKeyStore.h"

#include <QCoreApplication>

#include <future>

namespace vantrel {
SessionKeyStore::SessionKeyStore(std::shared_ptr<KeyStore> keyring)
    : keyring_(std::move(keyring)), worker_([this] { work(); }) {
    // Answers are handed over on the interface thread, wherever this was made.
    if (QCoreApplication::instance()) moveToThread(QCoreApplication::instance()->thread());
}

SessionKeyStore::~SessionKeyStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Dropped jobs destroy their promises unset, so waiting callers see std::future_error; a
        // running job still finishes before join returns.
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

std::shared_ptr<SessionKeyStore> SessionKeyStore::over(std::shared_ptr<KeyStore> store) {
    if (auto session = std::dynamic_pointer_cast<SessionKeyStore>(store)) return session;
    return std::make_shared<SessionKeyStore>(std::move(store));
}

void SessionKeyStore::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over queued jobs, which are not run.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

void SessionKeyStore::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// The pointer is only looked at on this object's thread, where the context lives.
void SessionKeyStore::deliver(const QPointer<QObject>& context, std::function<void()> call) const {
    QMetaObject::invokeMethod(
        const_cast<SessionKeyStore*>(this),
        [context, call = std::move(call)] {
            if (context) call();
        },
        Qt::QueuedConnection);
}

void SessionKeyStore::remember(const QString& account, std::optional<QString> key) const {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        const auto found = known_.find(account);
        // Storing what is already remembered emits nothing; for example, saving the same value
        // twice signals once.
        changed = found == known_.end() || found->second != key;
        known_[account] = std::move(key);
    }
    // Emitted outside the lock, on the calling thread, which is usually the worker.
    if (changed) emit const_cast<SessionKeyStore*>(this)->keyChanged(account);
}

std::optional<std::optional<QString>> SessionKeyStore::known(const QString& account) const {
    std::lock_guard lock(mutex_);
    if (const auto found = known_.find(account); found != known_.end()) return found->second;
    return std::nullopt;
}

std::optional<QString> SessionKeyStore::readThrough(const QString& account) const {
    // Checked again on the worker, since an earlier queued job may have filled it after the caller
    // looked.
    if (auto remembered = known(account)) return *remembered;
    auto key = keyring_->read(account);
    remember(account, key);
    return key;
}

void SessionKeyStore::onKeyThread(const std::function<void()>& call) const {
    // A call already on the worker runs directly; queueing it would wait on itself forever.
    if (std::this_thread::get_id() == worker_.get_id()) return call();
    auto finished = std::make_shared<std::promise<void>>();
    auto answer = finished->get_future();
    const_cast<SessionKeyStore*>(this)->enqueue([call, finished] {
        try {
            call();
            finished->set_value();
        } catch (...) {
            finished->set_exception(std::current_exception());
        }
    });
    answer.get();
}

std::optional<QString> SessionKeyStore::read(const QString& account) const {
    // Remembered keys skip the thread hop.
    if (auto remembered = known(account)) return *remembered;
    std::optional<QString> key;
    try {
        onKeyThread([&] { key = readThrough(account); });
    } catch (const std::future_error&) {
        // The store closed before the keyring answered.
        return std::nullopt;
    }
    return key;
}

void SessionKeyStore::save(const QString& value, const QString& account) {
    try {
        onKeyThread([&] { saveThrough(value, account); });
    } catch (const std::future_error&) {
        // The store was destroyed before the save ran.
        throw KeychainError(KeychainError::Reason::timedOut);
    }
}

void SessionKeyStore::remove(const QString& account) {
    // A removal dropped at shutdown is ignored.
    try {
        onKeyThread([&] { removeThrough(account); });
    } catch (const std::future_error&) {
    }
}

void SessionKeyStore::saveThrough(const QString& value, const QString& account) {
    try {
        keyring_->save(value, account);
    } catch (...) {
        // The keyring drops the old key before it stores the new one.
        remember(account, std::nullopt);
        throw;
    }
    remember(account, value);
}

void SessionKeyStore::removeThrough(const QString& account) {
    keyring_->remove(account);
    remember(account, std::nullopt);
}

void SessionKeyStore::readLater(const QString& account, QObject* context,
                                std::function<void(std::optional<QString>)> done) {
    QPointer<QObject> target(context);
    if (auto remembered = known(account)) {
        // done never runs before readLater returns, even for a remembered key.
        deliver(target, [done = std::move(done), key = *remembered] { done(key); });
        return;
    }
    enqueue([this, account, target, done = std::move(done)] {
        auto key = readThrough(account);
        deliver(target, [done, key] { done(key); });
    });
}

void SessionKeyStore::saveLater(const QString& value, const QString& account, QObject* context,
                                std::function<void(std::optional<QString>)> done) {
    QPointer<QObject> target(context);
    enqueue([this, value, account, target, done = std::move(done)] {
        std::optional<QString> failure;
        try {
            saveThrough(value, account);
        } catch (const KeychainError& error) {
            // A KeychainError gives its own message, and any other standard exception gives its
            // what() text.
            failure = error.message();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (done) deliver(target, [done, failure] { done(failure); });
    });
}

void SessionKeyStore::removeLater(const QString& account, QObject* context, std::function<void()> done) {
    QPointer<QObject> target(context);
    enqueue([this, account, target, done = std::move(done)] {
        removeThrough(account);
        if (done) deliver(target, done);
    });
}

} // namespace vantrel

namespace vantrel {

void SessionKeyStore::readAllLater(const QStringList& accounts, QObject* context, std::function<void()> done) {
    // Shared countdown: each reply decrements it on this object's thread, so no lock is needed,
    // and done runs after the last one; with three accounts, done runs on the third reply.
    auto left = std::make_shared<int>(int(accounts.size()));
    // An empty list still delivers done through the event loop rather than calling it here.
    if (*left == 0) {
        QPointer<QObject> target(context);
        deliver(target, std::move(done));
        return;
    }
    for (const QString& account : accounts)
        readLater(account, context, [left, done](std::optional<QString>) {
            if (--*left == 0 && done) done();
        });
}

} // namespace vantrel
