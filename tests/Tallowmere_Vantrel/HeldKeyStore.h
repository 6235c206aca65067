#pragma once
// A key store that stands in for a keyring waiting on its unlock prompt: while
// held, every call waits until the test lets it go. A call made on the
// interface thread is noted and, as the real keyring does there, spins the
// event loop while it waits, so the window keeps taking input underneath it.

#include "Publishing/KeyStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vantrel::test {

class HeldKeyStore : public KeyStore {
public:
    std::optional<QString> read(const QString& account) const override {
        wait();
        return keys.read(account);
    }
    void save(const QString& value, const QString& account) override {
        wait();
        keys.save(value, account);
    }
    void remove(const QString& account) override {
        wait();
        keys.remove(account);
    }

    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        woken_.notify_all();
    }
    // Calls waiting now.
    int waiting() const { return waiting_; }
    bool calledOnInterfaceThread() const { return onInterfaceThread_; }

    MemoryKeyStore keys;

private:
    void wait() const {
        ++waiting_;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            onInterfaceThread_ = true;
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                std::lock_guard lock(mutex_);
                if (!held_) loop.quit();
            });
            poll.start(5);
            // Given up after a while, so a fault shows as a failed test, not a hang.
            QTimer::singleShot(3000, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            std::unique_lock lock(mutex_);
            woken_.wait(lock, [this] { return !held_; });
        }
        --waiting_;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable woken_;
    bool held_ = false;
    mutable std::atomic<int> waiting_{0};
    mutable std::atomic<bool> onInterfaceThread_{false};
};

} // namespace vantrel::test
