#pragma once
// The services' addresses, read from the settings so they can be pointed
// elsewhere (a test server on this machine, a service that moved). The user's
// own Postiz address is "postizBase"; it must be https (http only to this machine).

#include <QSettings>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantrel {

struct ServiceSettings {
    QString publoraBase = QStringLiteral("https://api.publora.com/api/v1");
    QString uploadPostBase = QStringLiteral("https://api.upload-post.com/api");
    QString postizHostedBase = QStringLiteral("https://api.postiz.com/public/v1");
    QString pexelsBase = QStringLiteral("https://api.pexels.com");
    // The self-hosted Postiz address as stored; none while never written.
    std::optional<QString> postizBase;

    static ServiceSettings read(const QSettings& settings);

    // The Postiz API base: the user's own address when one is stored and not
    // empty, else the hosted one.
    QString postizApiBase() const;
};

// A base address requests may be sent to: https, or http to this machine; none otherwise.
std::optional<QUrl> usableBase(const QString& text);
// Why a typed self-hosted address can't be used; none when it can (or is empty).
std::optional<QString> postizAddressProblem(const QString& typed);

} // namespace vantrel
