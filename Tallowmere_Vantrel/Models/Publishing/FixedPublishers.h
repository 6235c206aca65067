#pragma once
// Publishers that need no service: one that always says why it can't be used
// (a service not offered yet, or a key that can't be sent), and the canned one
// screenshot mode shows.

#include "Publishing/PublishingModel.h"

namespace vantrel {

class UnavailablePublisher : public Publisher {
public:
    // The message defaults to "<Service> isn't available yet."
    explicit UnavailablePublisher(PublisherKind kind, std::optional<QString> message = std::nullopt);

    PublisherKind kind() const override { return kind_; }
    std::vector<PublisherAccount> accounts(std::stop_token stop = {}) const override;
    PublishResult publish(const PublishRequest& request, std::stop_token stop = {}) const override;
    // failed "Not available".
    PublishStatus status(const QString& postID, std::stop_token stop = {}) const override;

private:
    PublisherKind kind_;
    QString message_;
};

class SnapshotPublisher : public Publisher {
public:
    explicit SnapshotPublisher(PublisherKind kind) : kind_(kind) {}

    PublisherKind kind() const override { return kind_; }
    // Three healthy sample accounts.
    std::vector<PublisherAccount> accounts(std::stop_token stop = {}) const override;
    // No receipts.
    PublishResult publish(const PublishRequest& request, std::stop_token stop = {}) const override;
    // Waiting.
    PublishStatus status(const QString& postID, std::stop_token stop = {}) const override;

private:
    PublisherKind kind_;
};

} // namespace vantrel
