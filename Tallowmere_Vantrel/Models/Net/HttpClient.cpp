/*
 * Sends requests through a shared HttpTransport and retries 503 replies. retryWait computes each
 * wait, and the wait is spent through a replaceable Sleeper, so a stop request ends a retry wait
 * by throwing.
 */
#include "Net/HttpClient.h"

#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace vantrel::net {
namespace {
constexpr std::chrono::milliseconds longestWait{30000};
constexpr std::chrono::milliseconds plainWait{3000};
} // namespace

Sleeper standardSleeper() {
    return [](std::chrono::milliseconds wait, std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        // The predicate never holds, so only the timeout or a stop request ends the wait; the
        // local mutex exists only because wait_for needs a lock.
        woken.wait_for(lock, stop, wait, [] { return false; });
        if (stop.stop_requested()) throw NetworkError(NetworkError::Kind::cancelled, QStringLiteral("Cancelled."));
    };
}

std::chrono::milliseconds retryWait(const std::optional<QByteArray>& retryAfter) {
    // Only a plain decimal number of seconds counts (no leading blanks, no date).
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!retryAfter) return plainWait;
    const QString text = QString::fromLatin1(*retryAfter);
    if (!number.match(text).hasMatch()) return plainWait;
    const double seconds = text.toDouble();
    // Clamped before the cast, so negative values give 0 and large ones cannot overflow: "2.5"
    // gives 2500 ms and "90" gives 30000 ms.
    const auto wait = std::chrono::milliseconds(static_cast<long long>(std::clamp(seconds, 0.0, 30.0) * 1000.0));
    return std::min(wait, longestWait);
}

HttpClient::HttpClient(std::shared_ptr<HttpTransport> transport, Sleeper sleep)
    : transport_(std::move(transport)), sleep_(std::move(sleep)) {}

HttpResponse HttpClient::sendOnce(const HttpRequest& request, std::stop_token stop) const {
    return transport_->perform(request, stop);
}

HttpResponse HttpClient::send(const HttpRequest& request, int retries, std::stop_token stop) const {
    for (;; --retries) {
        HttpResponse response = transport_->perform(request, stop);
        // retries counts extra attempts, so a value of 2 allows at most three sends; any other
        // status, or an exhausted count, returns the reply as it is.
        if (response.status != 503 || retries < 1) return response;
        // A NetworkError from perform, or the Sleeper's cancellation, leaves the loop as an
        // exception without a retry.
        sleep_(retryWait(response.header("Retry-After")), stop);
    }
}

} // namespace vantrel::net
