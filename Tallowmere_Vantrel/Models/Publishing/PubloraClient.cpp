/*
 * Talks to Publora through ServiceHttp, with the key sent in an x-publora-key header. It lists
 * platform connections as accounts, and publishes one post group per platform. For each group it
 * creates the post, asks for an upload address tied to the returned postGroupId, uploads the clip
 * there with a plain PUT, asks Publora to complete the media, and finally sets the post to
 * scheduled. Receipts are collected group by group. status reads a post group and folds its
 * per-platform posts into a single PublishStatus.
 */
#include "Publishing/PubloraClient.h"

#include "Net/AddressRules.h"

#include <QFileInfo>

#include <array>

namespace vantrel {
namespace {

// Read both ways: platform() maps a Publora name to a Platform and name() maps back, so X is sent
// and read as "twitter"; a platform not listed here gets an empty name.
constexpr std::array<std::pair<Platform, const char*>, 7> names{{
    {Platform::tiktok, "tiktok"},
    {Platform::instagram, "instagram"},
    {Platform::youtube, "youtube"},
    {Platform::linkedin, "linkedin"},
    {Platform::x, "twitter"},
    {Platform::threads, "threads"},
    {Platform::facebook, "facebook"},
}};

// Set only on the clip upload PUT.
constexpr std::chrono::milliseconds publoraUploadTimeout{60000};

// For example, "clips" on TikTok becomes "@clips", an existing "@clips" stays as it is, and
// "clips" on YouTube or LinkedIn is shown unchanged.
QString displayHandle(const QString& username, Platform platform) {
    if (username.startsWith(QLatin1Char('@')) || platform == Platform::youtube || platform == Platform::linkedin)
        return username;
    return QLatin1Char('@') + username;
}


} // namespace

PubloraClient::PubloraClient(const QString& key, const QUrl& base, HttpEnvironment environment)
    : http_(base, "x-publora-key", key.toUtf8(), QStringLiteral("Publora"), std::move(environment)) {}

std::optional<Platform> PubloraClient::platform(const QString& name) {
    for (const auto& [platform, text] : names)
        if (name == QLatin1String(text)) return platform;
    return std::nullopt;
}

QString PubloraClient::name(Platform platform) {
    for (const auto& [p, text] : names)
        if (p == platform) return QString::fromLatin1(text);
    return {};
}

std::optional<PublisherAccount> PubloraClient::account(const Json& connection) {
    const auto platformId = stringMember(connection, "platformId");
    // The id must hold a hyphen, and the part before the first one picks the platform. For
    // example, "tiktok-123" gives TikTok, while "mastodon-9" or a bare "tiktok" is skipped.
    if (!platformId || !platformId->contains(QLatin1Char('-'))) return std::nullopt;
    const auto found = platform(platformId->section(QLatin1Char('-'), 0, 0));
    if (!found) return std::nullopt;
    PublisherAccount account;
    // The whole platformId, prefix included, is the account id that create-post's "platforms" list
    // later sends back.
    account.id = *platformId;
    account.platform = *found;
    // The name comes from the username when there is one, else from displayName, else from the id
    // itself.
    if (const auto username = stringMember(connection, "username"))
        account.name = displayHandle(*username, *found);
    else
        account.name = stringMember(connection, "displayName").value_or(*platformId);
    const auto status = connection.find("connectionStatus");
    // Only a string status other than "active" marks the account unhealthy; a missing or
    // non-string status counts as healthy.
    account.healthy = status == connection.end() || !status->is_string() || status->get<std::string>() == "active";
    if (!account.healthy)
        account.problem = QString::fromUtf8(displayName(*found)) +
                          QStringLiteral(" asked Publora to sign in again. Reconnect it in your Publora account, "
                                         "then press Check again.");
    return account;
}

std::optional<Json> PubloraClient::platformSettings(Platform platform, const std::optional<QString>& title) {
    switch (platform) {
    case Platform::youtube:
        // A missing title is sent as an empty string, passed through firstCharacters with a limit
        // of 100.
        return Json{{"title", utf8(firstCharacters(title.value_or(QString()), 100))},
                    {"privacy", "public"},
                    {"madeForKids", false}};
    case Platform::tiktok:
        return Json{{"viewerSetting", "PUBLIC_TO_EVERYONE"},
                    {"allowComments", true},
                    {"allowDuet", false},
                    {"allowStitch", false}};
    case Platform::instagram: return Json{{"videoType", "REELS"}, {"shareToFeed", true}};
    // Other platforms get no "platformSettings" key at all.
    default: return std::nullopt;
    }
}

std::vector<std::pair<Platform, std::vector<PublisherAccount>>> PubloraClient::groupByPlatform(
    const std::vector<PublisherAccount>& accounts) {
    // std::map orders the groups by platform, and that is the order they are published in;
    // accounts keep their input order within a group.
    std::map<Platform, std::vector<PublisherAccount>> groups;
    for (const auto& account : accounts) groups[account.platform].push_back(account);
    return {groups.begin(), groups.end()};
}

std::vector<PublisherAccount> PubloraClient::accounts(std::stop_token stop) const {
    const Json reply = http_.send(http_.request("GET", {QStringLiteral("platform-connections")}), 2, stop);
    std::vector<PublisherAccount> accounts;
    const auto connections = reply.find("connections");
    // A reply without a "connections" array gives an empty list rather than an error, and
    // connections that account() rejects are dropped.
    if (!reply.is_object() || connections == reply.end() || !connections->is_array()) return accounts;
    for (const auto& connection : *connections)
        if (auto account = PubloraClient::account(connection)) accounts.push_back(std::move(*account));
    return accounts;
}

PublishResult PubloraClient::publish(const PublishRequest& request, std::stop_token stop) const {
    std::vector<PublishReceipt> receipts;
    try {
        // A group gives receipts only when all its steps succeed; when one throws, the receipts of
        // the earlier groups still go back through stoppedPublish.
        for (const auto& [platform, group] : groupByPlatform(request.accounts)) {
            auto groupReceipts = publishGroup(request, platform, group, stop);
            receipts.insert(receipts.end(), groupReceipts.begin(), groupReceipts.end());
        }
    } catch (const std::exception& error) {
        return stoppedPublish(std::move(receipts), error);
    }
    return {std::move(receipts), std::nullopt, false};
}

std::vector<PublishReceipt> PubloraClient::publishGroup(const PublishRequest& request, Platform platform,
                                                        const std::vector<PublisherAccount>& group,
                                                        std::stop_token stop) const {
    // One post carries every account on the platform; its caption follows
    // PublishRequest::caption's fallback.
    Json post = {{"content", utf8(request.caption(platform))}, {"platforms", Json::array()}};
    for (const auto& account : group) post["platforms"].push_back(utf8(account.id));
    if (auto settings = platformSettings(platform, request.title(platform)))
        post["platformSettings"] = Json{{utf8(name(platform)), std::move(*settings)}};
    auto create = http_.request("POST", {QStringLiteral("create-post")}, {}, post);
    // The key is made from retryKey and the platform's name, so each group of a request sends one
    // of its own.
    create.setHeader("Idempotency-Key", idempotencyKey(request.retryKey, name(platform)));
    const auto postGroupId = stringMember(http_.send(create, 2, stop), "postGroupId");
    if (!postGroupId) throw PublisherError(QStringLiteral("Publora didn't return a post id."));

    // The content type is always video/mp4, and only the clip's file name goes along, without its
    // folders.
    const Json ask = {{"fileName", utf8(QFileInfo(request.clipFile).fileName())},
                      {"contentType", "video/mp4"},
                      {"type", "video"},
                      {"postGroupId", utf8(*postGroupId)}};
    const Json address = http_.send(http_.request("POST", {QStringLiteral("get-upload-url")}, {}, ask), 2, stop);
    const auto uploadText = stringMember(address, "uploadUrl");
    // StrictMode turns a malformed address into an invalid QUrl, and a missing uploadUrl gives an
    // empty one; the check below rejects both.
    const QUrl uploadUrl = uploadText ? QUrl(*uploadText, QUrl::StrictMode) : QUrl();
    // The clip goes only where it can't be read on the way.
    if (!uploadUrl.isValid() || uploadUrl.isRelative() || !net::isAllowedAddress(uploadUrl))
        throw PublisherError(QStringLiteral("Publora didn't give an upload address."));
    // Optional: without it the complete-media step is skipped and the receipts carry no media id.
    const auto mediaId = stringMember(address, "mediaId");

    // Built directly rather than with http_.request, because the target is the returned upload
    // address, not a path under the API base.
    net::HttpRequest put;
    put.method = "PUT";
    put.url = uploadUrl;
    put.idleTimeout = publoraUploadTimeout;
    put.setHeader("Content-Type", "video/mp4");
    put.bodyFile = request.clipFile;
    const auto uploaded = http_.perform(put, stop);
    if (!uploaded.isSuccess())
        throw PublisherError(QStringLiteral("The clip didn't upload to Publora. Check your connection and try again."));

    if (mediaId) {
        // Publora finishes the media on its own: whatever this step meets, a
        // refusal or a dropped connection, the post goes on to be scheduled.
        try {
            http_.send(http_.request("POST", {QStringLiteral("complete-media"), *mediaId}), 2, stop);
        } catch (const net::NetworkError& error) {
            // A cancellation still ends the publish so a stop isn't swallowed; other network
            // failures here are let go.
            if (error.kind() == net::NetworkError::Kind::cancelled) throw;
        } catch (const PublisherError&) {
        }
    }

    const Json schedule = {{"status", "scheduled"}, {"scheduledTime", utf8(ServiceHttp::timestamp(request.at))}};
    // This is the only step that marks the post scheduled, at request.at; if it fails, it throws
    // and the group gets no receipts.
    http_.send(http_.request("PUT", {QStringLiteral("update-post"), *postGroupId}, {}, schedule), 2, stop);

    std::vector<PublishReceipt> receipts;
    // Every account in the group shares the one postGroupId, which status later sends to get-post.
    for (const auto& account : group) receipts.push_back({account.id, *postGroupId, mediaId});
    return receipts;
}

PublishStatus PubloraClient::status(const QString& postID, std::stop_token stop) const {
    return statusOf(http_.send(http_.request("GET", {QStringLiteral("get-post"), postID}), 2, stop));
}

// The checks run in this order: any failed post wins, then all published, then any pending or
// processing, else waiting. For example, [published, failed] gives failed, [published, processing]
// gives pending, and no posts gives waiting.
PublishStatus PubloraClient::statusOf(const Json& reply) {
    std::vector<const Json*> posts;
    if (reply.is_object())
        if (const auto found = reply.find("posts"); found != reply.end() && found->is_array())
            for (const auto& post : *found)
                if (post.is_object()) posts.push_back(&post);
    auto state = [](const Json* post) { return stringMember(*post, "status").value_or(QString()); };
    for (const Json* post : posts)
        if (state(post) == QLatin1String("failed")) {
            std::optional<QString> message;
            // The message is read from the post's "error" object; without one, the general
            // sentence below is used.
            if (const auto error = post->find("error"); error != post->end()) message = stringMember(*error, "message");
            return PublishStatus::failed(message.value_or(QStringLiteral("Publora couldn't post it.")));
        }
    const bool allPublished = !posts.empty() && std::all_of(posts.begin(), posts.end(), [&](const Json* post) {
        return state(post) == QLatin1String("published");
    });
    // The link is the first post's permalink, even when the group covers several accounts.
    if (allPublished) return PublishStatus::posted(stringMember(*posts.front(), "permalink"));
    for (const Json* post : posts) {
        const QString s = state(post);
        if (s == QLatin1String("pending") || s == QLatin1String("processing")) return PublishStatus::pending();
    }
    return PublishStatus::waiting();
}

} // namespace vantrel
