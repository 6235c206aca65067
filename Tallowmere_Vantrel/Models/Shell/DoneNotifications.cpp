#include "Shell/DoneNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace vantrel::DoneNotifications {
namespace {

// Each notice is new (replaces-id 0), so none replaces an earlier one; the
// answer is not awaited and a missing service is not an error.
void postOverDBus(const Notice& notice) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("Tallowmere Vantrel") << 0u << QGuiApplication::desktopFileName() << notice.title
         << notice.body << QStringList() << QVariantMap() << -1;
    bus.asyncCall(call);
}

Poster& poster() {
    static Poster current = postOverDBus;
    return current;
}

bool hasIdentity() { return !QGuiApplication::desktopFileName().isEmpty(); }

bool applicationActive() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

std::optional<Notice> clipsReady(int count, const QString& episode, bool active, bool identity) {
    if (count < 1 || active || !identity) return std::nullopt;
    const QString body = QString::number(count) + QStringLiteral(" clip") + (count == 1 ? QString() : QStringLiteral("s")) +
                         QStringLiteral(" from ") + episode;
    return Notice{QStringLiteral("Your clips are ready"), body};
}

std::optional<Notice> linkReady(const QString& title, bool identity) {
    if (!identity) return std::nullopt;
    return Notice{QStringLiteral("Downloaded"), title + QStringLiteral(" is in Episodes, ready to set up.")};
}

void setPoster(Poster replacement) { poster() = replacement ? std::move(replacement) : Poster(postOverDBus); }

void post(const Notice& notice) { poster()(notice); }

void notifyClipsReady(int count, const QString& episode) {
    if (const auto notice = clipsReady(count, episode, applicationActive(), hasIdentity())) post(*notice);
}

void notifyLinkReady(const QString& title) {
    if (const auto notice = linkReady(title, hasIdentity())) post(*notice);
}

} // namespace vantrel::DoneNotifications
