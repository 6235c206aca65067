/*
 * Builds an address by appending percent-encoded path segments and an optional query to a base,
 * and refuses any segment that would change what the path names.
 */
#include "Net/UrlPath.h"

namespace vantrel::net {

std::optional<QUrl> appendPath(const QUrl& base, const QStringList& segments, const std::vector<std::pair<QString, QString>>& query) {
    QString path = base.path(QUrl::FullyEncoded);
    for (const QString& segment : segments) {
        // One bad segment discards the whole address; it is never skipped.
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) return std::nullopt;
        if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
        path += QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    QUrl url = base;
    url.setPath(path, QUrl::TolerantMode);
    // An empty query list leaves the base's query as it was; a non-empty list replaces it.
    if (!query.empty()) {
        QStringList pairs;
        for (const auto& [name, value] : query)
            pairs << QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=') +
                         QString::fromLatin1(QUrl::toPercentEncoding(value));
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::TolerantMode);
    }
    return url;
}

} // namespace vantrel::net
