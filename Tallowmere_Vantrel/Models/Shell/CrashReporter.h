#pragma once
// Sends the crash reports of earlier runs to the maker's service, one POST per
// crash, only while the user allows it. A diagnostic is read and removed
// before it is sent, so it is reported at most once; what arrives while
// reports are off is dropped.

#include "Shell/CrashReport.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace vantrel {

class CrashReporter : public QObject {
    Q_OBJECT

public:
    using Enabled = std::function<bool()>;

    CrashReporter(Enabled enabled, QString folder, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                  QObject* parent = nullptr);

    // Collects the diagnostics left in the folder, removes them, and sends
    // their reports when at least one report was made.
    void deliverPending();
    // Checks the enabling test once, then posts every body in order, one at a time.
    void send(QList<QByteArray> bodies);

    void setEnvironmentFacts(CrashEnvironment facts) { facts_ = std::move(facts); }
    // Test hook: a shorter time-out than the service's 20 s.
    void setTimeout(int milliseconds) { timeout_ = milliseconds; }

signals:
    // All bodies of one delivery have been sent (or dropped).
    void delivered(int sent);

private:
    void postNext();

    Enabled enabled_;
    QString folder_;
    QProcessEnvironment environment_;
    CrashEnvironment facts_;
    int timeout_ = 20000;
    QList<QByteArray> queue_;
    int sent_ = 0;
    bool sending_ = false;
    QNetworkAccessManager* network_ = nullptr;
};

} // namespace vantrel
