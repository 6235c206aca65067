#pragma once
// The address of the maker's service (crash reports and the release feed).
// VANTREL_API_URL replaces the built-in base; nothing is sent in the clear to
// another machine: only https, or http to this machine (for local test servers).

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantrel::ServiceAddress {

// The built-in base, chosen at build time; empty when the build names none.
QString builtInBase();

// The base from VANTREL_API_URL when it is set, else the built-in base; none
// when neither gives one.
std::optional<QString> base(const QProcessEnvironment& environment);

// Whether requests may go to this address: https, or http to a loopback host.
bool isAllowed(const QUrl& url);

// The base with a path appended ("v1/crashes", "appcast.xml"), or none when
// there is no base or it is not an allowed absolute address.
std::optional<QUrl> endpoint(const QProcessEnvironment& environment, const QString& path);

} // namespace vantrel::ServiceAddress
