#pragma once
// Runs one agent tool at a time in an episode folder: starts it on a skill with
// a prompt, logs its output to .agent/<run id>.jsonl, records the run in
// .agent/current.json, follows the log into the activity feed every 0.4 s, maps
// the tool's end to an outcome and hands it to the owner. A run outlives the
// application; the next runner for the folder follows it again (reattach()).
//
// The episode pipeline owns one per episode: it sets the finish handler, calls
// reattach() once, starts skill runs (resuming `lastSessionID()` for fixes and
// after usage limits) and decides what follows each outcome. Views read
// isRunning, activity and the current run, and call stop().

#include "Agents/AgentOutcome.h"
#include "Agents/AgentRunRecord.h"
#include "Agents/AgentRunState.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <sys/types.h>

#include <functional>
#include <optional>
#include <stdexcept>

class QTimer;

namespace vantrel {

class ProjectFolder;

// A run that could not start, with the sentence to show.
class AgentStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AgentRunner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each episode's controller makes its runner.")
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QVariantList activity READ activityRows NOTIFY activityChanged)
    Q_PROPERTY(QString lastActivityText READ lastActivityText NOTIFY activityChanged)
    Q_PROPERTY(QString currentSkill READ currentSkill NOTIFY currentChanged)
    Q_PROPERTY(QString currentAgent READ currentAgent NOTIFY currentChanged)
    Q_PROPERTY(QString lastOutcome READ lastOutcomeName NOTIFY lastOutcomeChanged)

public:
    using Instant = AgentEvents::Instant;
    // Every outside effect the runner has, swappable in tests.
    struct Effects {
        std::function<std::optional<QString>(AgentKind)> findTool;
        std::function<void(const ProjectFolder&)> installWorkspace;
        std::function<QProcessEnvironment()> environment;
        std::function<Instant()> now;
        int tailIntervalMs = 400;
        // The user's tools, the core's skills and the child environment.
        static Effects system();
    };
    using FinishHandler = std::function<void(const AgentRunRecord&, const AgentOutcome&)>;

    explicit AgentRunner(QString folder, Effects effects = Effects::system(), QObject* parent = nullptr);
    ~AgentRunner() override;

    // Starts a run unless one is going. The session (an agent-written id) and
    // the model must not start with "-" or hold control characters. Throws
    // AgentStartError ("<name> isn't installed. Install it in Settings.", …) or
    // the file system's error; nothing is followed then.
    void start(AgentKind agent, const QString& skill, const QString& prompt,
               const std::optional<QString>& session = std::nullopt,
               const std::optional<QString>& model = std::nullopt);
    // Asks the running tool (and the commands it runs) to end; the run then
    // finishes as stopped once the tool has exited.
    Q_INVOKABLE void stop();
    // Follows the run recorded in .agent/current.json, if there is one.
    void reattach();
    // Called once for every run that finishes. Set before reattach().
    void setOnFinish(FinishHandler handler) { onFinish_ = std::move(handler); }

    const QString& folder() const { return folder_; }
    bool isRunning() const { return isRunning_; }
    const std::vector<ActivityLine>& activity() const { return state_.activity; }
    QVariantList activityRows() const;
    QString lastActivityText() const;
    // The run being followed, kept after it finished until the next one.
    const std::optional<AgentRunRecord>& current() const { return current_; }
    QString currentSkill() const;
    QString currentAgent() const;
    const std::optional<AgentOutcome>& lastOutcome() const { return lastOutcome_; }
    QString lastOutcomeName() const;
    const std::optional<QString>& lastSessionID() const { return state_.lastSessionID; }

signals:
    void isRunningChanged();
    void activityChanged();
    void currentChanged();
    void lastOutcomeChanged();
    void lastSessionIDChanged();
    // After the finish handler, once per run.
    void runFinished();

private:
    void beginTailing();
    void tailPass();
    void readNewLogLines();
    void finish(std::optional<ExitStatus> exit);
    void appendActivity(ActivityLine line);
    void setLastOutcome(std::optional<AgentOutcome> outcome);
    bool recordedProcessIsAlive() const;
    void followExitOf(pid_t pid);

    QString folder_;
    Effects effects_;
    FinishHandler onFinish_;
    QTimer* tailer_;

    bool isRunning_ = false;
    std::optional<AgentRunRecord> current_;
    std::optional<AgentOutcome> lastOutcome_;
    AgentRunState state_;
    std::optional<pid_t> process_; // a child whose exit is reported to this runner
    qint64 offset_ = 0;
    QByteArray pending_; // bytes after the last line feed read
};

} // namespace vantrel
