/*
 * Implements the application-wide model. The constructor records the settings for child processes,
 * creates the preset store, link importer, update checker and render queue as children, reads
 * every setting, clears what interrupted imports and renders left behind, and scans the library.
 * Window-state setters return early when nothing changes and never write settings. runningWork
 * tallies work from the link importer, sends, the render queue and every open controller.
 * pickUpInterruptedWork revives episodes left mid-work at launch. refreshAgents checks each agent
 * kind in turn through the sign-in check.
 */
#include "App/AppModel.h"

#include "Agents/AgentInstaller.h"
#include "App/AppFolders.h"
#include "App/ImportStaging.h"
#include "App/PartialRenders.h"
#include "Episode/ExportRun.h"
#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/RenderQueue.h"
#include "Presets/PresetStore.h"
#include "Sending/SendsRunning.h"
#include "Shell/Updates.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace vantrel {
namespace {

// A weak pointer: current() returns null once the model has been destroyed.
QPointer<AppModel> currentModel;

const QString keyAgent = QStringLiteral("agent");
const QString keyRenderParallel = QStringLiteral("renderParallel");
const QString keyCrashReports = QStringLiteral("crashReports");
const QString keyEpisodesRoot = QStringLiteral("episodesRoot");
const QString keySetupComplete = QStringLiteral("setupComplete");
const QString keyDefaultPublisher = QStringLiteral("defaultPublisher");

// For example "model.codex" or "model.claude".
QString modelKey(AgentKind agent) { return QStringLiteral("model.") + rawValue(agent); }

// A stored integer; text that is not one reads as the fallback.
int readInteger(const QSettings& settings, const QString& key, int fallback) {
    const QVariant value = settings.value(key);
    if (!value.isValid()) return fallback;
    // Typed integers are used directly; anything else is parsed as text, so " 3 " gives 3 and
    // "three" gives the fallback.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) return value.toInt();
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : fallback;
}

bool readBoolean(const QSettings& settings, const QString& key) {
    const QVariant value = settings.value(key);
    if (!value.isValid()) return false;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    // Text is compared case-insensitively after trimming, so " TRUE " reads as true, but "1" and
    // "yes" read as false.
    return value.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

AppModel::Places AppModel::systemPlaces() {
    return {AppFolders::defaultEpisodesRoot(), AppFolders::applicationSupport()};
}

AppModel::AppModel(std::shared_ptr<QSettings> defaults, Places places, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), places_(std::move(places)) {
    // Child processes (the engine, the agent tools) hear of these settings, not
    // the user's, when a scripted run or a screenshot keeps its own file.
    AppFolders::setChildSettings(defaults_);
    presets_ = new PresetStore(places_.applicationSupport, this);
    presets_->load();
    links_ = new LinkImporter(this);
    // The importer is told where the application's data lives and which settings file is in use.
    links_->configure(linkImporterConfig(places_.applicationSupport, defaults_->fileName()));
    links_->setAvailable(true);
    updates_ = new Updates(this);
    renderQueue_ = new RenderQueue(this);

    QSettings& settings = *defaults_;
    agent_ = agentKindFromStored(settings.value(keyAgent).toString());
    // Two parallel renders when the key is missing or not a number.
    renderParallel_ = readInteger(settings, keyRenderParallel, 2);
    crashReports_ = readBoolean(settings, keyCrashReports);
    const QVariant root = settings.value(keyEpisodesRoot);
    // Only a missing key gives the default root; a stored empty text is kept as it is.
    episodesRoot_ = root.isValid() ? root.toString() : places_.defaultEpisodesRoot;
    setupComplete_ = readBoolean(settings, keySetupComplete);
    defaultPublisher_ = publisherKindFromRaw(settings.value(keyDefaultPublisher).toString());

    // Each model name goes through its setter, so both keys exist afterwards.
    for (AgentKind agent : allAgentKinds) setAgentModel(agent, settings.value(modelKey(agent)).toString());

    // The queue learns the parallel count before any render is queued.
    renderQueue_->setParallel(renderParallel_);
    // Only at start: an import of this run may be copying later on.
    ImportStaging::removeInterrupted(episodesRoot_);
    // Cleared before the scan, so the library does not list those leftovers.
    PartialRenders::removeInterrupted(episodesRoot_);
    episodes_ = scanEpisodes(episodesRoot_);

    QPointer<AppModel> self(this);
    // The importer holds only a weak handle. Once the model is gone, `done` is still answered with
    // a closing message, so its caller does not wait forever.
    links_->setFinish([self](const QString& video, const QString& title, LinkImporter::FinishDone done) {
        if (self)
            self->linkImportFinished(video, title, std::move(done));
        else if (done)
            done(QStringLiteral("the application is closing"));
    });
}

AppModel::~AppModel() = default;

AppModel* AppModel::current() { return currentModel.data(); }
void AppModel::setCurrent(AppModel* model) { currentModel = model; }

// Settings ---------------------------------------------------------------

void AppModel::setAgent(AgentKind agent) {
    // Compared before assigning; the key is written below whether or not it changed.
    const bool changed = agent != agent_;
    agent_ = agent;
    if (changed) emit agentChanged();
    defaults_->setValue(keyAgent, rawValue(agent_));
}

void AppModel::setRenderParallel(int count) {
    const bool changed = count != renderParallel_;
    renderParallel_ = count;
    if (changed) emit renderParallelChanged();
    defaults_->setValue(keyRenderParallel, renderParallel_);
}

void AppModel::setCrashReports(bool on) {
    const bool changed = on != crashReports_;
    crashReports_ = on;
    if (changed) emit crashReportsChanged();
    defaults_->setValue(keyCrashReports, crashReports_);
}

void AppModel::setEpisodesRoot(const QString& root) {
    const bool changed = root != episodesRoot_;
    episodesRoot_ = root;
    if (changed) emit episodesRootChanged();
    defaults_->setValue(keyEpisodesRoot, episodesRoot_);
    // Rescans even when the root is unchanged, although the scan emits only on a difference.
    reloadEpisodes();
}

void AppModel::setSetupComplete(bool complete) {
    const bool changed = complete != setupComplete_;
    setupComplete_ = complete;
    if (changed) emit setupCompleteChanged();
    defaults_->setValue(keySetupComplete, setupComplete_);
}

void AppModel::setDefaultPublisher(std::optional<PublisherKind> publisher) {
    const bool changed = publisher != defaultPublisher_;
    defaultPublisher_ = publisher;
    if (changed) emit defaultPublisherChanged();
    // Stores the publisher's raw text; with no publisher the key is removed, not written empty.
    if (defaultPublisher_)
        defaults_->setValue(keyDefaultPublisher, rawValue(*defaultPublisher_));
    else
        defaults_->remove(keyDefaultPublisher);
}

void AppModel::setAgentModel(AgentKind agent, const QString& model) {
    const auto found = agentModels_.find(agent);
    // An agent kind without an entry counts as changed, even when the new name is empty.
    const bool changed = found == agentModels_.end() || found->second != model;
    agentModels_[agent] = model;
    if (changed) emit agentModelsChanged();
    writeAgentModels();
}

void AppModel::writeAgentModels() {
    // Writes every entry, not only the one just set.
    for (const auto& [agent, model] : agentModels_) defaults_->setValue(modelKey(agent), model);
}

std::optional<QString> AppModel::model(AgentKind agent) const {
    const auto found = agentModels_.find(agent);
    if (found == agentModels_.end()) return std::nullopt;
    // Spaces and tabs only: a line break is part of what the user typed.
    const QString& name = found->second;
    // Trims only spaces and tabs; "  opus\t" gives "opus", " \t " gives none, and a line break is
    // kept.
    qsizetype start = 0, end = name.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(name[start])) ++start;
    while (end > start && blank(name[end - 1])) --end;
    if (start == end) return std::nullopt;
    return name.mid(start, end - start);
}

QString AppModel::modelFor(const QString& agentRaw) const {
    // Unknown raw text reads as claude, and no model becomes empty text.
    return model(agentKindFromStored(agentRaw)).value_or(QString());
}

// Library ----------------------------------------------------------------

QVariantList AppModel::episodeRows() const {
    QVariantList rows;
    for (const EpisodeSummary& row : episodes_) rows.append(row.toVariant());
    return rows;
}

QString AppModel::librarySizeText() const {
    std::int64_t total = 0;
    for (const EpisodeSummary& row : episodes_) total += row.bytesOnDisk;
    // The sum of every row's bytesOnDisk, formatted for display.
    return byteCountText(total);
}

void AppModel::reloadEpisodes() {
    auto rows = scanEpisodes(episodesRoot_);
    // Emits only when the new scan differs from the rows already held.
    if (rows == episodes_) return;
    episodes_ = std::move(rows);
    emit episodesChanged();
}

// Window state -----------------------------------------------------------

void AppModel::setSelection(std::optional<SidebarItem> item) {
    if (item == selection_) return;
    selection_ = std::move(item);
    emit selectionChanged();
}

namespace {
// One table serves both directions: kind to name in selectionKind, and name to kind in select.
const std::pair<SidebarItem::Kind, const char*> kindNames[] = {
    {SidebarItem::Kind::library, "library"},           {SidebarItem::Kind::episode, "episode"},
    {SidebarItem::Kind::presets, "presets"},           {SidebarItem::Kind::integrations, "integrations"},
    {SidebarItem::Kind::settings, "settings"},
};
}

QString AppModel::selectionKind() const {
    const SidebarItem::Kind kind = selection_ ? selection_->kind : SidebarItem::Kind::library;
    for (const auto& [k, name] : kindNames)
        if (k == kind) return QString::fromLatin1(name);
    // Reached only for a kind missing from the table.
    return QStringLiteral("library");
}

QString AppModel::selectionFolder() const {
    // Empty unless an episode is selected.
    return selection_ && selection_->kind == SidebarItem::Kind::episode ? selection_->episodeFolder : QString();
}

void AppModel::select(const QString& kind, const QString& folder) {
    // An unknown kind leaves the selection as it was; the folder is kept only for an episode.
    for (const auto& [k, name] : kindNames)
        if (kind == QLatin1String(name)) {
            setSelection(SidebarItem{k, k == SidebarItem::Kind::episode ? folder : QString()});
            return;
        }
}

void AppModel::setShowImporter(bool on) {
    if (on == showImporter_) return;
    showImporter_ = on;
    emit showImporterChanged();
}

void AppModel::setShowSidebar(bool on) {
    if (on == showSidebar_) return;
    showSidebar_ = on;
    emit showSidebarChanged();
}

void AppModel::setShowAbout(bool on) {
    if (on == showAbout_) return;
    showAbout_ = on;
    emit showAboutChanged();
}

void AppModel::setConfirmDelete(std::optional<QString> folder) {
    if (folder == confirmDelete_) return;
    confirmDelete_ = std::move(folder);
    emit confirmDeleteChanged();
}

void AppModel::setConfirmDeleteText(const QString& folder) {
    // Empty text clears the confirmation.
    setConfirmDelete(folder.isEmpty() ? std::nullopt : std::optional<QString>(folder));
}

void AppModel::setEpisodeProblem(std::optional<QString> problem) {
    if (problem == episodeProblem_) return;
    episodeProblem_ = std::move(problem);
    emit episodeProblemChanged();
}

void AppModel::setImportsRunning(int count) {
    if (count == importsRunning_) return;
    importsRunning_ = count;
    emit importsRunningChanged();
}

RunningWork AppModel::runningWork() const {
    RunningWork work;
    work.imports = importsRunning_;
    // One download is counted while the importer is looking up, getting tools, downloading or
    // merging; every other phase counts none.
    switch (links_->phase()) {
    case LinkImporter::Phase::lookingUp:
    case LinkImporter::Phase::gettingTools:
    case LinkImporter::Phase::downloading:
    case LinkImporter::Phase::merging: work.downloads = 1; break;
    default: break;
    }
    work.sends = SendsRunning::instance().count();
    work.renders = renderQueue_->size();
    // Null entries in controllers_ are skipped.
    for (const EpisodeController* controller : controllers_) {
        if (!controller) continue;
        work.transcriptions += controller->isTranscriptionRunning() ? 1 : 0;
        work.analyses += controller->isAnalysisRunning() ? 1 : 0;
        work.agentRuns += controller->agent()->isRunning() ? 1 : 0;
        const ExportRun* run = ExportRun::existing(controller);
        // A controller without an export run, or whose run is not exporting, adds nothing.
        work.exports += run && run->exporting() ? 1 : 0;
    }
    return work;
}

void AppModel::pickUpInterruptedWork() {
    // Snapshot mode starts no work.
    if (isSnapshot_) return;
    // Iterates a copy, so the loop does not rely on episodes_ staying unchanged while controllers
    // are created.
    const std::vector<EpisodeSummary> rows = episodes_;
    bool rescan = false;
    for (const EpisodeSummary& row : rows) {
        // Nothing of this process runs yet, and the engine ends with the
        // process that ran it: a transcription that reads as running was cut
        // off, and starts again. A plan that reads as running is followed to
        // its end, or judged by what its run wrote when it has ended.
        if (row.status == EpisodeStatus::Transcribing)
            controller(row.url)->startPipeline();
        else if (row.status == EpisodeStatus::Rendering)
            // A render cut off leaves its clip marked as rendering; it isn't.
            rescan |= controller(row.url)->changeClips([](ClipPlan& plan) {
                bool changed = false;
                for (Clip& clip : plan.clips)
                    if (clip.status == ClipStatus::rendering) {
                        // Back to planned, so the clip can be rendered again.
                        clip.status = ClipStatus::planned;
                        changed = true;
                    }
                return changed;
            });
        else if (row.status == EpisodeStatus::Planning ||
                 QFileInfo::exists(QDir(row.url).filePath(QStringLiteral(".agent/current.json"))))
            controller(row.url);
    }
    // A single rescan after the loop covers every reset episode.
    if (rescan) reloadEpisodes();
}

void AppModel::keepWorkingWithoutWindow() {
    // exchange sets the flag and returns its old value, so the notice is shown at most once for
    // each model.
    if (std::exchange(toldStillWorking_, true)) return;
    if (stillWorkingNotice_) stillWorkingNotice_();
}

void AppModel::setEpisodeProblemText(const QString& problem) {
    setEpisodeProblem(problem.isEmpty() ? std::nullopt : std::optional<QString>(problem));
}

// Agents -----------------------------------------------------------------

SignInCheck toolSignInCheck() {
    return [](AgentKind agent, std::function<void(AgentSignIn)> answer) {
        // Each check builds the child environment afresh, so it uses the current settings.
        AgentInstaller::signInStatus(agent, AgentInstaller::Places::system(), AppFolders::childEnvironment(),
                                     std::move(answer));
    };
}

void AppModel::refreshAgents(std::function<void()> done) {
    if (isSnapshot_) {
        // Fixed states for snapshots, so no tool is run.
        agentState_ = {{AgentKind::claude, AgentSignIn::signedIn(QStringLiteral("max"))},
                       {AgentKind::codex, AgentSignIn::notInstalled()}};
        emit agentStateChanged();
        if (done) done();
        return;
    }
    // Starts the chain at the first agent kind.
    checkAgent(0, std::move(done));
}

void AppModel::checkAgent(std::size_t index, std::function<void()> done) {
    // Past the last kind, or with no sign-in check set, `done` runs at once.
    if (index >= allAgentKinds.size() || !signInCheck_) {
        if (done) done();
        return;
    }
    const AgentKind agent = allAgentKinds[index];
    QPointer<AppModel> self(this);
    signInCheck_(agent, [self, agent, index, done = std::move(done)](AgentSignIn state) mutable {
        // If the model is gone, the chain stops here and `done` is never called.
        if (!self) return;
        self->agentState_[agent] = state;
        emit self->agentStateChanged();
        // The next check starts only after this answer has been stored, so kinds are checked in
        // the order of allAgentKinds.
        self->checkAgent(index + 1, std::move(done));
    });
}

} // namespace vantrel
