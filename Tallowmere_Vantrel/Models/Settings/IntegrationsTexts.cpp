/*
 * Builds the integrations screen's fixed texts from a service kind or a platform. Names come from
 * the displayName overloads and are joined with fixed phrases, and no state is kept between calls.
 */
#include "Settings/IntegrationsTexts.h"

#include "Publishing/PublishingModel.h"
#include "Settings/SettingsRules.h"

namespace vantrel::IntegrationsTexts {

// Each kind gives its badge letter, meta line and key source, filling ServiceTexts in member
// order.
ServiceTexts serviceTexts(PublisherKind kind) {
    switch (kind) {
    case PublisherKind::publora:
        return {QStringLiteral("P"),
                QStringLiteral("Pay per connected account, from $5.99 a month \u00B7 Free tier: 15 posts a month, 3 "
                               "scheduled at a time"),
                QStringLiteral("Publora, API, Generate API Key")};
    case PublisherKind::uploadpost:
        return {QStringLiteral("U"),
                QStringLiteral("Unlimited uploads from $24 a month \u00B7 Free tier: 10 uploads a month, no TikTok"),
                QStringLiteral("Upload-Post, API Keys")};
    case PublisherKind::postiz:
        return {QStringLiteral("Z"),
                QStringLiteral("Open source, you can host it yourself \u00B7 No free tier, from $29 a month"),
                QStringLiteral("Postiz, Settings, Developers, Public API")};
    case PublisherKind::postbridge:
        return {QStringLiteral("B"), QStringLiteral("Coming in a later update"), QStringLiteral("Post Bridge, API keys")};
    }
    // A value outside the four cases gets empty texts, so keyPlaceholder would then read only
    // "Paste the key from ".
    return {};
}

QString keyPlaceholder(PublisherKind kind) { return QStringLiteral("Paste the key from ") + serviceTexts(kind).keySource; }

QString keyLabel(PublisherKind kind) { return displayName(kind) + QStringLiteral(" API key"); }

QString removeTitle(PublisherKind kind) {
    return QStringLiteral("Remove the ") + displayName(kind) + QStringLiteral(" key?");
}

QString platformName(Platform platform) {
    const std::string_view name = displayName(platform);
    // The string_view need not end in a terminator, so its length is passed explicitly.
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString stockKeyAddress() { return QStringLiteral("https://www.pexels.com/api/"); }

QString stockHeadingDetail(const QString& shortenedFolder) {
    return QStringLiteral("B-roll for your clips. Your own footage in ") + shortenedFolder +
           QStringLiteral(" works without a key.");
}

// The same literal on every call, so screenshots match from run to run.
QString sampleKey() { return QStringLiteral("Qm4tVbx8Rz2LnwY6Kd3J"); }

} // namespace vantrel::IntegrationsTexts
