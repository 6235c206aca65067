/*
 * Builds the desktop notices and routes them to one replaceable sink. Each notify* call reads the
 * live application state (whether the application is in front, whether it has a desktop identity)
 * and passes it to a pure builder. The builder returns a Notice or nothing. post hands any Notice
 * to the Poster held in poster(); by default that is postOverDBus, which calls postTo on the
 * session bus. setPoster swaps the sink, for instance in tests. postTo makes two asynchronous
 * calls: GetCapabilities, then Notify from its answer.
 */
#include "Shell/DoneNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace vantrel::DoneNotifications {

QString bodyText(const QString& body, bool serverReadsMarkup) {
    // For example, a body of "Clips & cuts" goes to a markup-reading server as "Clips &amp; cuts",
    // and unchanged to any other.
    return serverReadsMarkup ? body.toHtmlEscaped() : body;
}

// Each notice is new (replaces-id 0), so none replaces an earlier one. The
// server is asked first whether it reads markup in bodies, so a title such
// as "Q&A <live>" shows as written. Neither answer is awaited by the caller,
// and a missing service is not an error.
void postTo(QDBusConnection bus, const Notice& notice) {
    // Without a bus connection nothing is sent, not even the capability query.
    if (!bus.isConnected()) return;
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    const QString path = QStringLiteral("/org/freedesktop/Notifications");
    // The watcher has no parent and frees itself through deleteLater in its own finished handler.
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetCapabilities"))));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [bus, notice, service, path](
                                                                           QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        const QDBusPendingReply<QStringList> capabilities = *answered;
        // An error reply, such as no notification service on the bus, counts as no markup; Notify
        // is still attempted.
        const bool markup = !capabilities.isError() && capabilities.value().contains(QStringLiteral("body-markup"));
        const QString entry = QGuiApplication::desktopFileName();
        QVariantMap hints;
        if (!entry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), entry);
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
        // Notify's arguments in the order the freedesktop notification spec gives them:
        // application name, replaces-id, icon (the desktop entry name here), summary, body, no
        // actions, the hints, and -1 so the server picks the expiry.
        call << QStringLiteral("Tallowmere Vantrel") << 0u << entry << notice.title << bodyText(notice.body, markup)
             << QStringList() << hints << -1;
        QDBusConnection(bus).asyncCall(call);
    });
}

namespace {


void postOverDBus(const Notice& notice) { postTo(QDBusConnection::sessionBus(), notice); }

Poster& poster() {
    // A function-local static, made on first use; setPoster and post both reach the same instance
    // through this.
    static Poster current = postOverDBus;
    return current;
}

bool hasIdentity() { return !QGuiApplication::desktopFileName().isEmpty(); }

bool applicationActive() {
    // Without a QGuiApplication instance this is false, so clip notices are then treated as if the
    // application were in the background.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

std::optional<Notice> clipsReady(int count, const QString& episode, bool active, bool identity) {
    if (count < 1 || active || !identity) return std::nullopt;
    // Worked example: count 1 and episode "Pilot" gives "1 clip from Pilot"; count 3 gives "3
    // clips from Pilot".
    const QString body = QString::number(count) + QStringLiteral(" clip") + (count == 1 ? QString() : QStringLiteral("s")) +
                         QStringLiteral(" from ") + episode;
    return Notice{QStringLiteral("Your clips are ready"), body};
}

std::optional<Notice> linkReady(const QString& title, bool identity) {
    if (!identity) return std::nullopt;
    return Notice{QStringLiteral("Downloaded"), title + QStringLiteral(" is in Episodes, ready to set up.")};
}

// An empty replacement restores the D-Bus poster rather than leaving a null function that post
// would call.
void setPoster(Poster replacement) { poster() = replacement ? std::move(replacement) : Poster(postOverDBus); }

void post(const Notice& notice) { poster()(notice); }

void notifyClipsReady(int count, const QString& episode) {
    if (const auto notice = clipsReady(count, episode, applicationActive(), hasIdentity())) post(*notice);
}

void notifyLinkReady(const QString& title) {
    if (const auto notice = linkReady(title, hasIdentity())) post(*notice);
}

std::optional<Notice> exportFinished(bool good, const QString& outcome, bool identity) {
    // An empty outcome gives no notice, whether the export was good or not.
    if (!identity || outcome.isEmpty()) return std::nullopt;
    return Notice{good ? QStringLiteral("Your export is ready") : QStringLiteral("The export didn't finish"), outcome};
}

void notifyExportFinished(bool good, const QString& outcome) {
    if (const auto notice = exportFinished(good, outcome, hasIdentity())) post(*notice);
}

std::optional<Notice> stillWorking(bool identity) {
    if (!identity) return std::nullopt;
    return Notice{QStringLiteral("Tallowmere Vantrel is still working"),
                  QStringLiteral("Your work carries on without the window. Open Tallowmere Vantrel again to see it.")};
}

void notifyStillWorking() {
    if (const auto notice = stillWorking(hasIdentity())) post(*notice);
}

std::optional<Notice> updateAvailable(const QString& version, bool identity) {
    if (!identity || version.isEmpty()) return std::nullopt;
    return Notice{QStringLiteral("An update is available"),
                  QStringLiteral("Tallowmere Vantrel ") + version + QStringLiteral(" is out. Your package tools can install it.")};
}

void notifyUpdateAvailable(const QString& version) {
    if (const auto notice = updateAvailable(version, hasIdentity())) post(*notice);
}

} // namespace vantrel::DoneNotifications
