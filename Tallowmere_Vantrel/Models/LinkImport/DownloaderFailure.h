#pragma once
// A failed look-up or download as the user sees it: a plain message and the
// downloader's own line as detail.

#include <QString>

#include <optional>
#include <stdexcept>

namespace vantrel {

class LinkFailure : public std::runtime_error {
public:
    LinkFailure(QString message, std::optional<QString> detail = std::nullopt)
        : std::runtime_error(message.toStdString()), message_(std::move(message)), detail_(std::move(detail)) {}
    const QString& message() const { return message_; }
    const std::optional<QString>& detail() const { return detail_; }

private:
    QString message_;
    std::optional<QString> detail_;
};

// The last "ERROR:" line of the downloader's error output (else its last
// line), matched against the known causes in order.
LinkFailure failureFromErrorOutput(const QString& errorOutput);

} // namespace vantrel
