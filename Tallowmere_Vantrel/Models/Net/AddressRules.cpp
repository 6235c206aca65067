/*
 * Decides whether a URL may be requested: https to any host and http only to loopback, with
 * everything except loopback refused while the process-wide loopbackOnly switch is on.
 */
#include "Net/AddressRules.h"

#include <QHostAddress>

#include <atomic>

namespace vantrel::net {
namespace {
std::atomic<bool> loopbackOnly{false};
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    // QHostAddress parses only literal addresses, so a host name other than localhost is null here
    // and counts as not loopback.
    return !address.isNull() && address.isLoopback();
}

bool isAllowedAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    const bool loopback = isLoopbackHost(url.host());
    if (loopbackOnly && !loopback) return false;
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && loopback;
}

void setLoopbackOnly(bool on) { loopbackOnly = on; }
bool isLoopbackOnly() { return loopbackOnly; }

} // namespace vantrel::net
