/*
 * Talks to the Postiz service through ServiceHttp, which sends the key as the Authorization
 * header. accounts turns each listed integration with a known identifier into an account whose id
 * joins the integration id and the identifier with '|'. publish uploads the clip once, then
 * schedules one post for every chosen account with platform settings. It returns one receipt per
 * account whose post id joins the service's post id and the scheduled Unix seconds with '@'.
 * status splits that id again, fetches the posts within a day either side and reads the matching
 * post's state.
 */
#include "Publishing/PostizClient.h"

#include "Model/TextRules.h"

#include <QRegularExpression>

#include <array>

namespace vantrel {
namespace {

// This is 600000 ms, ten minutes of idle time, applied only to the upload request.
constexpr std::chrono::milliseconds uploadTimeout{600000};
// Seconds in a day, used as the half-width of the status search window.
constexpr qint64 oneDay = 86400;

// Several identifiers map to one platform; an integration whose identifier isn't listed here
// yields no account.
constexpr std::array<std::pair<const char*, Platform>, 10> identifiers{{
    {"tiktok", Platform::tiktok},
    {"tiktok-business", Platform::tiktok},
    {"instagram", Platform::instagram},
    {"instagram-standalone", Platform::instagram},
    {"youtube", Platform::youtube},
    {"linkedin", Platform::linkedin},
    {"linkedin-page", Platform::linkedin},
    {"x", Platform::x},
    {"threads", Platform::threads},
    {"facebook", Platform::facebook},
}};


} // namespace

PostizClient::PostizClient(const QString& key, const QUrl& base, HttpEnvironment environment)
    : http_(base, "Authorization", key.toUtf8(), QStringLiteral("Postiz"), std::move(environment)) {}

// The match is exact and case-sensitive.
std::optional<Platform> PostizClient::platform(const QString& identifier) {
    for (const auto& [name, platform] : identifiers)
        if (identifier == QLatin1String(name)) return platform;
    return std::nullopt;
}

std::optional<PublisherAccount> PostizClient::account(const Json& integration) {
    const auto id = stringMember(integration, "id");
    const auto identifier = stringMember(integration, "identifier");
    // An integration without a string id or identifier is skipped.
    if (!id || !identifier) return std::nullopt;
    const auto found = platform(*identifier);
    if (!found) return std::nullopt;
    const auto disabledValue = integration.find("disabled");
    // A channel counts as disabled only when the member is a boolean true; an absent or
    // non-boolean value leaves it healthy.
    const bool disabled = disabledValue != integration.end() && disabledValue->is_boolean() && disabledValue->get<bool>();
    PublisherAccount account;
    // For example, id "abc" with identifier "x" gives "abc|x"; publish and receipt read both
    // pieces back from it.
    account.id = *id + QLatin1Char('|') + *identifier;
    account.platform = *found;
    // A profile "river" becomes the name "@river". Without a profile the name is used, and without
    // a name the id.
    if (const auto profile = stringMember(integration, "profile"))
        account.name = QLatin1Char('@') + *profile;
    else
        account.name = stringMember(integration, "name").value_or(*id);
    account.healthy = !disabled;
    if (disabled) account.problem = QStringLiteral("This channel is turned off in Postiz.");
    return account;
}

Json PostizClient::settings(const QString& identifier, const std::optional<QString>& title) {
    const std::string type = utf8(identifier);
    // __type echoes the identifier, so tiktok-business keeps its own type while sharing the fixed
    // TikTok settings.
    if (identifier == QLatin1String("tiktok") || identifier == QLatin1String("tiktok-business"))
        return {{"__type", type},
                {"privacy_level", "PUBLIC_TO_EVERYONE"},
                {"duet", false},
                {"stitch", false},
                {"comment", true},
                {"autoAddMusic", "no"},
                {"brand_content_toggle", false},
                {"brand_organic_toggle", false},
                {"content_posting_method", "DIRECT_POST"}};
    if (identifier == QLatin1String("youtube")) {
        // The title is cut to 100 characters; one shorter than 2 characters, such as "A" or no
        // title at all, becomes "New clip".
        QString cut = firstCharacters(title.value_or(QString()), 100);
        if (characterCount(cut.toStdString()) < 2) cut = QStringLiteral("New clip");
        return {{"__type", "youtube"}, {"title", utf8(cut)}, {"type", "public"}, {"selfDeclaredMadeForKids", "no"}};
    }
    if (identifier == QLatin1String("instagram") || identifier == QLatin1String("instagram-standalone") ||
        identifier == QLatin1String("facebook"))
        return {{"__type", type}, {"post_type", "post"}};
    if (identifier == QLatin1String("x")) return {{"__type", "x"}, {"who_can_reply_post", "everyone"}};
    // The remaining identifiers, such as linkedin, linkedin-page and threads, carry only their
    // type.
    return {{"__type", type}};
}

std::vector<PublisherAccount> PostizClient::accounts(std::stop_token stop) const {
    const Json reply = http_.send(http_.request("GET", {QStringLiteral("integrations")}), 2, stop);
    std::vector<PublisherAccount> accounts;
    // A reply that isn't an array lists no accounts rather than failing.
    if (!reply.is_array()) return accounts;
    for (const auto& integration : reply)
        if (auto account = PostizClient::account(integration)) accounts.push_back(std::move(*account));
    return accounts;
}

PublishResult PostizClient::publish(const PublishRequest& request, std::stop_token stop) const {
    // With no accounts nothing is uploaded and the result is empty.
    if (request.accounts.empty()) return {};
    std::vector<PublishReceipt> receipts;
    try {
        net::Multipart multipart;
        multipart.boundary = net::Multipart::newBoundary();
        multipart.file = net::Multipart::FilePart{QStringLiteral("file"), request.clipFile, QStringLiteral("video/mp4")};
        Json uploaded;
        {
            const net::TemporaryBody body = http_.writeBody(multipart);
            auto upload = http_.request("POST", {QStringLiteral("upload")});
            upload.setHeader("Content-Type", multipart.contentType());
            upload.idleTimeout = uploadTimeout;
            uploaded = http_.upload(upload, body.path(), stop);
        }
        const auto mediaId = stringMember(uploaded, "id");
        const auto mediaPath = stringMember(uploaded, "path");
        // Both values are needed, because each post entry refers to the uploaded media by id and
        // path.
        if (!mediaId || !mediaPath) throw PublisherError(QStringLiteral("Postiz didn't accept the clip."));

        Json entries = Json::array();
        for (const auto& account : request.accounts) {
            const QStringList pieces = accountIdPieces(account.id);
            // When the account id yields fewer than two pieces, the platform's enum text serves as
            // the identifier for the settings.
            const QString identifier = pieces.size() >= 2 ? pieces[1] : QString::fromUtf8(enumText(account.platform));
            entries.push_back(
                {{"integration", {{"id", utf8(pieces.value(0))}}},
                 {"value", Json::array({{{"content", utf8(request.caption(account.platform))},
                                         {"image", Json::array({{{"id", utf8(*mediaId)}, {"path", utf8(*mediaPath)}}})}}})},
                 {"settings", settings(identifier, request.title(account.platform))}});
        }
        // One scheduled post holds every account's entry, dated at the request's time.
        const Json post = {{"type", "schedule"},
                           {"date", utf8(ServiceHttp::timestamp(request.at))},
                           {"shortLink", false},
                           {"tags", Json::array()},
                           {"posts", std::move(entries)}};
        const Json created = http_.send(http_.request("POST", {QStringLiteral("posts")}, {}, post), 2, stop);
        // Receipts are made only after the post has been created, in the order of the request's
        // accounts.
        const qint64 seconds = request.at.toSecsSinceEpoch();
        for (const auto& account : request.accounts)
            receipts.push_back(PostizClient::receipt(account, created, seconds, *mediaId));
    } catch (const std::exception& error) {
        // Any exception, including the missing-media error above, is handed to stoppedPublish
        // together with the receipts gathered so far.
        return stoppedPublish(std::move(receipts), error);
    }
    return {std::move(receipts), std::nullopt, false};
}

PublishReceipt PostizClient::receipt(const PublisherAccount& account, const Json& posts, qint64 seconds,
                                    const QString& mediaID) {
    // The created post is matched on the integration piece of the account id. With no match, or a
    // reply that isn't an array, the post id is empty and the receipt reads "@<seconds>", which
    // parsePostID rejects, so its status always reads waiting.
    const QString integration = accountIdPieces(account.id).value(0);
    QString postId;
    if (posts.is_array())
        for (const auto& post : posts)
            if (stringMember(post, "integration") == integration) {
                postId = stringMember(post, "postId").value_or(QString());
                break;
            }
    // For example, post "p1" scheduled at 1234 seconds gives "p1@1234".
    return PublishReceipt{account.id, postId + QLatin1Char('@') + QString::number(seconds), mediaID};
}

std::optional<std::pair<QString, qint64>> PostizClient::parsePostID(const QString& postID) {
    // Only plain digits pass, so a sign or spaces are rejected, and ok still catches a digit
    // string too long for qint64. For example, "p1@1234" gives ("p1", 1234), "p1@x" gives none,
    // and "a@b@1" has three pieces and gives none.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    const QStringList pieces = postID.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (pieces.size() != 2 || !decimal.match(pieces[1]).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 seconds = pieces[1].toLongLong(&ok);
    if (!ok) return std::nullopt;
    return std::pair{pieces[0], seconds};
}

PublishStatus PostizClient::status(const QString& postID, std::stop_token stop) const {
    const auto parsed = parsePostID(postID);
    // An id that doesn't parse is reported as waiting without any request.
    if (!parsed) return PublishStatus::waiting();
    const QDateTime at = QDateTime::fromSecsSinceEpoch(parsed->second, Qt::UTC);
    // The window runs one day either side of the scheduled time; for example, 100000 searches from
    // 13600 to 186400.
    const auto request = http_.request("GET", {QStringLiteral("posts")},
                                       {{QStringLiteral("startDate"), ServiceHttp::timestamp(at.addSecs(-oneDay))},
                                        {QStringLiteral("endDate"), ServiceHttp::timestamp(at.addSecs(oneDay))}});
    return statusOf(http_.send(request, 2, stop), parsed->first);
}

PublishStatus PostizClient::statusOf(const Json& reply, const QString& postId) {
    // Any reply of an unexpected shape reads as waiting.
    if (!reply.is_object()) return PublishStatus::waiting();
    const auto posts = reply.find("posts");
    if (posts == reply.end() || !posts->is_array()) return PublishStatus::waiting();
    for (const auto& post : *posts) {
        // The first post with the matching id decides. States other than PUBLISHED and ERROR read
        // as waiting, and a missing releaseURL is passed on as none.
        if (stringMember(post, "id") != postId) continue;
        const QString state = stringMember(post, "state").value_or(QString());
        if (state == QLatin1String("PUBLISHED")) return PublishStatus::posted(stringMember(post, "releaseURL"));
        if (state == QLatin1String("ERROR"))
            return PublishStatus::failed(stringMember(post, "error").value_or(QStringLiteral("Postiz couldn't post it.")));
        return PublishStatus::waiting();
    }
    return PublishStatus::waiting();
}

} // namespace vantrel
