/*
 * Talks to the Upload-Post service through one ServiceHttp whose requests all carry the API key.
 * accounts fetches the users reply, and accountsOf flattens each profile's linked social accounts
 * into PublisherAccount entries whose id is the profile name and the platform key joined by "|".
 * publish splits that id again to group the request's accounts by profile. For each group it sends
 * one multipart body built from textParts plus the clip file, and records the returned job id once
 * for each account in the group. status polls one job id, and statusOf maps the reply's status
 * word onto posted, failed, pending or waiting.
 */
#include "Publishing/UploadPostClient.h"

#include <algorithm>

namespace vantrel {
namespace {

// The idle timeout for the video upload, 600000 ms or ten minutes; it is set only on the upload
// request.
constexpr std::chrono::milliseconds uploadTimeout{600000};

// The platform's enum text, the same text accountsOf parses from the reply's keys; it is sent as
// the platform[] value and as the prefix of the per-platform "_title" field.
QString key(Platform platform) { return QString::fromUtf8(enumText(platform)); }


} // namespace

// Every request made through http_ carries the key as the value "Apikey <key>" of the
// Authorization header.
UploadPostClient::UploadPostClient(const QString& key, const QUrl& base, HttpEnvironment environment)
    : http_(base, "Authorization", "Apikey " + key.toUtf8(), QStringLiteral("Upload-Post"), std::move(environment)) {}

std::vector<PublisherAccount> UploadPostClient::accounts(std::stop_token stop) const {
    // GETs uploadposts/users and parses the reply with accountsOf; the stop token is handed
    // through to the send.
    return accountsOf(http_.send(http_.request("GET", {QStringLiteral("uploadposts"), QStringLiteral("users")}), 2, stop));
}

std::vector<PublisherAccount> UploadPostClient::accountsOf(const Json& reply) {
    std::vector<PublisherAccount> accounts;
    // A reply that isn't an object with a "profiles" array gives an empty list, not an error.
    // Profiles without a username or a social_accounts object are skipped, and so are platform
    // keys that name no known Platform.
    if (!reply.is_object()) return accounts;
    const auto profiles = reply.find("profiles");
    if (profiles == reply.end() || !profiles->is_array()) return accounts;
    for (const auto& profile : *profiles) {
        const auto username = stringMember(profile, "username");
        if (!username) continue;
        const auto social = profile.find("social_accounts");
        if (social == profile.end() || !social->is_object()) continue;
        for (const auto& [platformKey, value] : social->items()) {
            const auto platform = enumFromText<Platform>(platformKey);
            if (!platform || !value.is_object()) continue;
            PublisherAccount account;
            // An id such as "alice|tiktok"; groupByUser later splits it back to regroup the
            // accounts by profile, and publish files its receipts under it.
            account.id = *username + QLatin1Char('|') + QString::fromStdString(platformKey);
            account.platform = *platform;
            // The name comes from the first of these that exists: "@" plus the handle, then
            // display_name, then the profile's username.
            if (const auto handle = stringMember(value, "handle"))
                account.name = QLatin1Char('@') + *handle;
            else
                account.name = stringMember(value, "display_name").value_or(*username);
            const auto reauth = value.find("reauth_required");
            // Only a JSON true marks the account for reconnection; a missing, non-boolean or false
            // value leaves it healthy.
            const bool reauthRequired = reauth != value.end() && reauth->is_boolean() && reauth->get<bool>();
            account.healthy = !reauthRequired;
            if (reauthRequired)
                account.problem = QString::fromUtf8(displayName(*platform)) +
                                  QStringLiteral(" needs to be reconnected in Upload-Post.");
            accounts.push_back(std::move(account));
        }
    }
    // stable_sort keeps the reply's order among accounts with equal names.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const PublisherAccount& a, const PublisherAccount& b) { return a.name < b.name; });
    return accounts;
}

std::vector<std::pair<QString, std::vector<PublisherAccount>>> UploadPostClient::groupByUser(
    const std::vector<PublisherAccount>& accounts) {
    std::vector<std::pair<QString, std::vector<PublisherAccount>>> groups;
    for (const auto& account : accounts) {
        const QString user = accountIdPieces(account.id).value(0);
        // A linear search instead of a map, so groups keep first-seen order rather than sorted
        // order.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == user; });
        if (group == groups.end()) group = groups.insert(groups.end(), {user, {}});
        group->second.push_back(account);
    }
    return groups;
}

std::vector<std::pair<QString, QString>> UploadPostClient::textParts(const PublishRequest& request, const QString& user,
                                                                     const std::vector<PublisherAccount>& group) {
    // "user" comes first, then one "platform[]" per account. A profile with two accounts on one
    // platform therefore lists that platform twice.
    std::vector<std::pair<QString, QString>> parts{{QStringLiteral("user"), user}};
    for (const auto& account : group) parts.emplace_back(QStringLiteral("platform[]"), key(account.platform));
    const auto youtubeTitle = request.title(Platform::youtube);
    // Without a YouTube title, the shared title is the first 100 characters of the caption for the
    // group's first platform; an empty group uses TikTok's caption.
    const Platform first = group.empty() ? Platform::tiktok : group.front().platform;
    parts.emplace_back(QStringLiteral("title"), youtubeTitle ? *youtubeTitle : firstCharacters(request.caption(first), 100));
    bool instagram = false;
    bool tiktok = false;
    for (const auto& account : group) {
        const Platform platform = account.platform;
        instagram = instagram || platform == Platform::instagram;
        tiktok = tiktok || platform == Platform::tiktok;
        switch (platform) {
        case Platform::youtube:
            // YouTube gets its own title with the same fallback, though here it falls back to
            // YouTube's own caption. It also gets the full YouTube caption as its description and
            // a public privacy status.
            parts.emplace_back(QStringLiteral("youtube_title"),
                               youtubeTitle ? *youtubeTitle : firstCharacters(request.caption(Platform::youtube), 100));
            parts.emplace_back(QStringLiteral("youtube_description"), request.caption(Platform::youtube));
            parts.emplace_back(QStringLiteral("privacyStatus"), QStringLiteral("public"));
            break;
        case Platform::linkedin:
            parts.emplace_back(QStringLiteral("linkedin_description"), request.caption(Platform::linkedin));
            break;
        // Every other platform sends its caption as "<key>_title", e.g. "tiktok_title".
        default: parts.emplace_back(key(platform) + QStringLiteral("_title"), request.caption(platform)); break;
        }
    }
    // Each flag is added at most once per upload, however many Instagram or TikTok accounts the
    // group holds.
    if (instagram) parts.emplace_back(QStringLiteral("media_type"), QStringLiteral("REELS"));
    if (tiktok) parts.emplace_back(QStringLiteral("disable_inbox_fallback"), QStringLiteral("true"));
    parts.emplace_back(QStringLiteral("scheduled_date"), ServiceHttp::timestamp(request.at));
    parts.emplace_back(QStringLiteral("timezone"), QStringLiteral("UTC"));
    return parts;
}

PublishResult UploadPostClient::publish(const PublishRequest& request, std::stop_token stop) const {
    std::vector<PublishReceipt> receipts;
    try {
        // One upload per profile group. An exception from any group ends the loop, and the
        // receipts of the groups already sent go to stoppedPublish together with the error.
        for (const auto& [user, group] : groupByUser(request.accounts)) {
            net::Multipart multipart;
            multipart.boundary = net::Multipart::newBoundary();
            multipart.parts = textParts(request, user, group);
            multipart.file = net::Multipart::FilePart{QStringLiteral("video"), request.clipFile, QStringLiteral("video/mp4")};
            // writeBody writes the multipart body out, and the upload sends it from body.path();
            // body lives until the end of this iteration.
            const net::TemporaryBody body = http_.writeBody(multipart);

            auto upload = http_.request("POST", {QStringLiteral("upload")});
            upload.setHeader("Content-Type", multipart.contentType());
            // The key is made from the request's retry key and the profile name, so each group of
            // one request gets a key of its own.
            upload.setHeader("Idempotency-Key", idempotencyKey(request.retryKey, user));
            upload.idleTimeout = uploadTimeout;
            const auto jobId = stringMember(http_.upload(upload, body.path(), stop), "job_id");
            // A reply without a string job_id is thrown here, so it ends up on the same path as an
            // HTTP error.
            if (!jobId) throw PublisherError(QStringLiteral("Upload-Post didn't return a scheduled job."));
            // Every account in the group gets a receipt with the same job id.
            for (const auto& account : group) receipts.push_back({account.id, *jobId, std::nullopt});
        }
    } catch (const std::exception& error) {
        return stoppedPublish(std::move(receipts), error);
    }
    return {std::move(receipts), std::nullopt, false};
}

PublishStatus UploadPostClient::status(const QString& postID, std::stop_token stop) const {
    // GETs uploadposts/status with the post id as the job_id query parameter.
    const auto request =
        http_.request("GET", {QStringLiteral("uploadposts"), QStringLiteral("status")}, {{QStringLiteral("job_id"), postID}});
    return statusOf(http_.send(request, 2, stop));
}

PublishStatus UploadPostClient::statusOf(const Json& reply) {
    // A missing or non-string status reads as empty, so it ends in waiting.
    const QString status = stringMember(reply, "status").value_or(QString());
    // Returns the field from the first entry of "results" that holds it as a string; later results
    // are ignored.
    auto firstResult = [&reply](const char* field) -> std::optional<QString> {
        if (!reply.is_object()) return std::nullopt;
        const auto results = reply.find("results");
        if (results == reply.end() || !results->is_array()) return std::nullopt;
        for (const auto& result : *results)
            if (auto value = stringMember(result, field)) return value;
        return std::nullopt;
    };
    // "complete" counts as posted even when no result carries a URL; the status then has no link.
    if (status == QLatin1String("complete")) return PublishStatus::posted(firstResult("url"));
    if (status == QLatin1String("failed"))
        return PublishStatus::failed(firstResult("message").value_or(QStringLiteral("Upload-Post couldn't post it.")));
    // Only these three words mean pending; any other word, an unknown one included, means waiting.
    if (status == QLatin1String("processing") || status == QLatin1String("in_progress") || status == QLatin1String("queued"))
        return PublishStatus::pending();
    return PublishStatus::waiting();
}

} // namespace vantrel
