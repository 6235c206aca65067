/*
 * Builds and sends the requests of one publishing service; each request carries the service's
 * secret key header and an idle time-out. Replies are decoded into JSON objects or arrays, and
 * failures become sentences naming the service. send retries through the HTTP client, while upload
 * and perform send once, and perform hands back raw responses without the status check. The free
 * helpers make idempotency keys, cut text to user-perceived characters, split account ids and read
 * string members.
 */
#include "Publishing/ServiceHttp.h"

#include "Publishing/PublishingModel.h"

#include <QTextBoundaryFinder>
#include <QUuid>

namespace vantrel {
namespace {
// Idle time-out of every request built here: one minute without traffic.
constexpr std::chrono::milliseconds requestTimeout{60000};
}

HttpEnvironment HttpEnvironment::standard() {
    return {net::standardTransport(), net::standardSleeper(), net::scratchFolder()};
}

ServiceHttp::ServiceHttp(QUrl base, QByteArray keyHeader, QByteArray keyValue, QString provider,
                         HttpEnvironment environment)
    : base_(std::move(base)), keyHeader_(std::move(keyHeader)), keyValue_(std::move(keyValue)),
      provider_(std::move(provider)), environment_(std::move(environment)),
      client_(environment_.transport, environment_.sleep) {}

net::HttpRequest ServiceHttp::request(const QByteArray& method, const QStringList& path, const Query& query,
                                      const std::optional<Json>& body) const {
    const auto url = net::appendPath(base_, path, query);
    if (!url) throw PublisherError(provider_ + QStringLiteral(" gave an id that can't be used in an address."));
    net::HttpRequest request;
    request.method = method;
    request.url = *url;
    request.idleTimeout = requestTimeout;
    request.setSecretHeader(keyHeader_, keyValue_);
    if (body) {
        request.setHeader("Content-Type", "application/json");
        // Compact output with non-ASCII kept as UTF-8; invalid UTF-8 inside a string is replaced
        // rather than making dump throw.
        request.body = QByteArray::fromStdString(body->dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return request;
}

Json ServiceHttp::send(const net::HttpRequest& request, int retries, std::stop_token stop) const {
    return finish(named([&] { return client_.send(request, retries, stop); }));
}

Json ServiceHttp::upload(net::HttpRequest request, const QString& file, std::stop_token stop) const {
    // Any JSON body is dropped so the file alone is sent.
    request.body.clear();
    request.bodyFile = file;
    return finish(named([&] { return client_.sendOnce(request, stop); }));
}

net::HttpResponse ServiceHttp::perform(const net::HttpRequest& request, std::stop_token stop) const {
    // Goes straight to the transport, past the client's retries and finish(), so the caller reads
    // the status itself.
    return named([&] { return environment_.transport->perform(request, stop); });
}

net::NetworkError namedFailure(const QString& provider, const net::NetworkError& error) {
    using Kind = net::NetworkError::Kind;
    // Failures before the line, cancellations and refusals keep their own message.
    if (error.stage() != net::NetworkError::Stage::onTheLine || error.kind() == Kind::cancelled ||
        error.kind() == Kind::refused)
        return error;
    QString message;
    // For example, a time-out with an unknown outcome and provider "Publora" reads "Publora didn't
    // answer in time, so it isn't known whether it got the request."; kind, stage and outcome flag
    // are kept.
    if (error.outcomeUnknown())
        message = error.kind() == Kind::timedOut
                      ? QStringLiteral("%1 didn't answer in time, so it isn't known whether it got the request.")
                      : QStringLiteral("The connection to %1 closed before it answered, so it isn't known whether "
                                       "it got the request.");
    else
        message = error.kind() == Kind::timedOut
                      ? QStringLiteral("%1 didn't answer in time. Check your connection and try again.")
                      : QStringLiteral("%1 couldn't be reached. Check your connection and try again.");
    return net::NetworkError(error.kind(), message.arg(provider), error.stage(), error.outcomeUnknown());
}

net::TemporaryBody ServiceHttp::writeBody(const net::Multipart& multipart) const {
    return multipart.writeBody(environment_.scratchFolder);
}

Json ServiceHttp::finish(const net::HttpResponse& response) const {
    // Decoded before the status check so a failure's message can come from the body.
    Json body = decodeBody(response.body);
    if (response.isSuccess()) return body;
    throw PublisherError(failureMessage(provider_, response.status, body));
}

Json ServiceHttp::decodeBody(const QByteArray& body) {
    // Parsing with exceptions off marks bad input as discarded instead of throwing.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded() || !(json.is_object() || json.is_array())) return Json::object();
    return json;
}

QString ServiceHttp::failureMessage(const QString& provider, int status, const Json& body) {
    std::optional<QString> text;
    if (body.is_object()) {
        // Looks first at "message", then at a string "error", then at "message" inside an "error"
        // object; {"error":{"message":"Quota"}} with 429 gives "<provider> says you've reached a
        // limit. Quota".
        text = stringMember(body, "message");
        if (!text) text = stringMember(body, "error");
        if (!text) {
            if (const auto error = body.find("error"); error != body.end() && error->is_object())
                text = stringMember(*error, "message");
        }
    }
    const QString& p = provider;
    switch (status) {
    case 429:
        return p + QStringLiteral(" says you've reached a limit. ") +
               text.value_or(QStringLiteral("Try again later or check your plan."));
    case 403:
        return text ? p + QStringLiteral(" said: ") + *text : p + QStringLiteral(" doesn't allow this on your plan.");
    // A 401 ignores any text in the body.
    case 401:
        return p + QStringLiteral(" rejected this key. Create a new API key in ") + p +
               QStringLiteral(" and paste it here.");
    default:
        return text ? p + QStringLiteral(" couldn't do that: ") + *text
                    : p + QStringLiteral(" couldn't do that (error %1).").arg(status);
    }
}

QString ServiceHttp::timestamp(const QDateTime& date) { return date.toUTC().toString(Qt::ISODateWithMs); }

QByteArray newIdempotencyKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1(); }

QByteArray idempotencyKey(const QString& retryKey, const QString& part) {
    // Without a retry key no request can be recognised as repeated, so each gets a fresh random
    // key.
    if (retryKey.isEmpty()) return newIdempotencyKey();
    static const QUuid space(QStringLiteral("5f0e7c2a-9b1d-4e8a-a3c6-2d7f4b9e1a05"));
    // Name-based UUID over "retryKey|part" in a fixed namespace: the same retry key and part give
    // the same key on every attempt, while different parts of one publish get different keys.
    return QUuid::createUuidV5(space, (retryKey + QLatin1Char('|') + part).toUtf8())
        .toString(QUuid::WithoutBraces)
        .toUpper()
        .toLatin1();
}

QString firstCharacters(const QString& text, int count) {
    // Counts grapheme boundaries, so "e" followed by a combining accent counts once: for that pair
    // then "xy" with count 1, the finder stops at 2 and two code units are kept.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count) {
        // Text shorter than count characters comes back whole; a count of zero or below gives an
        // empty string.
        if (finder.toNextBoundary() < 0) return text;
        ++seen;
    }
    return text.left(finder.position());
}

// "alice||tiktok" gives alice and tiktok.
QStringList accountIdPieces(const QString& id) { return id.split(QLatin1Char('|'), Qt::SkipEmptyParts); }

std::optional<QString> stringMember(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

} // namespace vantrel
