#pragma once
// The application's keys as the interface uses them: every call to the keyring
// runs on a thread of its own, so an unlock prompt or a slow Secret Service
// never stops the window, and each key is remembered for the session once read
// (all saves and removals go through here, so what is remembered stays true).

#include "Publishing/KeyStore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vantrel {

class SessionKeyStore : public QObject, public KeyStore {
    Q_OBJECT

public:
    explicit SessionKeyStore(std::shared_ptr<KeyStore> keyring);
    ~SessionKeyStore() override;
    // The store itself when it is one of these, else a new one in front of it.
    static std::shared_ptr<SessionKeyStore> over(std::shared_ptr<KeyStore> store);

    // Blocking forms, for work already off the interface thread: a remembered
    // key comes at once, anything else waits for the keyring, asked on the key
    // thread like every other call.
    std::optional<QString> read(const QString& account) const override;
    void save(const QString& value, const QString& account) override;
    void remove(const QString& account) override;

    // What is known without asking: none while the keyring hasn't answered for
    // the account this session, else the key or its absence.
    std::optional<std::optional<QString>> known(const QString& account) const;

    // The forms for the interface thread: the keyring is asked on the key
    // thread and `done` runs on the context's thread, not at all once the
    // context is gone. A remembered key still arrives through the event loop.
    void readLater(const QString& account, QObject* context, std::function<void(std::optional<QString>)> done);
    // `done` hears the failure's message, none when the key was stored.
    void saveLater(const QString& value, const QString& account, QObject* context,
                   std::function<void(std::optional<QString>)> done);
    void removeLater(const QString& account, QObject* context, std::function<void()> done = {});
    // Reads the accounts not known yet; `done` runs once all are known.
    void readAllLater(const QStringList& accounts, QObject* context, std::function<void()> done);

signals:
    // A key became known, was stored or removed. Emitted on the key thread;
    // receivers on the interface thread hear it through their event loop.
    void keyChanged(const QString& account);

private:
    void enqueue(std::function<void()> job);
    void work();
    std::optional<QString> readThrough(const QString& account) const;
    void saveThrough(const QString& value, const QString& account);
    void removeThrough(const QString& account);
    // Runs `call` on the key thread and waits for it; its exception comes along.
    void onKeyThread(const std::function<void()>& call) const;
    void remember(const QString& account, std::optional<QString> key) const;
    void deliver(const QPointer<QObject>& context, std::function<void()> call) const;

    std::shared_ptr<KeyStore> keyring_;
    mutable std::mutex mutex_;
    mutable std::map<QString, std::optional<QString>> known_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace vantrel
