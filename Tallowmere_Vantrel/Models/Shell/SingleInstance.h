#pragma once
// One running application per user. The first launch owns a name on the
// session bus; a later launch hands its videos to it there and exits, and
// the first window imports them and comes to the front.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class QWindow;

namespace vantrel {

class AppModel;

class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tallowmere.Vantrel1")

public:
    static const QString service;
    static const QString objectPath;

    explicit SingleInstance(QDBusConnection bus, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the name; false when another running instance holds it (or
    // there is no bus, in which case this instance simply runs alone).
    bool claim();
    bool isPrimary() const { return primary_; }
    // Gives `files` to the instance holding the name; false when none answered.
    static bool handOver(QDBusConnection bus, const QStringList& files);
    // Imports each video as a new episode (a failure becomes the episode
    // problem) and brings the window to the front.
    static void openIn(AppModel& model, QWindow* window, const QStringList& files);

public slots:
    // Called over the bus by a later launch.
    Q_SCRIPTABLE void Open(const QStringList& files);

signals:
    void openRequested(const QStringList& files);

private:
    QDBusConnection bus_;
    bool primary_ = false;
};

} // namespace vantrel
