#pragma once
// Turns a service and its key into a ready publisher, and gives every screen
// the publisher to use for a service: the override screenshot mode sets, else
// the one made from the stored key.

#include "Publishing/KeyStore.h"
#include "Publishing/SessionKeyStore.h"
#include "Publishing/PublishingModel.h"
#include "Publishing/ServiceHttp.h"
#include "Publishing/ServiceSettings.h"

#include <QProcessEnvironment>

#include <functional>
#include <memory>

namespace vantrel::PublisherFactory {

// The client of a kind for a key as the user typed it (trimmed here). A key
// that can't go into a request, or an address that isn't https, gives a
// publisher whose calls fail with a sentence saying so; Post Bridge ignores the key.
std::shared_ptr<Publisher> makePublisher(PublisherKind kind, const QString& key, const ServiceSettings& services,
                                         const HttpEnvironment& environment = HttpEnvironment::standard());

// The override when set, whatever the kind; else the client for the stored
// key; none when no key is stored.
std::shared_ptr<Publisher> configuredPublisher(PublisherKind kind, const KeyStore& keys, const ServiceSettings& services,
                                               const HttpEnvironment& environment = HttpEnvironment::standard());
// The same with the application's key store and settings.
std::shared_ptr<Publisher> configuredPublisher(PublisherKind kind, const QSettings& settings);

// Set once, before any screen asks for a publisher.
void setOverride(std::shared_ptr<Publisher> publisher);
std::shared_ptr<Publisher> publisherOverride();

// Without waiting, for the interface thread: the override, or the client
// for a key read earlier this session; none when no key is stored or the
// keyring hasn't answered yet (it is asked then, and the session's keys tell
// keyChanged once it has).
std::shared_ptr<Publisher> knownPublisher(PublisherKind kind, const QSettings& settings);
// The configured publisher with its key read away from the interface thread,
// handed to `done` on the context's thread (none without a key).
void configuredPublisherLater(PublisherKind kind, const QSettings& settings, QObject* context,
                              std::function<void(std::shared_ptr<Publisher>)> done);

// The application's keys, each remembered for the session once read: the
// Secret Service unless replaced (tests, screenshot mode); a store set here is
// put behind the same key thread.
std::shared_ptr<SessionKeyStore> sessionKeys();
std::shared_ptr<KeyStore> keyStore();
void setKeyStore(std::shared_ptr<KeyStore> store);

// Screenshot mode: when VANTREL_SAMPLE_PUBLISHER is present (its value is not
// read) the override becomes the sample Publora publisher; true then.
bool useSamplePublisher(const QProcessEnvironment& environment);

} // namespace vantrel::PublisherFactory
