#pragma once
// One HTTP exchange as the transport sees it: what goes out and what came back.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vantrel::net {

struct HttpHeader {
    QByteArray name;
    QByteArray value;
    // Holds a key: never logged, and the request then never follows a redirect.
    bool secret = false;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    std::vector<HttpHeader> headers;
    // The body: these bytes, or the file at bodyFile streamed from disk when set.
    QByteArray body;
    QString bodyFile;
    // Time without any data moving after which the exchange is given up (not a
    // limit on the whole exchange: a large upload on a slow line may take long).
    std::chrono::milliseconds idleTimeout{60000};
    // Followed only to https (or loopback) addresses, and never when a header is secret.
    bool followRedirects = false;
    // When set, the reply's body goes to this new file (made owner-only) instead
    // of memory; the file is removed again when the exchange fails.
    QString responseFile;
    // A reply body larger than this ends the exchange (0: no limit).
    std::int64_t maxResponseBytes = 0;
    // Told the body bytes received so far and the announced length (0 when
    // none), as they arrive, on the thread that called perform.
    std::function<void(std::int64_t received, std::int64_t expected)> progress;

    void setHeader(const QByteArray& name, const QByteArray& value);
    void setSecretHeader(const QByteArray& name, const QByteArray& value);
    std::optional<QByteArray> header(const QByteArray& name) const;
    bool hasSecretHeader() const;
};

struct HttpResponse {
    // The HTTP status; 0 when the answer was not an HTTP reply.
    int status = 0;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body; // empty when the body went to the request's responseFile
    // Case-insensitive; the first header of that name.
    std::optional<QByteArray> header(const QByteArray& name) const;
    bool isSuccess() const { return status >= 200 && status <= 299; }
};

// A failure below HTTP: no connection, an idle time-out, a cancelled call, or
// an address this application refuses to send to. The message never holds a header.
class NetworkError : public std::runtime_error {
public:
    enum class Kind { failed, timedOut, cancelled, refused };
    // Where the failure happened: before anything went out, or on the line.
    enum class Stage { beforeSending, onTheLine };
    NetworkError(Kind kind, const QString& message, Stage stage = Stage::beforeSending, bool outcomeUnknown = false);
    Kind kind() const { return kind_; }
    Stage stage() const { return stage_; }
    // A request that makes something was cut off after it may have arrived:
    // the service may have made it, so it must not simply be sent again.
    bool outcomeUnknown() const { return outcomeUnknown_; }

private:
    Kind kind_;
    Stage stage_;
    bool outcomeUnknown_;
};

} // namespace vantrel::net
