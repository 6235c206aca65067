#pragma once
// The publisher for Postiz, hosted or the user's own installation: the clip is
// uploaded once, then one scheduled post carries an entry per channel.

#include "Publishing/PublishingModel.h"
#include "Publishing/ServiceHttp.h"

namespace vantrel {

class PostizClient : public Publisher {
public:
    // `base` is the complete API base (the user's own address, or the hosted one).
    PostizClient(const QString& key, const QUrl& base, HttpEnvironment environment = HttpEnvironment::standard());

    PublisherKind kind() const override { return PublisherKind::postiz; }
    std::vector<PublisherAccount> accounts(std::stop_token stop = {}) const override;
    PublishResult publish(const PublishRequest& request, std::stop_token stop = {}) const override;
    PublishStatus status(const QString& postID, std::stop_token stop = {}) const override;

    static std::optional<Platform> platform(const QString& identifier);
    static std::optional<PublisherAccount> account(const Json& integration);
    static Json settings(const QString& identifier, const std::optional<QString>& title);
    // "<post id>@<seconds>". Postiz created the post even when its answer names
    // no id for the channel: the receipt then holds "@<seconds>" alone, so the
    // post counts as scheduled and is never sent twice.
    static PublishReceipt receipt(const PublisherAccount& account, const Json& posts, qint64 seconds,
                                  const QString& mediaID);
    // The post id and scheduled second a receipt's post id holds; none when it holds no such pair.
    static std::optional<std::pair<QString, qint64>> parsePostID(const QString& postID);
    static PublishStatus statusOf(const Json& reply, const QString& postId);

private:
    ServiceHttp http_;
};

} // namespace vantrel
