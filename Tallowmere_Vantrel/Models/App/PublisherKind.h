#pragma once
// The publishing services a default can name, by their stored raw values.

#include <QString>

#include <optional>

namespace vantrel {

enum class PublisherKind { publora, uploadpost, postiz, postbridge };

QString rawValue(PublisherKind kind);
// The service whose raw value equals the text exactly; none for any other text.
std::optional<PublisherKind> publisherKindFromRaw(const QString& raw);

} // namespace vantrel
