#pragma once
// The two desktop notifications that tell the user long work has finished:
// "Your clips are ready" (only while the application is in the background)
// and "Downloaded". They go to the desktop's notification service; when none
// runs, or the application runs without its desktop identity, nothing is posted.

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

using Poster = std::function<void(const Notice&)>;
// Where notices go; by default org.freedesktop.Notifications on the session bus.
void setPoster(Poster poster);
void post(const Notice& notice);

// The application's own calls: they return at once.
void notifyClipsReady(int count, const QString& episode);
void notifyLinkReady(const QString& title);

} // namespace vantrel::DoneNotifications
