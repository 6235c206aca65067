#pragma once
// Addresses built from a base and pieces that may come from outside (ids in a
// service's answer or in schedule.json): each piece stays one path segment.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace vantrel::net {

// The base with the segments appended, each percent-encoded as one segment
// ("/", "?", "#" and "%" inside a piece stay in it), and the query pairs in the
// given order with every reserved character encoded ("+" included). None when a
// segment is "", "." or "..", which would not name what was meant.
std::optional<QUrl> appendPath(const QUrl& base, const QStringList& segments,
                const std::vector<std::pair<QString, QString>>& query = {});

} // namespace vantrel::net
