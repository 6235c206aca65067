#pragma once
// The publisher for Upload-Post: one multipart upload per profile, carrying
// every platform's text and the scheduled time.

#include "Publishing/PublishingModel.h"
#include "Publishing/ServiceHttp.h"

namespace vantrel {

class UploadPostClient : public Publisher {
public:
    UploadPostClient(const QString& key, const QUrl& base, HttpEnvironment environment = HttpEnvironment::standard());

    PublisherKind kind() const override { return PublisherKind::uploadpost; }
    std::vector<PublisherAccount> accounts(std::stop_token stop = {}) const override;
    PublishResult publish(const PublishRequest& request, std::stop_token stop = {}) const override;
    PublishStatus status(const QString& postID, std::stop_token stop = {}) const override;

    // The accounts of the "uploadposts/users" reply, sorted by name.
    static std::vector<PublisherAccount> accountsOf(const Json& reply);
    // By profile (the first non-empty piece of the id split at "|"), in first-seen order.
    static std::vector<std::pair<QString, std::vector<PublisherAccount>>> groupByUser(
        const std::vector<PublisherAccount>& accounts);
    // The text fields of one profile's upload, in the order they are sent.
    static std::vector<std::pair<QString, QString>> textParts(const PublishRequest& request, const QString& user,
                                                              const std::vector<PublisherAccount>& group);
    static PublishStatus statusOf(const Json& reply);

private:
    ServiceHttp http_;
};

} // namespace vantrel
