#pragma once
// The desktop notifications: "Your clips are ready" (only while the
// application is in the background), "Downloaded", and a newer version. They go to the desktop's notification service; when none
// runs, or the application runs without its desktop identity, nothing is posted.

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <optional>

namespace vantrel::DoneNotifications {

struct Notice {
    QString title;
    QString body;
    bool operator==(const Notice&) const = default;
};

// "N clip(s) from <episode>"; none for a count below 1, while the application
// is in front, or without a desktop identity.
std::optional<Notice> clipsReady(int count, const QString& episode, bool applicationActive, bool hasIdentity);
// "<title> is in Episodes, ready to set up."; also posted in the foreground.
std::optional<Notice> linkReady(const QString& title, bool hasIdentity);

// An export that ended with no sheet showing it: its outcome and where it wrote.
std::optional<Notice> exportFinished(bool good, const QString& outcome, bool hasIdentity);

// The window was closed while work runs: the work carries on without it.
std::optional<Notice> stillWorking(bool hasIdentity);

// "Tallowmere Vantrel <version> is out…"; posted once per newer version found.
std::optional<Notice> updateAvailable(const QString& version, bool hasIdentity);

// The body as sent: escaped for servers that read markup in it.
QString bodyText(const QString& body, bool serverReadsMarkup);
// Posts to the notification service on `bus`, naming the desktop entry.
void postTo(QDBusConnection bus, const Notice& notice);

using Poster = std::function<void(const Notice&)>;
// Where notices go; by default org.freedesktop.Notifications on the session bus.
void setPoster(Poster poster);
void post(const Notice& notice);

// The application's own calls: they return at once.
void notifyClipsReady(int count, const QString& episode);
void notifyLinkReady(const QString& title);
void notifyUpdateAvailable(const QString& version);
void notifyExportFinished(bool good, const QString& outcome);
void notifyStillWorking();

} // namespace vantrel::DoneNotifications
