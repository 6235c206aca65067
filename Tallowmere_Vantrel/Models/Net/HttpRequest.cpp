/*
 * Looks up and updates headers on requests and responses, always matching names
 * case-insensitively, and builds NetworkError with its message as what().
 */
#include "Net/HttpRequest.h"

namespace vantrel::net {

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    // Replaces the first header with a matching name in place, keeping its position and secret
    // mark; otherwise it appends a new, non-secret header.
    for (auto& header : headers)
        if (header.name.compare(name, Qt::CaseInsensitive) == 0) {
            header.value = value;
            return;
        }
    headers.push_back({name, value, false});
}

void HttpRequest::setSecretHeader(const QByteArray& name, const QByteArray& value) {
    setHeader(name, value);
    // Marks every header with that name as secret, including duplicates pushed directly into
    // headers, so hasSecretHeader still sees them.
    for (auto& header : headers)
        if (header.name.compare(name, Qt::CaseInsensitive) == 0) header.secret = true;
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const {
    for (const auto& header : headers)
        if (header.name.compare(name, Qt::CaseInsensitive) == 0) return header.value;
    return std::nullopt;
}

bool HttpRequest::hasSecretHeader() const {
    for (const auto& header : headers)
        if (header.secret) return true;
    return false;
}

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
    // When a response repeats a header, the first one wins.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

NetworkError::NetworkError(Kind kind, const QString& message, Stage stage, bool outcomeUnknown)
    : std::runtime_error(message.toStdString()), kind_(kind), stage_(stage), outcomeUnknown_(outcomeUnknown) {}

} // namespace vantrel::net
