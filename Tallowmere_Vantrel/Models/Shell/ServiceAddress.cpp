/*
 * Resolves and vets the service address. base() prefers VANTREL_API_URL over the build-time
 * VANTREL_SERVICE_URL. endpoint() appends a path to that base and passes the result through
 * isAllowed(), which admits https to any host but http only to localhost or a loopback IP literal.
 */
#include "Shell/ServiceAddress.h"

#include <QHostAddress>

#ifndef VANTREL_SERVICE_URL
#define VANTREL_SERVICE_URL ""
#endif

namespace vantrel::ServiceAddress {

QString builtInBase() { return QStringLiteral(VANTREL_SERVICE_URL); }

std::optional<QString> base(const QProcessEnvironment& environment) {
    // A set but empty variable still wins and hides the built-in base; endpoint() then refuses the
    // result because it has no host.
    if (environment.contains(QStringLiteral("VANTREL_API_URL")))
        return environment.value(QStringLiteral("VANTREL_API_URL"));
    if (!builtInBase().isEmpty()) return builtInBase();
    return std::nullopt;
}

bool isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

std::optional<QUrl> endpoint(const QProcessEnvironment& environment, const QString& path) {
    const auto baseText = base(environment);
    if (!baseText) return std::nullopt;
    QString text = *baseText;
    if (!text.endsWith(QLatin1Char('/'))) text += QLatin1Char('/');
    const QUrl url(text + path, QUrl::StrictMode);
    if (!isAllowed(url)) return std::nullopt;
    return url;
}

} // namespace vantrel::ServiceAddress
