/*
 * Sends one HttpRequest through QtNetwork and blocks until the reply ends, turning every outcome
 * into either an HttpResponse or a thrown NetworkError. perform checks the address and the headers
 * before anything goes out, builds the QNetworkRequest, and wraps the body of a non-repeatable
 * method in a OneWayBody. It then runs a local event loop fed by the reply's signals and the stop
 * token. Response bytes go to a file or into memory under a size cap, and the checks after the
 * loop choose the error kind and whether the outcome is unknown.
 */
#include "Net/QtNetworkTransport.h"

#include "Net/AddressRules.h"
#include "Net/OneWayBody.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <atomic>
#include <memory>

namespace vantrel::net {
namespace {

// This is QtNetwork's cap on hops; each hop is also checked against the address rules in the
// redirected handler.
constexpr int maxRedirects = 5;

bool isSafeHeaderValue(const QByteArray& value) {
    for (const char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

QString refusedAddress(const QUrl& url) {
    return QStringLiteral("Vantrel sends this only over a secure connection, and %1 isn't one.")
        .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

// Errors below HTTP: connection, time-out, TLS and proxy failures.
bool isTransportFailure(QNetworkReply::NetworkError error) {
    // QtNetwork numbers connection, TLS and proxy errors below ContentAccessDenied and HTTP-level
    // errors from it onward. Those higher errors don't count here, so a 404 comes back as a
    // response with its status instead of a throw.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// Failures that leave open whether the request reached the other side: all
// below HTTP but those that end before a connection carries anything.
bool mayHaveArrived(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError: return false;
    // The line dropped after the request went out, and the body can't go again.
    case QNetworkReply::ContentReSendError: return true;
    // For example, RemoteHostClosedError falls to this default and counts as may-have-arrived,
    // while HostNotFoundError never does.
    default: return isTransportFailure(error);
    }
}

} // namespace

HttpResponse QtNetworkTransport::perform(const HttpRequest& request, std::stop_token stop) {
    if (!isAllowedAddress(request.url)) throw NetworkError(NetworkError::Kind::refused, refusedAddress(request.url));
    // A CR, LF or NUL in a header name or value could split the request, so the whole request is
    // refused before anything is built or sent.
    for (const auto& header : request.headers)
        if (!isSafeHeaderValue(header.name) || !isSafeHeaderValue(header.value))
            throw NetworkError(NetworkError::Kind::refused,
                               QStringLiteral("A request header held a line break, so nothing was sent."));
    if (stop.stop_requested()) throw NetworkError(NetworkError::Kind::cancelled, QStringLiteral("Cancelled."));

    QNetworkRequest outgoing(request.url);
    // QtNetwork aborts a transfer that has gone this many milliseconds without data; the checks
    // after the loop report that as a time-out.
    outgoing.setTransferTimeout(int(request.idleTimeout.count()));
    // Redirects are never followed for a request carrying a secret header, so the secret can't
    // travel to another host. Under UserVerifiedRedirectPolicy, each hop waits for the redirected
    // handler below to allow it.
    const bool follow = request.followRedirects && !request.hasSecretHeader();
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          follow ? QNetworkRequest::UserVerifiedRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
    outgoing.setMaximumRedirectsAllowed(maxRedirects);
    for (const auto& header : request.headers) outgoing.setRawHeader(header.name, header.value);

    std::unique_ptr<QFile> upload;
    if (!request.bodyFile.isEmpty()) {
        upload = std::make_unique<QFile>(request.bodyFile);
        if (!upload->open(QIODevice::ReadOnly))
            throw NetworkError(NetworkError::Kind::failed,
                               QStringLiteral("%1 couldn't be read: %2").arg(request.bodyFile, upload->errorString()));
        // Content-Length comes from the file's size, since the bytes are streamed and never
        // counted in memory.
        outgoing.setHeader(QNetworkRequest::ContentLengthHeader, upload->size());
    } else if (!request.body.isEmpty() || request.method != "GET") {
        outgoing.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    }

    std::unique_ptr<QFile> download;
    if (!request.responseFile.isEmpty()) {
        download = std::make_unique<QFile>(request.responseFile);
        // NewOnly makes the open fail when the file already exists, so an existing file is never
        // overwritten, and the new file is readable and writable by the owner only.
        if (!download->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw NetworkError(NetworkError::Kind::failed, QStringLiteral("%1 couldn't be written: %2")
                                                               .arg(request.responseFile, download->errorString()));
    }

    // A request that makes something goes out once: QtNetwork would send it
    // again by itself on a new connection when the first drops before the
    // answer, and the service may already have made it.
    std::unique_ptr<OneWayBody> once;
    if (mustGoOutOnce(request.method)) {
        // The file moves into the OneWayBody and leaves upload empty, so the send below takes the
        // once branch, and the file's lifetime becomes that of once.
        once = upload ? std::make_unique<OneWayBody>(std::unique_ptr<QIODevice>(upload.release()))
                      : std::make_unique<OneWayBody>(request.body);
        // A body buffered by QtNetwork could be rewound and sent again, which is what the one-way
        // body is there to prevent.
        outgoing.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    }

    // The manager lives on this frame and thread. owner is declared after it, so the reply is
    // deleted before the manager, and the body devices declared earlier outlive both.
    QNetworkAccessManager manager;
    QNetworkReply* reply = once     ? manager.sendCustomRequest(outgoing, request.method, once.get())
                           : upload ? manager.sendCustomRequest(outgoing, request.method, upload.get())
                                    : manager.sendCustomRequest(outgoing, request.method, request.body);
    std::unique_ptr<QNetworkReply> owner(reply);

    std::atomic<bool> cancelled{false};
    bool refused = false;
    bool tooLarge = false;
    QUrl refusedUrl;
    std::int64_t received = 0;
    QByteArray body;

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // This handler fires only under the user-verified policy. Emitting redirectAllowed is the only
    // way a hop proceeds; a target failing the address rules aborts the reply and is reported as
    // refused.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        if (isAllowedAddress(target)) {
            emit reply->redirectAllowed();
        } else {
            refused = true;
            refusedUrl = target;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // After an abort the reply is closed, and no further data is taken.
        if (!reply->isOpen()) return;
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // received is counted before the cap check. With maxResponseBytes at 1000, a chunk that
        // brings the total to 1001 aborts and is not kept. A value of 0 or less means no cap.
        if (request.maxResponseBytes > 0 && received > request.maxResponseBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (download) {
            // A short write to the response file aborts the transfer.
            if (download->write(chunk) != chunk.size()) reply->abort();
        } else {
            body += chunk;
        }
        if (request.progress && !chunk.isEmpty()) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // The total is 0 when the reply has no Content-Length, and a negative length also
            // becomes 0.
            request.progress(received, length.isValid() ? std::max<std::int64_t>(length.toLongLong(), 0) : 0);
        }
    });
    // A stop ends the wait at once, whatever the reply is doing: it may have
    // finished already, and then no further signal would end the loop.
    std::stop_callback onStop(stop, [&cancelled, &loop, reply] {
        cancelled = true;
        // The stop may arrive on another thread, so the abort and the quit are queued to the
        // loop's thread. A stop that comes before exec starts is handled as soon as the loop runs.
        QMetaObject::invokeMethod(
            &loop,
            [&loop, reply] {
                if (!reply->isFinished()) reply->abort();
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    // A reply that finished while the handlers were being connected won't emit finished again, so
    // the loop is entered only for a reply still running.
    if (!reply->isFinished()) loop.exec();

    // Bytes still buffered when the loop ended are taken here, without another readyRead.
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (download)
        download->write(rest);
    else
        body += rest;

    // A request that makes something and was cut off once it may have gone
    // out has an unknown outcome; one that never reached the service has none.
    const auto error = reply->error();
    // For example, a POST whose connection drops after sending gets RemoteHostClosedError and
    // unknown is true; the same drop on a GET leaves once empty, so unknown is false.
    const bool unknown = once && (cancelled || mayHaveArrived(error));
    // Every failure goes through fail, which first deletes the partial response file. The unknown
    // flag travels only with failures on the line, so refusals and file errors marked
    // beforeSending never carry it.
    auto fail = [&](NetworkError::Kind kind, const QString& message, NetworkError::Stage stage = NetworkError::Stage::onTheLine) -> HttpResponse {
        if (download) {
            download->close();
            download->remove();
        }
        throw NetworkError(kind, message, stage, unknown && stage == NetworkError::Stage::onTheLine);
    };
    // The order matters here. A cancel, a refused redirect and an oversized answer each abort the
    // reply, and each is checked before OperationCanceledError is read as a time-out.
    if (cancelled) return fail(NetworkError::Kind::cancelled, QStringLiteral("Cancelled."));
    if (refused) return fail(NetworkError::Kind::refused, refusedAddress(refusedUrl), NetworkError::Stage::beforeSending);
    if (tooLarge) return fail(NetworkError::Kind::failed, QStringLiteral("The answer was larger than expected."));
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return fail(NetworkError::Kind::timedOut, QStringLiteral("The connection timed out."));
    if (unknown)
        return fail(NetworkError::Kind::failed,
                    QStringLiteral("The connection closed before the answer came, so it isn't known whether the "
                                   "request arrived."));
    // HTTP error codes are not transport failures; they pass this check and come back as a
    // response carrying their status.
    if (isTransportFailure(error)) return fail(NetworkError::Kind::failed, reply->errorString());
    // flush is called only when no write error is recorded. A failure here means the answer
    // arrived but couldn't be kept.
    if (download && (download->error() != QFileDevice::NoError || !download->flush()))
        return fail(NetworkError::Kind::failed, download->errorString(), NetworkError::Stage::beforeSending);

    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is 0 when the reply carries no HTTP status.
    response.status = status.isValid() ? status.toInt() : 0;
    for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.emplace_back(name, value);
    response.body = std::move(body);
    return response;
}

std::shared_ptr<HttpTransport> standardTransport() {
    // The transport is created on the first call and shared by every caller. Each perform builds
    // its own manager, so this instance holds no per-request state.
    static const auto transport = std::make_shared<QtNetworkTransport>();
    return transport;
}

} // namespace vantrel::net
