/*
 * Publishers that contact no service. UnavailablePublisher fails every account listing with its
 * message, returns that message from publish and reports failed for any status. SnapshotPublisher
 * returns three fixed healthy accounts, an empty publish result and waiting for any post.
 */
#include "Publishing/FixedPublishers.h"

namespace vantrel {

UnavailablePublisher::UnavailablePublisher(PublisherKind kind, std::optional<QString> message)
    : kind_(kind), message_(message.value_or(displayName(kind) + QStringLiteral(" isn't available yet."))) {}

// Throwing, rather than returning no accounts, carries the message to whoever lists accounts.
std::vector<PublisherAccount> UnavailablePublisher::accounts(std::stop_token) const { throw PublisherError(message_); }

PublishResult UnavailablePublisher::publish(const PublishRequest&, std::stop_token) const {
    // There are no receipts, only the message.
    return {{}, message_, false};
}

PublishStatus UnavailablePublisher::status(const QString&, std::stop_token) const {
    return PublishStatus::failed(QStringLiteral("Not available"));
}

std::vector<PublisherAccount> SnapshotPublisher::accounts(std::stop_token) const {
    return {
        {QStringLiteral("tiktok-1"), Platform::tiktok, QStringLiteral("@riverbendpod"), true, std::nullopt},
        {QStringLiteral("instagram-1"), Platform::instagram, QStringLiteral("@riverbendpod"), true, std::nullopt},
        {QStringLiteral("youtube-1"), Platform::youtube, QStringLiteral("The Riverbend"), true, std::nullopt},
    };
}

// A default result with nothing in it.
PublishResult SnapshotPublisher::publish(const PublishRequest&, std::stop_token) const { return {}; }

// Any post id is reported as waiting.
PublishStatus SnapshotPublisher::status(const QString&, std::stop_token) const { return PublishStatus::waiting(); }

} // namespace vantrel
