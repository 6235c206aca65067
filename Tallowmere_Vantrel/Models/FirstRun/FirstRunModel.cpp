/*
 * Drives the four setup pages: it tracks the page, the chosen agent and at most one terminal job
 * (install, sign-in or runtime) whose command a pane runs. When the pane exits, agent states are
 * refreshed through the app model, and the FirstRun rules pick the next job or the problem shown.
 * While a sign-in job is open on the agent page, a 2 s timer polls until sign-in is done. The
 * publishing page checks a typed key on a worker thread, stores it, makes that service the default
 * and finishes setup after a pause.
 */
#include "FirstRun/FirstRunModel.h"

#include "App/AppFolders.h"
#include "App/AppModel.h"
#include "Model/Preset.h"
#include "Presets/PresetStore.h"
#include "Publishing/PublisherFactory.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {

using FirstRun::TerminalJob;

namespace {

// These names go to the pane in terminalCommand and come back through kindFromName, so the two
// must agree.
QString kindName(TerminalJob::Kind kind) {
    switch (kind) {
    case TerminalJob::Kind::install: return QStringLiteral("install");
    case TerminalJob::Kind::signIn: return QStringLiteral("signIn");
    case TerminalJob::Kind::runtime: return QStringLiteral("runtime");
    }
    return {};
}

// Any unknown name falls back to signIn.
TerminalJob::Kind kindFromName(const QString& name) {
    if (name == QLatin1String("install")) return TerminalJob::Kind::install;
    if (name == QLatin1String("runtime")) return TerminalJob::Kind::runtime;
    return TerminalJob::Kind::signIn;
}

// What one key check came to, worked out off the GUI thread.
struct KeyCheck {
    // Set on success to the number of accounts the service returned; otherwise problem holds its
    // message with the key masked.
    std::optional<std::size_t> accounts;
    QString problem;
};

} // namespace

FirstRunModel::FirstRunModel(QObject* parent) : QObject(parent) {
    // Once started by updatePolling, the timer runs pollOnce every 2 seconds.
    poll_.setInterval(2000);
    connect(&poll_, &QTimer::timeout, this, &FirstRunModel::pollOnce);
}

FirstRunModel::~FirstRunModel() = default;

QObject* FirstRunModel::appModel() const { return app_.data(); }

void FirstRunModel::setAppModel(QObject* model) {
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    // Old connections are dropped so that a previous app model's signals no longer reach this
    // model.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    app_ = app;
    if (app_) {
        connections_ << connect(app_, &AppModel::agentStateChanged, this, &FirstRunModel::agentStatesChanged);
        connections_ << connect(app_->presets(), &PresetStore::defaultPresetIDChanged, this,
                                &FirstRunModel::defaultPresetIDChanged);
    }
    // All three signals go out even when the new app model is null, so the UI rereads states and
    // the default preset from the new source.
    emit appModelChanged();
    emit agentStatesChanged();
    emit defaultPresetIDChanged();
}

const FirstRun::ToolSetup& FirstRunModel::tools() {
    // Unless tools were given, the setup is read from the system on every call, using the app's
    // defaults or an empty QSettings.
    if (!toolsGiven_) {
        const QSettings none;
        const QSettings& settings = app_ ? app_->defaults() : none;
        tools_ = FirstRun::systemToolSetup(settings);
    }
    return tools_;
}

// Pages -------------------------------------------------------------------

QStringList FirstRunModel::titles() {
    return {QStringLiteral("Welcome"), QStringLiteral("AI agent"), QStringLiteral("Style"), QStringLiteral("Publishing")};
}

void FirstRunModel::setStep(int step) {
    // Only a real change emits and updates polling, since polling depends on the page.
    if (step == step_) return;
    step_ = step;
    emit stepChanged();
    updatePolling();
}

void FirstRunModel::begin() {
    // Starts from the app's current agent and refreshes the agent states with no follow-up.
    if (!app_) return;
    setAgentChoice(app_->agent());
    refresh({});
}

void FirstRunModel::goBack() { setStep(std::max(0, step_ - 1)); }

// Only pages 0 and 2 advance here; page 1 moves on through continueFromAgent or
// continueWithoutAgent, and page 3 ends through connectAndFinish.
void FirstRunModel::next() {
    if (step_ == 0) setStep(1);
    else if (step_ == 2) setStep(3);
}

// Agent page ----------------------------------------------------------------

QVariantMap FirstRunModel::agentStates() const {
    QVariantMap states;
    const std::map<AgentKind, AgentSignIn> none;
    // Without an app model, every agent is reported from an empty state map.
    const auto& known = app_ ? app_->agentState() : none;
    for (AgentKind agent : allAgentKinds)
        states.insert(rawValue(agent), FirstRun::stateName(FirstRun::toolState(known, agent)));
    return states;
}

QVariantList FirstRunModel::agents() {
    QVariantList rows;
    for (AgentKind agent : allAgentKinds)
        rows << QVariantMap{{QStringLiteral("agent"), rawValue(agent)},
                            {QStringLiteral("name"), displayName(agent)},
                            {QStringLiteral("letter"), FirstRun::badgeLetter(agent)},
                            {QStringLiteral("plan"), FirstRun::planLine(agent)},
                            {QStringLiteral("stateTexts"),
                             QVariantMap{{QStringLiteral("pending"), FirstRun::stateText(FirstRun::ToolState::pending)},
                                         {QStringLiteral("notInstalled"),
                                          FirstRun::stateText(FirstRun::ToolState::notInstalled)},
                                         {QStringLiteral("signedOut"), FirstRun::stateText(FirstRun::ToolState::signedOut)},
                                         {QStringLiteral("signedIn"), FirstRun::stateText(FirstRun::ToolState::signedIn)}}}};
    return rows;
}

QString FirstRunModel::terminalKind() const { return terminal_ ? kindName(terminal_->kind) : QString(); }

QString FirstRunModel::terminalStatus() const {
    return terminal_ ? FirstRun::terminalStatusText(*terminal_, agentChoice_) : QString();
}

void FirstRunModel::setAgentChoice(AgentKind agent) {
    if (agent == agentChoice_) return;
    agentChoice_ = agent;
    emit agentChoiceChanged();
    emit terminalChanged(); // the status line may name the chosen tool
}

void FirstRunModel::setAgentMessage(std::optional<QString> message) {
    if (message == agentMessage_) return;
    agentMessage_ = std::move(message);
    emit agentMessageChanged();
}

void FirstRunModel::setTerminal(std::optional<TerminalJob> job) {
    // The same job again changes nothing, so its pane is not remade.
    if (job == terminal_) return;
    terminal_ = job;
    // A new job drops any earlier install problem and rechecks whether the runtime is needed.
    installProblem_.reset();
    runtimeNeeded_ = terminal_ && FirstRun::needsRuntime(*terminal_, tools());
    // A new job runs its own command in a fresh pane (a finished install's
    // sign-in starts by itself). The run number moves before the section
    // shows, so the pane is made once, for this job.
    if (terminal_) newRun();
    emit terminalChanged();
    updatePolling();
}

void FirstRunModel::setInstallProblem(std::optional<QString> problem) {
    if (problem == installProblem_) return;
    installProblem_ = std::move(problem);
    emit terminalChanged();
}

void FirstRunModel::newRun() {
    ++terminalRun_;
    emit terminalRunChanged();
}

QString FirstRunModel::runtimeText() const {
    return runtimeNeeded_ && terminal_ ? FirstRun::runtimeNeededText(terminal_->agent) : QString();
}

QString FirstRunModel::runtimeCommandLine() { return AgentInstaller::runtimeCommandLine(); }

void FirstRunModel::installRuntime() {
    if (!terminal_ || !runtimeNeeded_) return;
    // Replaces the current job with a runtime install for the same agent; its end is handled in
    // recheckAfterExit.
    setTerminal(TerminalJob{TerminalJob::Kind::runtime, terminal_->agent});
}

void FirstRunModel::retryInstall() {
    if (!terminal_) return;
    installProblem_.reset();
    // Node.js may have come or gone since the last try.
    runtimeNeeded_ = FirstRun::needsRuntime(*terminal_, tools());
    emit terminalChanged();
    // The job stays the same, so setTerminal would do nothing; the new run number alone makes the
    // pane run the command again.
    newRun();
}

void FirstRunModel::continueWithoutAgent() {
    setAgentMessage(std::nullopt);
    // With withoutAgent_ set, finishSetup leaves the app's agent as it is.
    withoutAgent_ = true;
    setStep(2);
}

void FirstRunModel::selectAgent(const QString& agent) {
    setAgentChoice(agentKindFromStored(agent));
    setAgentMessage(std::nullopt);
}

void FirstRunModel::install(const QString& agent) {
    const AgentKind kind = agentKindFromStored(agent);
    setAgentChoice(kind);
    setTerminal(TerminalJob{TerminalJob::Kind::install, kind});
}

void FirstRunModel::signIn(const QString& agent) {
    const AgentKind kind = agentKindFromStored(agent);
    setAgentChoice(kind);
    setTerminal(TerminalJob{TerminalJob::Kind::signIn, kind});
}

// The job stays, and a new run number makes the pane start its command again.
void FirstRunModel::openBrowserAgain() { newRun(); }

void FirstRunModel::continueFromAgent() {
    const std::map<AgentKind, AgentSignIn> none;
    const auto& states = app_ ? app_->agentState() : none;
    // The rules decide from the chosen agent's state whether to start a job, show a message and
    // move on. The message is set in every case, so an empty one clears the last.
    const FirstRun::ContinueResult result =
        FirstRun::continueFromAgent(FirstRun::toolState(states, agentChoice_), agentChoice_);
    if (result.terminal) setTerminal(result.terminal);
    setAgentMessage(result.message);
    if (result.advance) {
        withoutAgent_ = false;
        if (app_) app_->setAgent(agentChoice_);
        setStep(2);
    }
}

QVariantMap FirstRunModel::terminalCommand() const {
    if (!terminal_) return {};
    // The const_cast is needed because tools() fills its cache and is not const.
    const AgentInstaller::Command command = FirstRun::command(*terminal_, const_cast<FirstRunModel*>(this)->tools());
    return {{QStringLiteral("program"), command.program},
            {QStringLiteral("arguments"), command.arguments},
            {QStringLiteral("kind"), kindName(terminal_->kind)},
            {QStringLiteral("agent"), rawValue(terminal_->agent)}};
}

void FirstRunModel::recheckAfterExit(const QString& kind, const QString& agent, const QVariant& status) {
    const TerminalJob job{kindFromName(kind), agentKindFromStored(agent)};
    // A null status from the pane becomes no exit status.
    const std::optional<int> exitStatus = status.isNull() ? std::nullopt : std::optional<int>(status.toInt());
    if (job.kind == TerminalJob::Kind::runtime) {
        // From the event loop: the pane that reported the end goes away with its run.
        QMetaObject::invokeMethod(this, [this, job, exitStatus] {
            // Ignored when another job has replaced this one in the meantime.
            if (terminal_ != job) return;
            const FirstRun::InstallStep step =
                FirstRun::afterInstallJob(job, exitStatus, AgentInstaller::npmPath(tools().environment).has_value(),
                                          false, FirstRun::InstallPlace::firstRun);
            if (step.next) setTerminal(step.next);
            else setInstallProblem(step.problem);
        }, Qt::QueuedConnection);
        return;
    }
    // The refresh answer may come after this model is gone, so the callbacks hold a guarded
    // pointer.
    QPointer<FirstRunModel> self(this);
    refresh([self, job, exitStatus] {
        if (!self || !self->app_) return;
        // The outcome is judged on fresh agent states. When the job doesn't change and the same
        // install is still open, the install rules supply a problem line instead.
        const FirstRun::TerminalChange change = FirstRun::afterExit(job, self->app_->agentState(), self->agentChoice_);
        if (change.changes) self->setTerminal(change.terminal);
        else if (job.kind == TerminalJob::Kind::install && self->terminal_ == job)
            self->setInstallProblem(FirstRun::afterInstallJob(job, exitStatus, true,
                                                              FirstRun::isInstalled(self->app_->agentState(), job.agent),
                                                              FirstRun::InstallPlace::firstRun)
                                        .problem);
    });
}

void FirstRunModel::refresh(std::function<void()> then) {
    if (!app_) return;
    QPointer<FirstRunModel> self(this);
    // The callback runs only while the model still exists, and an empty then is skipped; without
    // an app model nothing is asked, so then never runs.
    app_->refreshAgents([self, then = std::move(then)] {
        if (self && then) then();
    });
}

void FirstRunModel::updatePolling() {
    const bool wanted = step_ == 1 && terminal_ && terminal_->kind == TerminalJob::Kind::signIn;
    // A new job restarts the wait.
    if (wanted) poll_.start();
    else poll_.stop();
}

void FirstRunModel::pollOnce() {
    // polling_ keeps a single refresh in flight, so timer ticks while one is pending are dropped.
    if (polling_ || !terminal_) return;
    polling_ = true;
    const TerminalJob job = *terminal_;
    QPointer<FirstRunModel> self(this);
    refresh([self, job] {
        if (!self) return;
        self->polling_ = false;
        // The terminal closes only if the same job is still open and its sign-in has finished.
        if (self->terminal_ == job && FirstRun::signInFinished(job, self->app_->agentState()))
            self->setTerminal(std::nullopt);
    });
    // Without an app model, refresh returns before its callback can run, so the flag is reset here
    // or polling would stop for good.
    if (!app_) polling_ = false;
}

// Look page -----------------------------------------------------------------

QVariantList FirstRunModel::starters() {
    QVariantList rows;
    for (const Preset& preset : Preset::starters())
        rows << QVariantMap{{QStringLiteral("id"), QString::fromStdString(preset.id)},
                            {QStringLiteral("name"), QString::fromStdString(preset.name)},
                            {QStringLiteral("summary"), QString::fromStdString(preset.summary)}};
    return rows;
}

QString FirstRunModel::defaultPresetID() const { return app_ ? app_->presets()->defaultPresetID() : QString(); }

void FirstRunModel::pickPreset(const QString& id) {
    if (app_) app_->presets()->setDefaultPresetID(id);
}

// Publishing page -------------------------------------------------------------

QVariantList FirstRunModel::services() {
    QVariantList rows;
    for (PublisherKind kind : {PublisherKind::publora, PublisherKind::uploadpost, PublisherKind::postiz}) {
        const FirstRun::ServiceTexts texts = FirstRun::serviceTexts(kind);
        rows << QVariantMap{{QStringLiteral("service"), rawValue(kind)},
                            {QStringLiteral("letter"), texts.letter},
                            {QStringLiteral("name"), texts.name},
                            {QStringLiteral("price"), texts.price},
                            {QStringLiteral("chip"), texts.chip}};
    }
    return rows;
}

QString FirstRunModel::signUpText() const {
    // A publisher without a home page gives both an empty text and an empty address.
    return homePage(publisher_) ? QStringLiteral("Create a ") + displayName(publisher_) + QStringLiteral(" account")
                                : QString();
}

QString FirstRunModel::signUpAddress() const { return homePage(publisher_).value_or(QString()); }

void FirstRunModel::setPublisherMessage(std::optional<QString> message, const QString& kind) {
    // The message and its kind are compared together, so the same text with another kind still
    // notifies.
    if (message == publisherMessage_ && kind == publisherMessageKind_) return;
    publisherMessage_ = std::move(message);
    publisherMessageKind_ = kind;
    emit publisherMessageChanged();
}

void FirstRunModel::selectPublisher(const QString& service) {
    const auto kind = publisherKindFromRaw(service);
    if (!kind) return;
    if (*kind != publisher_) {
        publisher_ = *kind;
        emit publisherChanged();
    }
    // Choosing any service, even the current one, clears the previous message.
    setPublisherMessage(std::nullopt, {});
}

void FirstRunModel::connectAndFinish(const QString& typedKey) {
    const QString key = typedKey.trimmed();
    const PublisherKind service = publisher_;
    // The key is trimmed, and an empty key gives an error without any connection attempt.
    if (key.isEmpty()) {
        setPublisherMessage(FirstRun::emptyKeyMessage(service), QStringLiteral("error"));
        return;
    }
    // connecting_ counts checks in progress; connectFailed and the delayed finish each take one
    // away.
    ++connecting_;
    emit connectingChanged();

    std::shared_ptr<Publisher> publisher;
    // A set makePublisher_ replaces the factory; otherwise the service settings come from the
    // app's defaults or from an empty QSettings.
    if (makePublisher_) {
        publisher = makePublisher_(service, key);
    } else {
        const QSettings none;
        publisher = PublisherFactory::makePublisher(service, key, ServiceSettings::read(app_ ? app_->defaults() : none));
    }
    // The watcher belongs to this model and is deleted once its result has been read.
    auto* watcher = new QFutureWatcher<KeyCheck>(this);
    connect(watcher, &QFutureWatcher<KeyCheck>::finished, this, [this, watcher, service, key] {
        KeyCheck check = watcher->result();
        watcher->deleteLater();
        if (!check.accounts) return connectFailed(check.problem);
        // The keyring is asked on the key thread: its unlock prompt may take a while.
        const std::size_t accounts = *check.accounts;
        // A set keys_ replaces the shared session key store.
        std::shared_ptr<SessionKeyStore> keys = keys_ ? keys_ : PublisherFactory::sessionKeys();
        keys->saveLater(key, rawValue(service), this, [this, service, accounts](std::optional<QString> failure) {
            if (failure) return connectFailed(*failure);
            if (app_) app_->setDefaultPublisher(service);
            setPublisherMessage(FirstRun::keyWorksMessage(accounts), QStringLiteral("ok"));
            // The message stays a moment so it can be read.
            QTimer::singleShot(finishDelay_, this, [this] {
                finishSetup();
                --connecting_;
                emit connectingChanged();
            });
        });
    });
    // The accounts call runs on the thread pool; the publisher and key are captured by value, so
    // the worker keeps its own copies.
    watcher->setFuture(QtConcurrent::run([publisher, key]() -> KeyCheck {
        // A service that repeats the key in its answer must not get it shown.
        const auto withoutKey = [&key](QString text) {
            // Each occurrence of the key becomes eight bullets, so its length isn't shown either.
            return text.replace(key, QString(key.size() > 0 ? 8 : 0, QChar(0x2022)));
        };
        try {
            // Thrown errors become problem texts instead of leaving the worker, and both kinds are
            // masked.
            return {publisher->accounts().size(), {}};
        } catch (const PublisherError& error) {
            return {std::nullopt, withoutKey(error.message())};
        } catch (const std::exception& error) {
            return {std::nullopt, withoutKey(QString::fromUtf8(error.what()))};
        }
    }));
}

void FirstRunModel::connectFailed(const QString& problem) {
    setPublisherMessage(problem, QStringLiteral("error"));
    // Takes back the increment made in connectAndFinish.
    --connecting_;
    emit connectingChanged();
}

void FirstRunModel::finishSetup() {
    if (!app_) return;
    // Sets the agent again unless the user went on without one, then marks setup complete; without
    // an app model nothing is saved.
    if (!withoutAgent_) app_->setAgent(agentChoice_);
    app_->setSetupComplete(true);
}

} // namespace vantrel
