#pragma once
// The publisher for Publora: one post per platform, the video uploaded straight
// to the address Publora hands out, then scheduled.

#include "Publishing/PublishingModel.h"
#include "Publishing/ServiceHttp.h"

namespace vantrel {

class PubloraClient : public Publisher {
public:
    PubloraClient(const QString& key, const QUrl& base, HttpEnvironment environment = HttpEnvironment::standard());

    PublisherKind kind() const override { return PublisherKind::publora; }
    std::vector<PublisherAccount> accounts(std::stop_token stop = {}) const override;
    PublishResult publish(const PublishRequest& request, std::stop_token stop = {}) const override;
    PublishStatus status(const QString& postID, std::stop_token stop = {}) const override;

    // Publora's platform names ("twitter" is X).
    static std::optional<Platform> platform(const QString& name);
    static QString name(Platform platform);
    // One connection of "platform-connections"; none when it can't be mapped.
    static std::optional<PublisherAccount> account(const Json& connection);
    // The settings sent with a post on YouTube, TikTok and Instagram; none elsewhere.
    static std::optional<Json> platformSettings(Platform platform, const std::optional<QString>& title);
    // The accounts by platform, in platform order, keeping their order inside.
    static std::vector<std::pair<Platform, std::vector<PublisherAccount>>> groupByPlatform(
        const std::vector<PublisherAccount>& accounts);
    static PublishStatus statusOf(const Json& reply);

private:
    std::vector<PublishReceipt> publishGroup(const PublishRequest& request, Platform platform,
                                             const std::vector<PublisherAccount>& group, std::stop_token stop) const;

    ServiceHttp http_;
};

} // namespace vantrel
