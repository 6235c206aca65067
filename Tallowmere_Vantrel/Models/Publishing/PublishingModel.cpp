/*
 * Gives each service kind its display name and home page, and converts accounts to and from Json.
 * It also picks a platform's text out of a publish request, and turns an exception raised
 * mid-publish into a result that keeps the receipts already made.
 */
#include "Publishing/PublishingModel.h"

#include "Net/HttpRequest.h"

namespace vantrel {
namespace {

// Kinds with a referral code; none has one.
const std::map<PublisherKind, QString> referralCodes;

} // namespace

QString displayName(PublisherKind kind) {
    switch (kind) {
    case PublisherKind::publora: return QStringLiteral("Publora");
    case PublisherKind::uploadpost: return QStringLiteral("Upload-Post");
    case PublisherKind::postiz: return QStringLiteral("Postiz");
    case PublisherKind::postbridge: return QStringLiteral("Post Bridge");
    }
    // Reached only for a kind value outside the four cases; the name is then empty.
    return {};
}

std::optional<QString> homePage(PublisherKind kind) {
    QString page;
    switch (kind) {
    case PublisherKind::publora: page = QStringLiteral("https://publora.com"); break;
    case PublisherKind::uploadpost: page = QStringLiteral("https://www.upload-post.com"); break;
    case PublisherKind::postiz: page = QStringLiteral("https://postiz.com"); break;
    case PublisherKind::postbridge: return std::nullopt;
    }
    if (const auto code = referralCodes.find(kind); code != referralCodes.end())
        page += QStringLiteral("/?via=") + code->second;
    return page;
}

Json PublisherAccount::toJson() const {
    Json json = {{"id", id.toStdString()},
                 {"platform", std::string(enumText(platform))},
                 {"name", name.toStdString()},
                 {"healthy", healthy}};
    if (problem) json["problem"] = problem->toStdString();
    return json;
}

PublisherAccount PublisherAccount::fromJson(const Json& json) {
    const JsonReader in(json);
    PublisherAccount account;
    account.id = QString::fromStdString(in.field<std::string>("id"));
    account.platform = in.field<Platform>("platform");
    account.name = QString::fromStdString(in.field<std::string>("name"));
    account.healthy = in.field<bool>("healthy");
    // A missing "problem" key leaves problem empty, which matches toJson leaving the key out when
    // it is absent.
    if (const auto problem = in.optionalField<std::string>("problem")) account.problem = QString::fromStdString(*problem);
    return account;
}

QString PublishRequest::caption(Platform platform) const {
    // Falls back to the first map entry in platform order. For example, asking for TikTok when
    // only YouTube and Instagram have entries gives YouTube's caption.
    if (const auto entry = text.find(platform); entry != text.end()) return entry->second.caption;
    if (!text.empty()) return text.begin()->second.caption;
    return {};
}

std::optional<QString> PublishRequest::title(Platform platform) const {
    // Unlike caption, there is no fallback here: a platform with no entry gets no title, even when
    // another entry has one.
    if (const auto entry = text.find(platform); entry != text.end()) return entry->second.title;
    return std::nullopt;
}

PublishResult stoppedPublish(std::vector<PublishReceipt> receipts, const std::exception& error) {
    // Starts as not cancelled with what() as the message. Only a NetworkError can set cancelled or
    // outcomeUnknown, so a PublisherError or a file error reports a definite, non-cancelled stop.
    PublishResult result{std::move(receipts), QString::fromStdString(error.what()), false};
    if (const auto* network = dynamic_cast<const net::NetworkError*>(&error)) {
        result.cancelled = network->kind() == net::NetworkError::Kind::cancelled;
        result.outcomeUnknown = network->outcomeUnknown();
    }
    return result;
}

} // namespace vantrel
