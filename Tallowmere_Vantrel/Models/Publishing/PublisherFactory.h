#pragma once
// Turns a service and its key into a ready publisher, and gives every screen
// the publisher to use for a service: the override screenshot mode sets, else
// the one made from the stored key.

#include "Publishing/KeyStore.h"
#include "Publishing/PublishingModel.h"
#include "Publishing/ServiceHttp.h"
#include "Publishing/ServiceSettings.h"

#include <QProcessEnvironment>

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

// The application's key store: the Secret Service unless replaced (tests,
// screenshot mode).
std::shared_ptr<KeyStore> keyStore();
void setKeyStore(std::shared_ptr<KeyStore> store);

// Screenshot mode: when VANTREL_SAMPLE_PUBLISHER is present (its value is not
// read) the override becomes the sample Publora publisher; true then.
bool useSamplePublisher(const QProcessEnvironment& environment);

} // namespace vantrel::PublisherFactory
