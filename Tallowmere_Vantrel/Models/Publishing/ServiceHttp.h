#pragma once
// One publishing service's way of talking HTTP: its API base, its key header,
// its name for error sentences, and the transport it sends through. Replies
// are untyped JSON that each client picks apart itself.

#include "Model/JsonCoding.h"
#include "Net/HttpClient.h"
#include "Net/Multipart.h"
#include "Net/UrlPath.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace vantrel {

// What a client needs besides its key and base: the transport, the waiting
// between retries, and the folder for multipart body files.
struct HttpEnvironment {
    std::shared_ptr<net::HttpTransport> transport;
    net::Sleeper sleep;
    QString scratchFolder;

    static HttpEnvironment standard();
};

// A failure on the line told in the service's name rather than the address's
// host; any other failure as it is. Whether the outcome is known stays.
net::NetworkError namedFailure(const QString& provider, const net::NetworkError& error);

class ServiceHttp {
public:
    using Query = std::vector<std::pair<QString, QString>>;

    // `keyHeader` is sent with every request and handled as a secret.
    ServiceHttp(QUrl base, QByteArray keyHeader, QByteArray keyValue, QString provider, HttpEnvironment environment);

    // A request to the base followed by these path segments (each one segment,
    // whatever it holds; ids from answers go in as they are) with a 60 s idle
    // time-out, the key header and, for a JSON body, Content-Type application/json.
    // Throws PublisherError when a segment can't name anything ("", ".", "..").
    net::HttpRequest request(const QByteArray& method, const QStringList& path, const Query& query = {},
                             const std::optional<Json>& body = std::nullopt) const;

    // Sent with the 503 retries; the decoded reply of a 2xx status, else a
    // PublisherError with the failure sentence.
    Json send(const net::HttpRequest& request, int retries = 2, std::stop_token stop = {}) const;
    // The request with a file as its body, sent once.
    Json upload(net::HttpRequest request, const QString& file, std::stop_token stop = {}) const;
    // The request as it is, sent once; any HTTP status is an answer.
    net::HttpResponse perform(const net::HttpRequest& request, std::stop_token stop = {}) const;

    // A multipart body for this service, written to the scratch folder.
    net::TemporaryBody writeBody(const net::Multipart& multipart) const;

    const QString& provider() const { return provider_; }
    const QUrl& base() const { return base_; }
    const HttpEnvironment& environment() const { return environment_; }

    // The failure sentence of a reply outside 2xx.
    static QString failureMessage(const QString& provider, int status, const Json& body);
    // UTC with milliseconds and "Z": 2025-03-14T09:00:00.000Z.
    static QString timestamp(const QDateTime& date);
    // An object or array; anything else (empty, not JSON, a bare value) reads as {}.
    static Json decodeBody(const QByteArray& body);

private:
    Json finish(const net::HttpResponse& response) const;
    // Runs a call on the line, its failures told in the service's name.
    template <class Call>
    auto named(Call&& call) const -> decltype(call()) {
        try {
            return call();
        } catch (const net::NetworkError& error) {
            throw namedFailure(provider_, error);
        }
    }

    QUrl base_;
    QByteArray keyHeader_;
    QByteArray keyValue_;
    QString provider_;
    HttpEnvironment environment_;
    net::HttpClient client_;
};

// A new upper-case UUID, as sent in Idempotency-Key headers.
QByteArray newIdempotencyKey();
// The Idempotency-Key of one request of a publish: made from the request's
// retry key and the part of it this request carries (a platform, a profile),
// a new one when the request has no retry key.
QByteArray idempotencyKey(const QString& retryKey, const QString& part);
// The first `count` user-perceived characters of the text.
QString firstCharacters(const QString& text, int count);
// An account id's pieces between "|", empty pieces dropped ("alice|tiktok").
QStringList accountIdPieces(const QString& id);
// A text as the UTF-8 string JSON values hold.
inline std::string utf8(const QString& text) { return text.toStdString(); }
// The text of a JSON string value; none for any other value or a missing key.
std::optional<QString> stringMember(const Json& object, const char* key);

} // namespace vantrel
