#pragma once
// The first-run screen's state and actions: the page shown, the agent chosen
// and the terminal job of the agent page, the look picked, and the
// publishing key checked and kept. Nothing here is stored except through the
// app model, the preset store and the key store; a new first run starts afresh.

#include "FirstRun/FirstRunRules.h"
#include "Publishing/SessionKeyStore.h"
#include "Publishing/PublishingModel.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace vantrel {

class AppModel;

class FirstRunModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(QString stepText READ stepText NOTIFY stepChanged)
    Q_PROPERTY(QStringList titles READ titles CONSTANT)
    // Agent page.
    Q_PROPERTY(QString agentChoice READ agentChoice NOTIFY agentChoiceChanged)
    Q_PROPERTY(QString agentMessage READ agentMessage NOTIFY agentMessageChanged)
    Q_PROPERTY(QVariantMap agentStates READ agentStates NOTIFY agentStatesChanged)
    Q_PROPERTY(QVariantList agents READ agents CONSTANT)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY agentChoiceChanged)
    Q_PROPERTY(bool hasTerminal READ hasTerminal NOTIFY terminalChanged)
    Q_PROPERTY(QString terminalKind READ terminalKind NOTIFY terminalChanged)
    Q_PROPERTY(QString terminalStatus READ terminalStatus NOTIFY terminalChanged)
    Q_PROPERTY(int terminalRun READ terminalRun NOTIFY terminalRunChanged)
    // The install shown cannot run for want of Node.js and npm: the page offers their command.
    Q_PROPERTY(bool needsRuntime READ needsRuntime NOTIFY terminalChanged)
    Q_PROPERTY(QString runtimeText READ runtimeText NOTIFY terminalChanged)
    Q_PROPERTY(QString runtimeCommandLine READ runtimeCommandLine CONSTANT)
    // Why the last install ended without its tool; empty while none failed.
    Q_PROPERTY(QString installProblem READ installProblem NOTIFY terminalChanged)
    // A command is running or awaited in the pane.
    Q_PROPERTY(bool terminalBusy READ terminalBusy NOTIFY terminalChanged)
    // Look page.
    Q_PROPERTY(QVariantList starters READ starters CONSTANT)
    Q_PROPERTY(QString defaultPresetID READ defaultPresetID NOTIFY defaultPresetIDChanged)
    // Publishing page.
    Q_PROPERTY(QVariantList services READ services CONSTANT)
    Q_PROPERTY(QString publisher READ publisher NOTIFY publisherChanged)
    Q_PROPERTY(QString keyLabel READ keyLabel NOTIFY publisherChanged)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY publisherChanged)
    Q_PROPERTY(QString signUpText READ signUpText NOTIFY publisherChanged)
    Q_PROPERTY(QString signUpAddress READ signUpAddress NOTIFY publisherChanged)
    Q_PROPERTY(QString publisherMessage READ publisherMessage NOTIFY publisherMessageChanged)
    Q_PROPERTY(QString publisherMessageKind READ publisherMessageKind NOTIFY publisherMessageChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)

public:
    // The service client for a key, and where keys are kept; swapped in tests.
    using PublisherMaker = std::function<std::shared_ptr<Publisher>(PublisherKind, const QString& key)>;

    explicit FirstRunModel(QObject* parent = nullptr);
    ~FirstRunModel() override;

    QObject* appModel() const;
    void setAppModel(QObject* model);

    void setToolSetup(FirstRun::ToolSetup setup) { tools_ = std::move(setup); toolsGiven_ = true; }
    void setPublisherMaker(PublisherMaker maker) { makePublisher_ = std::move(maker); }
    void setKeyStore(std::shared_ptr<KeyStore> keys) { keys_ = SessionKeyStore::over(std::move(keys)); }
    void setPollInterval(int ms) { poll_.setInterval(ms); }
    void setFinishDelay(int ms) { finishDelay_ = ms; }

    int step() const { return step_; }
    void setStep(int step);
    QString stepText() const { return FirstRun::stepText(step_); }
    static QStringList titles();

    QString agentChoice() const { return rawValue(agentChoice_); }
    AgentKind agentKind() const { return agentChoice_; }
    QString agentMessage() const { return agentMessage_.value_or(QString()); }
    QVariantMap agentStates() const;
    static QVariantList agents();
    QString bannerText() const { return FirstRun::bannerText(agentChoice_); }
    const std::optional<FirstRun::TerminalJob>& terminal() const { return terminal_; }
    bool hasTerminal() const { return terminal_.has_value(); }
    QString terminalKind() const;
    QString terminalStatus() const;
    int terminalRun() const { return terminalRun_; }
    bool needsRuntime() const { return runtimeNeeded_; }
    QString runtimeText() const;
    static QString runtimeCommandLine();
    QString installProblem() const { return installProblem_.value_or(QString()); }
    bool terminalBusy() const { return terminal_ && !runtimeNeeded_ && !installProblem_; }

    static QVariantList starters();
    QString defaultPresetID() const;

    static QVariantList services();
    QString publisher() const { return rawValue(publisher_); }
    QString keyLabel() const { return FirstRun::keyLabel(publisher_); }
    QString keyPlaceholder() const { return FirstRun::keyPlaceholder(publisher_); }
    QString signUpText() const;
    QString signUpAddress() const;
    QString publisherMessage() const { return publisherMessage_.value_or(QString()); }
    QString publisherMessageKind() const { return publisherMessage_ ? publisherMessageKind_ : QString(); }
    bool connecting() const { return connecting_ > 0; }

    // The screen came on screen: the stored agent is chosen and the tools checked.
    Q_INVOKABLE void begin();
    Q_INVOKABLE void goBack();
    // Continue on the opening page and on the look page.
    Q_INVOKABLE void next();

    Q_INVOKABLE void selectAgent(const QString& agent);
    Q_INVOKABLE void install(const QString& agent);
    Q_INVOKABLE void signIn(const QString& agent);
    Q_INVOKABLE void openBrowserAgain();
    Q_INVOKABLE void continueFromAgent();
    // The command of the terminal job shown now, read once by each new pane:
    // {program, arguments, kind, agent}; empty without a job.
    Q_INVOKABLE QVariantMap terminalCommand() const;
    // A pane's command ended: the tools are checked again. `status` is the
    // exit status, null when the command was stopped, -1 when it never started.
    Q_INVOKABLE void recheckAfterExit(const QString& kind, const QString& agent, const QVariant& status = 0);
    // Runs the command that installs Node.js and npm; the tool's install follows.
    Q_INVOKABLE void installRuntime();
    // Runs the job shown again in a fresh pane.
    Q_INVOKABLE void retryInstall();
    // Goes on to the look page with no agent stored.
    Q_INVOKABLE void continueWithoutAgent();

    Q_INVOKABLE void pickPreset(const QString& id);

    Q_INVOKABLE void selectPublisher(const QString& service);
    // Tests the key by listing the service's accounts, keeps it, makes the
    // service the default and finishes; the key lives only for this call.
    Q_INVOKABLE void connectAndFinish(const QString& typedKey);
    Q_INVOKABLE void finishSetup();

signals:
    void appModelChanged();
    void stepChanged();
    void agentChoiceChanged();
    void agentMessageChanged();
    void agentStatesChanged();
    void terminalChanged();
    void terminalRunChanged();
    void defaultPresetIDChanged();
    void publisherChanged();
    void publisherMessageChanged();
    void connectingChanged();

private:
    void setAgentChoice(AgentKind agent);
    void setAgentMessage(std::optional<QString> message);
    void setTerminal(std::optional<FirstRun::TerminalJob> job);
    void setInstallProblem(std::optional<QString> problem);
    void newRun();
    void setPublisherMessage(std::optional<QString> message, const QString& kind);
    void connectFailed(const QString& problem);
    void updatePolling();
    void pollOnce();
    void refresh(std::function<void()> then);
    const FirstRun::ToolSetup& tools();

    QPointer<AppModel> app_;
    QList<QMetaObject::Connection> connections_;
    int step_ = 0;
    AgentKind agentChoice_ = AgentKind::claude;
    std::optional<QString> agentMessage_;
    std::optional<FirstRun::TerminalJob> terminal_;
    int terminalRun_ = 0;
    bool runtimeNeeded_ = false;
    std::optional<QString> installProblem_;
    bool withoutAgent_ = false;
    PublisherKind publisher_ = PublisherKind::publora;
    std::optional<QString> publisherMessage_;
    QString publisherMessageKind_;
    int connecting_ = 0;

    FirstRun::ToolSetup tools_;
    bool toolsGiven_ = false;
    PublisherMaker makePublisher_;
    std::shared_ptr<SessionKeyStore> keys_;
    QTimer poll_;
    bool polling_ = false;
    int finishDelay_ = 700;
};

} // namespace vantrel
