#pragma once
// The one way requests leave the application. Production sends through
// QtNetwork; tests may put their own transport in its place.

#include "Net/HttpRequest.h"

#include <memory>
#include <stop_token>

namespace vantrel::net {

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends the request and waits for the whole reply; blocks the calling
    // thread, so it is called off the GUI thread. Any HTTP status is a reply;
    // failures below HTTP throw NetworkError, and so does a stop request.
    virtual HttpResponse perform(const HttpRequest& request, std::stop_token stop) = 0;
};

// The QtNetwork transport shared by the whole application.
std::shared_ptr<HttpTransport> standardTransport();

} // namespace vantrel::net
