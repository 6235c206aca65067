/*
 * Reads the services' base addresses from QSettings over built-in defaults, picks the Postiz API
 * base, and checks typed base addresses against the address rules.
 */
#include "Publishing/ServiceSettings.h"

#include "Net/AddressRules.h"

namespace vantrel {
namespace {

void readInto(const QSettings& settings, const QString& key, QString& value) {
    const QVariant stored = settings.value(key);
    // A missing or empty setting keeps the default.
    if (stored.isValid() && !stored.toString().isEmpty()) value = stored.toString();
}

} // namespace

ServiceSettings ServiceSettings::read(const QSettings& settings) {
    ServiceSettings services;
    readInto(settings, QStringLiteral("services/publoraBase"), services.publoraBase);
    readInto(settings, QStringLiteral("services/uploadPostBase"), services.uploadPostBase);
    readInto(settings, QStringLiteral("services/postizHostedBase"), services.postizHostedBase);
    readInto(settings, QStringLiteral("services/pexelsBase"), services.pexelsBase);
    // Unlike the others, postizBase is taken even when empty, so a cleared address stays distinct
    // from one never written.
    if (settings.contains(QStringLiteral("postizBase")))
        services.postizBase = settings.value(QStringLiteral("postizBase")).toString();
    return services;
}

QString ServiceSettings::postizApiBase() const {
    if (postizBase && !postizBase->isEmpty()) return *postizBase;
    return postizHostedBase;
}

// StrictMode rejects malformed text; relative addresses and ones the address rules refuse give
// none.
std::optional<QUrl> usableBase(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isRelative() || !net::isAllowedAddress(url)) return std::nullopt;
    return url;
}

std::optional<QString> postizAddressProblem(const QString& typed) {
    const QString text = typed.trimmed();
    // Empty text is no problem, since an empty stored address falls back to hosted Postiz.
    if (text.isEmpty() || usableBase(text)) return std::nullopt;
    return QStringLiteral("Use your Postiz address starting with https:// (plain http works only on this computer).");
}

} // namespace vantrel
