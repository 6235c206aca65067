/*
 * Builds the publisher for each service kind and hands screens the one to use. It keeps two
 * process-wide pointers behind one mutex: an override publisher that wins over every stored key,
 * and the session key store, created on first use over the Secret Service. makePublisher checks
 * the kind, cleans the key and picks the base address from ServiceSettings. When any of these
 * can't be used, it returns an UnavailablePublisher that carries a sentence. The configured, known
 * and later lookups each check the override first, then get the key in one of three ways: a
 * blocking read, the session's remembered answer, or the key thread with a callback.
 */
#include "Publishing/PublisherFactory.h"

#include "Publishing/FixedPublishers.h"
#include "Publishing/PostizClient.h"
#include "Publishing/PubloraClient.h"
#include "Publishing/SecretServiceKeyStore.h"
#include "Publishing/UploadPostClient.h"

#include <mutex>

namespace vantrel::PublisherFactory {
namespace {

// Guards overridePublisher and applicationKeys; it is held only while those pointers are read,
// created or swapped, never while a publisher or store is being called.
std::mutex stateMutex;
std::shared_ptr<Publisher> overridePublisher;
std::shared_ptr<SessionKeyStore> applicationKeys;

// Used when usableBase refuses the address; the sentence quotes that address exactly as it stood
// in the settings.
std::shared_ptr<Publisher> unusableAddress(PublisherKind kind, const QString& address) {
    return std::make_shared<UnavailablePublisher>(
        kind, displayName(kind) + QStringLiteral(" can't be reached safely at %1: use an https address.").arg(address));
}

} // namespace

std::shared_ptr<Publisher> makePublisher(PublisherKind kind, const QString& key, const ServiceSettings& services,
                                         const HttpEnvironment& environment) {
    // Post Bridge has no client here, so it is answered before the key or address is even looked
    // at.
    if (kind == PublisherKind::postbridge) return std::make_shared<UnavailablePublisher>(kind);
    const auto cleaned = cleanedKey(key);
    // A key that can't be used ends here, before the address is checked, so a bad key is the one
    // reported even when the address is also wrong.
    if (!cleaned)
        return std::make_shared<UnavailablePublisher>(
            kind, displayName(kind) + QStringLiteral(" can't use this key: it holds characters no key has. "
                                                     "Copy it again and paste it here."));
    // Postiz takes its address from postizApiBase(), while Publora and Upload-Post use their
    // stored base as it is.
    QString address;
    switch (kind) {
    case PublisherKind::publora: address = services.publoraBase; break;
    case PublisherKind::uploadpost: address = services.uploadPostBase; break;
    case PublisherKind::postiz: address = services.postizApiBase(); break;
    case PublisherKind::postbridge: break;
    }
    const auto base = usableBase(address);
    if (!base) return unusableAddress(kind, address);
    switch (kind) {
    case PublisherKind::publora: return std::make_shared<PubloraClient>(*cleaned, *base, environment);
    case PublisherKind::uploadpost: return std::make_shared<UploadPostClient>(*cleaned, *base, environment);
    case PublisherKind::postiz: return std::make_shared<PostizClient>(*cleaned, *base, environment);
    case PublisherKind::postbridge: break;
    }
    return std::make_shared<UnavailablePublisher>(kind);
}

std::shared_ptr<Publisher> configuredPublisher(PublisherKind kind, const KeyStore& keys, const ServiceSettings& services,
                                               const HttpEnvironment& environment) {
    // The override is returned even when its kind differs from the one asked for.
    if (auto publisher = publisherOverride()) return publisher;
    const auto key = keys.read(rawValue(kind));
    // No stored key gives nullptr, which is not the same as the UnavailablePublisher that a stored
    // but unusable key gives.
    if (!key) return nullptr;
    return makePublisher(kind, *key, services, environment);
}

std::shared_ptr<Publisher> configuredPublisher(PublisherKind kind, const QSettings& settings) {
    // Checking the override before keyStore() means an override never causes the Secret Service
    // store to be created.
    if (auto publisher = publisherOverride()) return publisher;
    return configuredPublisher(kind, *keyStore(), ServiceSettings::read(settings));
}

void setOverride(std::shared_ptr<Publisher> publisher) {
    std::lock_guard lock(stateMutex);
    overridePublisher = std::move(publisher);
}

std::shared_ptr<Publisher> publisherOverride() {
    std::lock_guard lock(stateMutex);
    return overridePublisher;
}

std::shared_ptr<SessionKeyStore> sessionKeys() {
    std::lock_guard lock(stateMutex);
    // Created on first use; because this runs under the lock, two threads asking at once share one
    // store.
    if (!applicationKeys) applicationKeys = std::make_shared<SessionKeyStore>(std::make_shared<SecretServiceKeyStore>());
    return applicationKeys;
}

std::shared_ptr<KeyStore> keyStore() { return sessionKeys(); }

void setKeyStore(std::shared_ptr<KeyStore> store) {
    std::shared_ptr<SessionKeyStore> replaced;
    {
        std::lock_guard lock(stateMutex);
        replaced = std::move(applicationKeys);
        // A null store leaves applicationKeys empty, so the next sessionKeys() call builds the
        // Secret Service store again.
        if (store) applicationKeys = SessionKeyStore::over(std::move(store));
    }
    // The old key thread is stopped outside the lock: it may still be finishing a call.
}

std::shared_ptr<Publisher> knownPublisher(PublisherKind kind, const QSettings& settings) {
    if (auto publisher = publisherOverride()) return publisher;
    const auto keys = sessionKeys();
    // Three answers are possible: nothing yet, answered with no key (an empty inner optional), or
    // a key.
    const auto known = keys->known(rawValue(kind));
    if (!known) {
        // The empty callback only starts the read; the answer is what the session keys remember,
        // and a later call here picks it up.
        keys->readLater(rawValue(kind), keys.get(), [](std::optional<QString>) {});
        return nullptr;
    }
    if (!*known) return nullptr;
    return makePublisher(kind, **known, ServiceSettings::read(settings));
}

void configuredPublisherLater(PublisherKind kind, const QSettings& settings, QObject* context,
                              std::function<void(std::shared_ptr<Publisher>)> done) {
    if (auto publisher = publisherOverride()) {
        // Even the override is delivered queued, so done never runs inside this call and callers
        // see the same order as with a key read.
        QMetaObject::invokeMethod(context, [done, publisher] { done(publisher); }, Qt::QueuedConnection);
        return;
    }
    // Settings are read here, on the thread that owns them.
    const ServiceSettings services = ServiceSettings::read(settings);
    // The lambda captures the ServiceSettings copy by value, so it no longer refers to the
    // QSettings when the key arrives.
    sessionKeys()->readLater(rawValue(kind), context, [kind, services, done](std::optional<QString> key) {
        // No key gives nullptr; a key that can't be used still gives an UnavailablePublisher from
        // makePublisher, with the standard environment.
        done(key ? makePublisher(kind, *key, services) : nullptr);
    });
}

bool useSamplePublisher(const QProcessEnvironment& environment) {
    if (!environment.contains(QStringLiteral("VANTREL_SAMPLE_PUBLISHER"))) return false;
    // From then on every lookup above returns this sample publisher, whatever kind is asked for.
    setOverride(std::make_shared<SnapshotPublisher>(PublisherKind::publora));
    return true;
}

} // namespace vantrel::PublisherFactory
