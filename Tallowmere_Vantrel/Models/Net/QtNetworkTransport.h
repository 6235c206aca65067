#pragma once
// The transport on QtNetwork: one access manager per call on the calling
// thread, waited for with a local event loop.

#include "Net/HttpTransport.h"

namespace vantrel::net {

class QtNetworkTransport : public HttpTransport {
public:
    HttpResponse perform(const HttpRequest& request, std::stop_token stop) override;
};

} // namespace vantrel::net
