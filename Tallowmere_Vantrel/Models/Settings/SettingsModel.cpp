/*
 * Backs the settings screen: one row per agent with install state, version and model, the install
 * and sign-in jobs run in a terminal pane, render parallelism, the episodes and b-roll folders,
 * the link-import tools and crash reports. Most getters and actions go through the AppModel given
 * to setAppModel; without it they return defaults or do nothing. The install flow moves through
 * install_ (an offer shown), terminal_ (a job in the pane) and installProblem_ (a failed job kept
 * for retry). terminalEnded picks the next step. Agent versions are read after each refresh by
 * running each program in turn.
 */
#include "Settings/SettingsModel.h"

#include "Agents/AgentInstaller.h"
#include "App/AppFolders.h"
#include "App/AppModel.h"
#include "LinkImport/LinkImporter.h"
#include "LinkImport/LinkTools.h"
#include "Pipeline/RenderQueue.h"
#include "Settings/AgentTerminal.h"
#include "Settings/SettingsRules.h"

#include <QDesktopServices>
#include <QDir>

namespace vantrel {

using FirstRun::TerminalJob;

namespace {
// The settings key chooseBRollFolder writes the chosen folder under, in the app's defaults.
const QString brollKey = QStringLiteral("brollFolder");

// Any other text gives nullopt: most callers then skip their action, and install() closes any open
// offer.
std::optional<AgentKind> agentFrom(const QString& raw) {
    if (raw == QLatin1String("claude")) return AgentKind::claude;
    if (raw == QLatin1String("codex")) return AgentKind::codex;
    return std::nullopt;
}
} // namespace

SettingsModel::SettingsModel(QObject* parent) : QObject(parent) {
    // Runs the program with --version in the tools' environment and hands back its standard
    // output, or nullopt when the run gives no output object.
    versionRun_ = [this](const QString& program, std::function<void(std::optional<QString>)> done) {
        AgentInstaller::run({program, {QStringLiteral("--version")}}, tools().environment,
                            [done = std::move(done)](std::optional<AgentInstaller::Output> output) {
                                done(output ? std::optional<QString>(output->stdoutText) : std::nullopt);
                            });
    };
    // Hands the folder to the desktop as a local file URL.
    opener_ = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
}

QObject* SettingsModel::appModel() const { return app_.data(); }

void SettingsModel::setAppModel(QObject* model) {
    // An object that is not an AppModel counts as none, so the screen falls back to its defaults.
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    // Old connections go first, so a replaced app model no longer drives this one's signals.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    app_ = app;
    if (app_) {
        for (auto signal : {&AppModel::agentStateChanged, &AppModel::agentChanged, &AppModel::agentModelsChanged})
            connections_ << connect(app_, signal, this, &SettingsModel::agentsChanged);
        connections_ << connect(app_, &AppModel::renderParallelChanged, this, &SettingsModel::renderParallelChanged);
        connections_ << connect(app_, &AppModel::episodesRootChanged, this, &SettingsModel::foldersChanged);
        connections_ << connect(app_, &AppModel::crashReportsChanged, this, &SettingsModel::crashReportsChanged);
        // Read once: a link import that fetches the tools shows here the next time the screen is made.
        linkTools_ = app_->links() && app_->links()->toolsInstalled();
        readBRollPath();
    }
    // Every signal fires, even when the model was cleared, so each bound property reads again.
    emit appModelChanged();
    emit agentsChanged();
    emit renderParallelChanged();
    emit foldersChanged();
    emit linkToolsChanged();
    emit crashReportsChanged();
}

// The setup is worked out once and cached. It comes from the app's defaults, or from empty
// settings when no app model is set yet, and later calls keep that first result.
const FirstRun::ToolSetup& SettingsModel::tools() {
    if (!toolsGiven_) {
        const QSettings none;
        const QSettings& settings = app_ ? app_->defaults() : none;
        tools_ = FirstRun::systemToolSetup(settings);
        toolsGiven_ = true;
    }
    return tools_;
}

// Agents ---------------------------------------------------------------------

QVariantList SettingsModel::agentRows() const {
    // One row per kind, in allAgentKinds order. A kind with no sign-in entry gets a nullopt state,
    // and the version appears only once readVersions has found one.
    QVariantList rows;
    const std::map<AgentKind, AgentSignIn> none;
    const auto& states = app_ ? app_->agentState() : none;
    for (AgentKind agent : allAgentKinds) {
        const auto found = states.find(agent);
        const std::optional<AgentSignIn> state =
            found != states.end() ? std::optional<AgentSignIn>(found->second) : std::nullopt;
        const auto version = versions_.find(agent);
        // count() is checked before at() so a kind with no stored model gives an empty string
        // instead of throwing.
        const QString stored = app_ ? app_->agentModels().count(agent) ? app_->agentModels().at(agent) : QString()
                                    : QString();
        QVariantList models;
        for (const SettingsRules::ModelChoice& choice : SettingsRules::models(agent))
            models << QVariantMap{{QStringLiteral("value"), choice.value}, {QStringLiteral("name"), choice.name}};
        rows << QVariantMap{
            {QStringLiteral("agent"), rawValue(agent)},
            {QStringLiteral("name"), displayName(agent)},
            {QStringLiteral("letter"), FirstRun::badgeLetter(agent)},
            {QStringLiteral("state"), FirstRun::stateName(FirstRun::toolState(states, agent))},
            {QStringLiteral("statusLine"),
             SettingsRules::agentStatusLine(agent, state,
                                            version != versions_.end() ? std::optional<QString>(version->second)
                                                                       : std::nullopt)},
            {QStringLiteral("isDefault"), app_ && app_->agent() == agent},
            {QStringLiteral("model"), stored},
            {QStringLiteral("modelLabel"), SettingsRules::modelLabel(agent, stored)},
            {QStringLiteral("modelDetail"), SettingsRules::modelDetail(agent, stored)},
            {QStringLiteral("placeholder"), SettingsRules::modelPlaceholder(agent)},
            {QStringLiteral("models"), models},
        };
    }
    return rows;
}

void SettingsModel::refresh() { refresh({}); }

// With no app model, `done` runs at once. Otherwise it runs after the versions are read, and it
// never runs if this model or its app model is gone by then.
void SettingsModel::refresh(std::function<void()> done) {
    if (!app_) {
        if (done) done();
        return;
    }
    QPointer<SettingsModel> self(this);
    app_->refreshAgents([self, done = std::move(done)]() mutable {
        if (!self || !self->app_) return;
        if (self->app_->isSnapshot()) {
            // In screenshot mode no program is run; one fixed version is shown instead.
            self->versions_ = {{AgentKind::claude, QStringLiteral("2.4.1")}};
            emit self->agentsChanged();
            if (done) done();
            return;
        }
        self->readVersions(0, std::move(done));
    });
}

// Versions are read one agent at a time: each run's callback starts the next index, so runs never
// overlap. With two kinds, index 0 leads to 1, then 2 is past the end and `done` runs.
void SettingsModel::readVersions(std::size_t index, std::function<void()> done) {
    if (index >= allAgentKinds.size()) {
        if (done) done();
        return;
    }
    const AgentKind agent = allAgentKinds[index];
    const auto program = AgentInstaller::executable(agent, tools().places);
    // With no program found, or no reader set, the agent's earlier version stays and the next
    // agent is tried.
    if (!program || !versionRun_) {
        readVersions(index + 1, std::move(done));
        return;
    }
    QPointer<SettingsModel> self(this);
    versionRun_(*program, [self, agent, index, done = std::move(done)](std::optional<QString> output) mutable {
        if (!self) return;
        // A run that did not start leaves the earlier version in place.
        if (output) {
            // Output without a readable version removes the one shown before.
            if (const auto version = SettingsRules::versionFromOutput(*output)) self->versions_[agent] = *version;
            else self->versions_.erase(agent);
            emit self->agentsChanged();
        }
        self->readVersions(index + 1, std::move(done));
    });
}

QString SettingsModel::installAgent() const { return install_ ? rawValue(*install_) : QString(); }

QString SettingsModel::installName() const { return install_ ? displayName(*install_) : QString(); }

QString SettingsModel::installCommandLine() const {
    if (!install_) return {};
    // tools() fills its cache lazily and so is not const.
    const auto command = SettingsRules::terminalCommand({TerminalJob::Kind::install, *install_},
                                                        const_cast<SettingsModel*>(this)->tools());
    return command ? SettingsRules::commandLine(*command) : QString();
}

void SettingsModel::setInstall(std::optional<AgentKind> agent) {
    // A runtime is needed only when an agent is chosen. The signal fires only if the agent or that
    // need changed.
    const bool runtime = agent && FirstRun::needsRuntime({TerminalJob::Kind::install, *agent}, tools());
    if (agent == install_ && runtime == runtimeNeeded_) return;
    install_ = agent;
    runtimeNeeded_ = runtime;
    emit installChanged();
}

QString SettingsModel::runtimeText() const { return needsRuntime() ? FirstRun::runtimeNeededText(*install_) : QString(); }

QString SettingsModel::runtimeCommandLine() { return AgentInstaller::runtimeCommandLine(); }

QString SettingsModel::terminalStatus() const {
    return terminal_ ? FirstRun::terminalStatusText(*terminal_, terminal_->agent) : QString();
}

void SettingsModel::setInstallProblem(std::optional<QString> problem) {
    if (problem == installProblem_) return;
    installProblem_ = std::move(problem);
    emit terminalChanged();
}

void SettingsModel::setNotice(const QString& notice) {
    if (notice == notice_) return;
    notice_ = notice;
    emit noticeChanged();
}

void SettingsModel::setTerminal(std::optional<TerminalJob> job) {
    terminal_ = job;
    // A new job starts without the last one's problem.
    installProblem_.reset();
    // A new pane, and so a new run, even for the same job.
    ++terminalRun_;
    emit terminalChanged();
}

void SettingsModel::install(const QString& agent) {
    setNotice({});
    // A failed install's pane gives way to the next one asked for.
    if (installProblem_) setTerminal(std::nullopt);
    setInstall(agentFrom(agent));
}

void SettingsModel::confirmInstall() {
    if (!install_) return;
    const TerminalJob job{TerminalJob::Kind::install, *install_};
    // npm may have gone since the command was shown: then its offer shows instead.
    if (FirstRun::needsRuntime(job, tools())) {
        // The same agent again recomputes runtimeNeeded_, so the runtime offer replaces the
        // install command.
        setInstall(install_);
        return;
    }
    // The offer closes before the pane opens, so the two never show together.
    setInstall(std::nullopt);
    setTerminal(job);
}

void SettingsModel::installRuntime() {
    if (!needsRuntime()) return;
    const TerminalJob job{TerminalJob::Kind::runtime, *install_};
    setInstall(std::nullopt);
    setTerminal(job);
}

void SettingsModel::retryInstall() {
    // Only a failed job still in the pane can be retried.
    if (!terminal_ || !installProblem_) return;
    const TerminalJob job = *terminal_;
    if (job.kind == TerminalJob::Kind::install && FirstRun::needsRuntime(job, tools())) {
        // npm went meanwhile: its command is offered again.
        setTerminal(std::nullopt);
        setInstall(job.agent);
        return;
    }
    // The same job again bumps terminalRun_, so the pane starts a fresh run.
    setTerminal(job);
}

void SettingsModel::cancelInstall() { setInstall(std::nullopt); }

void SettingsModel::signIn(const QString& agent) {
    const auto kind = agentFrom(agent);
    if (!kind) return;
    setInstall(std::nullopt);
    const TerminalJob job{TerminalJob::Kind::signIn, *kind};
    // No sign-in command means the agent's program wasn't found.
    if (!SettingsRules::terminalCommand(job, tools())) {
        // Gone since the last check: say so and look again, never install unasked.
        setNotice(displayName(*kind) + QStringLiteral(" isn't installed on this computer. Press Install to add it."));
        refresh();
        return;
    }
    setNotice({});
    setTerminal(job);
}

QVariantMap SettingsModel::terminalCommand() const {
    if (!terminal_) return {};
    const auto command = SettingsRules::terminalCommand(*terminal_, const_cast<SettingsModel*>(this)->tools());
    if (!command) return {};
    return {{QStringLiteral("program"), command->program}, {QStringLiteral("arguments"), command->arguments}};
}

void SettingsModel::terminalEnded(const QVariant& status) {
    // A null status gives no exit code. An end with no job, or after a failure was already
    // recorded, is ignored.
    if (!terminal_ || installProblem_) return;
    const TerminalJob job = *terminal_;
    const std::optional<int> exitStatus = status.isNull() ? std::nullopt : std::optional<int>(status.toInt());
    if (job.kind == TerminalJob::Kind::runtime) {
        // Whether npm is there now is looked up at the end. The step gives either the next job to
        // run or the problem to show.
        const FirstRun::InstallStep step =
            FirstRun::afterInstallJob(job, exitStatus, AgentInstaller::npmPath(tools().environment).has_value(), false,
                                      FirstRun::InstallPlace::settings);
        // From the event loop: the pane that reported the end goes away with its run.
        QMetaObject::invokeMethod(this, [this, job, step] {
            // Acts only if the same job is still in the pane when the queued call runs.
            if (terminal_ != job) return;
            if (step.next) setTerminal(step.next);
            else setInstallProblem(step.problem);
        }, Qt::QueuedConnection);
        return;
    }
    // A sign-in closes its pane whatever its exit status, and the refresh reads the new sign-in
    // state.
    if (job.kind == TerminalJob::Kind::signIn) {
        terminal_.reset();
        emit terminalChanged();
        refresh();
        return;
    }
    QPointer<SettingsModel> self(this);
    // An install is judged only after the refresh, so isInstalled sees the new agent state. A
    // problem keeps the pane open for retry; success closes it.
    refresh([self, job, exitStatus] {
        if (!self || !self->app_ || self->terminal_ != job) return;
        const FirstRun::InstallStep step =
            FirstRun::afterInstallJob(job, exitStatus, true, FirstRun::isInstalled(self->app_->agentState(), job.agent),
                                      FirstRun::InstallPlace::settings);
        if (step.problem) {
            self->setInstallProblem(step.problem);
            return;
        }
        self->terminal_.reset();
        emit self->terminalChanged();
    });
}

void SettingsModel::makeDefault(const QString& agent) {
    if (const auto kind = agentFrom(agent); kind && app_) app_->setAgent(*kind);
}

void SettingsModel::pickModel(const QString& agent, const QString& value) {
    if (const auto kind = agentFrom(agent); kind && app_) app_->setAgentModel(*kind, value);
}

// Returns false for an unknown agent, typed text that typedModel rejects, or no app model.
bool SettingsModel::useTypedModel(const QString& agent, const QString& typed) {
    const auto kind = agentFrom(agent);
    const auto model = SettingsRules::typedModel(typed);
    if (!kind || !model || !app_) return false;
    app_->setAgentModel(*kind, *model);
    return true;
}

// Rendering, folders, tools, privacy -------------------------------------------

int SettingsModel::renderParallel() const { return app_ ? app_->renderParallel() : 2; }

// Only 1 to 3 is accepted. Both the stored setting and the live render queue change, so the
// running queue picks up the count at once.
void SettingsModel::chooseRenderParallel(int count) {
    if (!app_ || count < 1 || count > 3) return;
    app_->setRenderParallel(count);
    app_->renderQueue()->setParallel(count);
}

// The path is shown relative to the home folder by shortenedPath.
QString SettingsModel::episodesRootShown() const {
    return app_ ? SettingsRules::shortenedPath(app_->episodesRoot(), QDir::homePath()) : QString();
}

QString SettingsModel::brollShown() const { return SettingsRules::shortenedPath(brollPath_, QDir::homePath()); }

void SettingsModel::readBRollPath() {
    // Without an app model the last read path stays.
    if (!app_) return;
    brollPath_ = AppFolders::brollFolder(app_->defaults());
}

void SettingsModel::chooseEpisodesRoot(const QUrl& folder) {
    // URLs that aren't local files are ignored.
    if (!app_ || !folder.isLocalFile()) return;
    app_->setEpisodesRoot(folder.toLocalFile());
}

void SettingsModel::chooseBRollFolder(const QUrl& folder) {
    if (!app_ || !folder.isLocalFile()) return;
    // The value is written and then read back, so the path shown is whatever
    // AppFolders::brollFolder gives for the stored setting.
    app_->defaults().setValue(brollKey, folder.toLocalFile());
    readBRollPath();
    emit foldersChanged();
}

void SettingsModel::openBRollFolder() {
    // Read again so the folder opened matches the current setting. An empty path opens nothing.
    readBRollPath();
    if (brollPath_.isEmpty()) return;
    // Made on first use, so there is something to open.
    QDir().mkpath(brollPath_);
    if (opener_) opener_(brollPath_);
}

QString SettingsModel::toolsLine() const {
    LinkTools* tools = app_ && app_->links() ? app_->links()->tools() : nullptr;
    // Empty without an importer or its tools. Otherwise both installed versions and the total
    // bytes go into one line.
    if (!tools) return {};
    const auto [ytdlp, deno] = tools->installedVersions();
    return SettingsRules::toolsLine(ytdlp, deno, tools->installedBytes());
}

void SettingsModel::removeLinkTools() {
    if (!app_) return;
    if (LinkImporter* links = app_->links()) {
        links->cancel(); // idle, with no link and no size chosen
        if (LinkTools* tools = links->tools()) tools->removeTools();
    }
    // Cleared even with no importer, so the screen stops offering removal.
    linkTools_ = false;
    emit linkToolsChanged();
}

bool SettingsModel::crashReports() const { return app_ && app_->crashReports(); }

void SettingsModel::toggleCrashReports() {
    // Flips the app's setting; the change comes back through crashReportsChanged.
    if (app_) app_->setCrashReports(!app_->crashReports());
}

void SettingsModel::showAbout() {
    // Only raises the app's flag; the screen showing it reacts to that.
    if (app_) app_->setShowAbout(true);
}

} // namespace vantrel
