#pragma once
// Sending through a transport with the one retry rule every service shares:
// a 503 is tried again after the wait its Retry-After asks for (at most 30 s,
// 3 s when it gives no plain number of seconds).

#include "Net/HttpTransport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace vantrel::net {

// Waits, or throws NetworkError (cancelled) once a stop is requested.
using Sleeper = std::function<void(std::chrono::milliseconds, std::stop_token)>;
Sleeper standardSleeper();

// The wait a 503 asks for through its Retry-After value.
std::chrono::milliseconds retryWait(const std::optional<QByteArray>& retryAfter);

class HttpClient {
public:
    HttpClient(std::shared_ptr<HttpTransport> transport = standardTransport(), Sleeper sleep = standardSleeper());

    // Sends once, then again on a 503 while retries remain (the very same request).
    HttpResponse send(const HttpRequest& request, int retries, std::stop_token stop = {}) const;
    HttpResponse sendOnce(const HttpRequest& request, std::stop_token stop = {}) const;

    const std::shared_ptr<HttpTransport>& transport() const { return transport_; }

private:
    std::shared_ptr<HttpTransport> transport_;
    Sleeper sleep_;
};

} // namespace vantrel::net
