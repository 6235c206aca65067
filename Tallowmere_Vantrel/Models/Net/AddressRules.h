#pragma once
// Where requests may go: https anywhere, plain http only to this machine.

#include <QUrl>

namespace vantrel::net {

bool isLoopbackHost(const QString& host);
// https with a host, or http to a loopback host; with loopback-only on, a
// loopback host whatever the scheme of those two.
bool isAllowedAddress(const QUrl& url);

// Test programs switch this on so that no test can reach a real service.
void setLoopbackOnly(bool on);
bool isLoopbackOnly();

} // namespace vantrel::net
