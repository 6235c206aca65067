#pragma once
// Sends an episode's pending scheduled clips to the chosen publishing service:
// waits for missing renders, uploads each clip once with its draft and failed
// posts' accounts, texts and time, and writes every outcome into schedule.json
// before it moves on. One sender per episode, kept by its controller, so a send
// goes on when the schedule tab is left and a tab opened again sees it running.
//
// Everything outside (the schedule, its save, renders, the service, the clock)
// comes in as effects, so the flow runs against fakes in tests.

#include "App/PublisherKind.h"
#include "Model/ScheduleFile.h"
#include "Publishing/PublishingModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

class EpisodeController;

class ScheduleSender : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each episode's controller keeps its sender.")
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(QString sendProgress READ sendProgress NOTIFY changed)
    Q_PROPERTY(QString message READ messageText NOTIFY changed)
    Q_PROPERTY(int sendClipCount READ sendClipCount NOTIFY changed)

public:
    struct Effects {
        std::function<ScheduleFile()> schedule;
        // Writes schedule.json and keeps the value; false when the file couldn't be written.
        std::function<bool(const ScheduleFile&)> save;
        // Renders what the clips lack; `progress` hears (done, total), `done` the end.
        std::function<void(const QStringList& clipIds, std::function<void(int, int)> progress,
                           std::function<void()> done)>
            renderMissing;
        // The clip's render when it is in the plan and current; none otherwise.
        std::function<std::optional<QString>(const QString& clipId)> renderFile;
        std::function<std::optional<PublisherKind>()> service;
        // Hands the service's configured publisher (none without a key) to
        // `done` later, on the interface thread: the key is read off it.
        std::function<void(PublisherKind, QObject* context, std::function<void(std::shared_ptr<Publisher>)> done)>
            publisher;
        std::function<Date()> now;
        // Runs the publish call away from the interface thread and hands its
        // result back on it; the standard one uses the thread pool.
        std::function<void(QObject* context, std::function<PublishResult()> work,
                           std::function<void(PublishResult)> done)>
            runPublish;
    };

    explicit ScheduleSender(Effects effects, QObject* parent = nullptr);
    ~ScheduleSender() override;

    // The controller's sender, made on first use as its child.
    static ScheduleSender* of(EpisodeController* controller);
    // The effects over an open episode: its schedule, renders, the app's
    // chosen service and its configured publisher, the system clock.
    static Effects controllerEffects(EpisodeController* controller);
    // Runs the work on the thread pool.
    static void runInPool(QObject* context, std::function<PublishResult()> work,
                          std::function<void(PublishResult)> done);

    bool sending() const { return sending_; }
    const QString& sendProgress() const { return sendProgress_; }
    // The tab's notice from the last press of the button, or a send that stopped.
    const std::optional<QString>& message() const { return message_; }
    QString messageText() const { return message_.value_or(QString()); }
    void setMessage(std::optional<QString> message);

    // The send button: nothing while a send runs; the notice when nothing is
    // pending; else the notice goes and a send starts with these accounts.
    // No accounts: the tab hasn't loaded them yet, and the send asks the
    // service for them itself rather than finding none.
    using Accounts = std::optional<std::vector<PublisherAccount>>;
    void scheduleTapped(const Accounts& accounts);
    // Sends the clips pending now; stops silently without a service or its
    // key. The send counts as running from the press on, while the key is
    // still being read, so a second press can't start a second send.
    void send(const Accounts& accounts);
    // The application quits: the service call under way ends at once, the
    // posts it carried read "Upload state unknown", and nothing more is sent.
    void stopAtQuit();
    // The clips this send works through (0 before it has listed them).
    int sendClipCount() const;

signals:
    void changed();
    // A send that had started has ended (all clips, or stopped).
    void finished();

private:
    struct Run;
    void begin(std::shared_ptr<Publisher> publisher, const Accounts& accounts);
    void startClip();
    void published(const std::vector<std::string>& ids, const PublishResult& result);
    void stop(std::optional<QString> message);
    void setSending(bool sending);
    void setProgress(const QString& text);
    bool save(const ScheduleFile& schedule);

    Effects effects_;
    bool sending_ = false;
    QString sendProgress_;
    std::optional<QString> message_;
    std::unique_ptr<Run> run_;
    int runNumber_ = 0;
};

} // namespace vantrel
