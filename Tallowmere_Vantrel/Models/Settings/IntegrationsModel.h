#pragma once
// The integrations screen's actions on publishing keys: connect (test the key
// by listing the accounts, keep it in the key store, make the first service
// connected the default), remove, and check again. A self-hosted Postiz
// address is stored only after a connection through it worked, and only an
// https address (plain http only to this machine) is ever used.

#include "Publishing/SessionKeyStore.h"
#include "Publishing/ServiceSettings.h"
#include "Settings/PublisherState.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vantrel {

class AppModel;

class IntegrationsModel : public QObject {
    Q_OBJECT
public:
    using PublisherMaker =
        std::function<std::shared_ptr<Publisher>(PublisherKind, const QString& key, const ServiceSettings&)>;

    // The key store and the way clients are made; the application's when not given.
    IntegrationsModel(AppModel* app, std::shared_ptr<KeyStore> keys = {}, PublisherMaker maker = {},
                      QObject* parent = nullptr);

    PublisherState& state() { return *state_; }
    SessionKeyStore& keys() { return *keys_; }
    // As far as the keyring has answered: no key while it hasn't yet.
    bool hasKey(PublisherKind kind) const;
    // The stored key masked for showing; empty without a key.
    QString shownKey(PublisherKind kind) const;

    // The keys are read from the keyring first (off the interface thread),
    // then Publora, Upload-Post and Postiz are asked one after the other.
    void refreshAll(std::function<void()> done = {});
    // `done` gets true when the key was stored.
    void connectService(PublisherKind kind, const QString& typedKey, const QString& typedPostizBase,
                        std::function<void(bool)> done = {});
    void removeKey(PublisherKind kind, std::function<void()> done = {});

private:
    ServiceSettings services() const;
    void checkAll(std::function<void()> done);

    QPointer<AppModel> app_;
    std::shared_ptr<SessionKeyStore> keys_;
    PublisherMaker maker_;
    PublisherState* state_;
};

} // namespace vantrel
