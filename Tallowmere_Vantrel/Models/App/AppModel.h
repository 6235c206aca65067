#pragma once
// The one app-wide state object: the user's settings (one QSettings key each),
// the episode library, the sidebar selection and window flags, the agents'
// sign-in states, and one controller per open episode folder. It owns the
// preset store, the link importer, the update checker and the render queue.

#include "Agents/AgentSignIn.h"
#include "App/AgentKind.h"
#include "App/PublisherKind.h"
#include "App/RunningWork.h"
#include "App/SidebarItem.h"
#include "Library/EpisodeSummary.h"
#include "Model/Preset.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

class EpisodeController;
class LinkImporter;
struct PipelineEffects;
class PresetStore;
class RenderQueue;
class Updates;

// What the episode importer is asked to make: a new folder under `root`
// named after `title`, holding a copy of `video` and the first documents.
struct ImportRequest {
    QString video;
    QString root;
    QString title;
    Preset preset;
    QString agent; // "claude" or "codex"
};
// Runs off the main thread; returns the new episode folder or throws
// std::exception with a message the user can read.
using EpisodeImporter = std::function<QString(const ImportRequest&)>;
// The core importer: the video copied into a new folder with its first documents.
EpisodeImporter projectImporter();
// Answers one agent's sign-in state, asynchronously, through the callback.
using SignInCheck = std::function<void(AgentKind, std::function<void(AgentSignIn)>)>;
// Asks the tool installed in the user's home or the system's folders.
SignInCheck toolSignInCheck();

class AppModel : public QObject {
    Q_MOC_INCLUDE("LinkImport/LinkImporter.h")
    Q_OBJECT
    Q_PROPERTY(QString agent READ agentRaw WRITE setAgentRaw NOTIFY agentChanged)
    Q_PROPERTY(int renderParallel READ renderParallel WRITE setRenderParallel NOTIFY renderParallelChanged)
    Q_PROPERTY(bool crashReports READ crashReports WRITE setCrashReports NOTIFY crashReportsChanged)
    Q_PROPERTY(QString episodesRoot READ episodesRoot WRITE setEpisodesRoot NOTIFY episodesRootChanged)
    Q_PROPERTY(bool setupComplete READ setupComplete WRITE setSetupComplete NOTIFY setupCompleteChanged)
    Q_PROPERTY(QString defaultPublisher READ defaultPublisherRaw WRITE setDefaultPublisherRaw NOTIFY
                   defaultPublisherChanged)
    Q_PROPERTY(QVariantList episodes READ episodeRows NOTIFY episodesChanged)
    Q_PROPERTY(QString librarySizeText READ librarySizeText NOTIFY episodesChanged)
    Q_PROPERTY(vantrel::LinkImporter* links READ links CONSTANT)
    Q_PROPERTY(QString selectionKind READ selectionKind NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionFolder READ selectionFolder NOTIFY selectionChanged)
    Q_PROPERTY(bool showImporter READ showImporter WRITE setShowImporter NOTIFY showImporterChanged)
    Q_PROPERTY(bool showSidebar READ showSidebar WRITE setShowSidebar NOTIFY showSidebarChanged)
    Q_PROPERTY(bool showAbout READ showAbout WRITE setShowAbout NOTIFY showAboutChanged)
    Q_PROPERTY(QString confirmDelete READ confirmDeleteText WRITE setConfirmDeleteText NOTIFY confirmDeleteChanged)
    Q_PROPERTY(int importsRunning READ importsRunning NOTIFY importsRunningChanged)
    Q_PROPERTY(QString episodeProblem READ episodeProblemText WRITE setEpisodeProblemText NOTIFY
                   episodeProblemChanged)

public:
    // Where this model keeps things; tests give temporary places.
    struct Places {
        QString defaultEpisodesRoot;
        QString applicationSupport;
    };
    static Places systemPlaces();

    AppModel(std::shared_ptr<QSettings> defaults, Places places, QObject* parent = nullptr);
    ~AppModel() override;

    // The app-wide model, set at start-up.
    static AppModel* current();
    static void setCurrent(AppModel* model);

    PresetStore* presets() const { return presets_; }
    LinkImporter* links() const { return links_; }
    Updates* updates() const { return updates_; }
    RenderQueue* renderQueue() const { return renderQueue_; }
    QSettings& defaults() const { return *defaults_; }

    // Settings: each assignment writes its key, changed or not.
    AgentKind agent() const { return agent_; }
    void setAgent(AgentKind agent);
    QString agentRaw() const { return rawValue(agent_); }
    void setAgentRaw(const QString& raw) { setAgent(agentKindFromStored(raw)); }
    int renderParallel() const { return renderParallel_; }
    void setRenderParallel(int count);
    bool crashReports() const { return crashReports_; }
    void setCrashReports(bool on);
    QString episodesRoot() const { return episodesRoot_; }
    // Also rescans the library, changed or not.
    void setEpisodesRoot(const QString& root);
    bool setupComplete() const { return setupComplete_; }
    void setSetupComplete(bool complete);
    std::optional<PublisherKind> defaultPublisher() const { return defaultPublisher_; }
    // None removes the key.
    void setDefaultPublisher(std::optional<PublisherKind> publisher);
    QString defaultPublisherRaw() const { return defaultPublisher_ ? rawValue(*defaultPublisher_) : QString(); }
    void setDefaultPublisherRaw(const QString& raw) { setDefaultPublisher(publisherKindFromRaw(raw)); }
    const std::map<AgentKind, QString>& agentModels() const { return agentModels_; }
    // Writes every entry under "model.<agent>".
    void setAgentModel(AgentKind agent, const QString& model);
    // The model name trimmed of spaces and tabs; none when empty or unset.
    std::optional<QString> model(AgentKind agent) const;
    Q_INVOKABLE QString modelFor(const QString& agentRaw) const;

    // Library.
    const std::vector<EpisodeSummary>& episodes() const { return episodes_; }
    QVariantList episodeRows() const;
    QString librarySizeText() const;
    Q_INVOKABLE void reloadEpisodes();

    // Window state.
    bool isSnapshot() const { return isSnapshot_; }
    void setIsSnapshot(bool on) { isSnapshot_ = on; }
    const std::optional<SidebarItem>& selection() const { return selection_; }
    void setSelection(std::optional<SidebarItem> item);
    // For the views: "library", "episode", "presets", "integrations" or "settings"
    // (no selection reads as the library), and the episode's folder.
    QString selectionKind() const;
    QString selectionFolder() const;
    Q_INVOKABLE void select(const QString& kind, const QString& folder = {});
    bool showImporter() const { return showImporter_; }
    void setShowImporter(bool on);
    bool showSidebar() const { return showSidebar_; }
    void setShowSidebar(bool on);
    bool showAbout() const { return showAbout_; }
    void setShowAbout(bool on);
    const std::optional<QString>& confirmDelete() const { return confirmDelete_; }
    void setConfirmDelete(std::optional<QString> folder);
    QString confirmDeleteText() const { return confirmDelete_.value_or(QString()); }
    void setConfirmDeleteText(const QString& folder);
    const std::optional<QString>& episodeProblem() const { return episodeProblem_; }
    void setEpisodeProblem(std::optional<QString> problem);
    QString episodeProblemText() const { return episodeProblem_.value_or(QString()); }
    void setEpisodeProblemText(const QString& problem);

    // Agents.
    const std::map<AgentKind, AgentSignIn>& agentState() const { return agentState_; }
    void setSignInCheck(SignInCheck check) { signInCheck_ = std::move(check); }
    // Asks claude, then codex; each answer is stored before the next check starts.
    void refreshAgents(std::function<void()> done = {});

    // Episodes.
    void setImporter(EpisodeImporter importer) { importer_ = std::move(importer); }
    // Imports still copying; closing the window asks first while any run.
    int importsRunning() const { return importsRunning_; }
    using EpisodeDone = std::function<void(EpisodeController* controller, const QString& error)>;
    // Makes a new episode from a video; `done` gets its controller, or the error.
    void newEpisode(const QString& video, const std::optional<QString>& title, bool select,
                    const std::optional<QString>& copySource, EpisodeDone done);
    // Starts a new episode from an existing episode's video, reusing its
    // transcript and analysis; a failure becomes the episode problem.
    void newEpisodeFromSameVideo(const QString& folder, EpisodeDone done = {});
    Q_INVOKABLE void newEpisodeFromSameVideoOf(const QString& folder) { newEpisodeFromSameVideo(folder); }
    QString uniqueTitle(const QString& title) const;
    const QHash<QString, EpisodeController*>& controllers() const { return controllers_; }
    EpisodeController* controller(const QString& folder);
    Q_INVOKABLE void deleteEpisode(const QString& folder);
    Q_INVOKABLE void forget(const QString& folder);
    Q_INVOKABLE void importFromLink();
    // A merged download becomes an episode; opened only when the library is on screen.
    void linkImportFinished(const QString& video, const QString& title, std::function<void(const QString&)> done = {});

    // The agent tools, clock and timers of the episodes opened from now on;
    // none gives the system's.
    std::shared_ptr<const PipelineEffects> pipelineEffects() const { return pipelineEffects_; }
    void setPipelineEffects(std::shared_ptr<const PipelineEffects> effects) { pipelineEffects_ = std::move(effects); }

    // Notifications of finished work are posted through this hook.
    using LinkReadyNotice = std::function<void(const QString& title)>;
    void setLinkReadyNotice(LinkReadyNotice notice) { linkReadyNotice_ = std::move(notice); }

    // Work still running in this process, over every open episode. Closing
    // the window while any runs hides it and the work carries on; Quit asks
    // first (see RunningWork.h).
    RunningWork runningWork() const;
    Q_INVOKABLE bool workRunning() const { return anyWorkRunning(runningWork()); }
    Q_INVOKABLE QString quitQuestion() const { return vantrel::quitQuestion(runningWork()); }
    // At launch: the episodes whose card reads as transcribing or finding
    // clips get their controller, so that work goes on or its end is judged.
    void pickUpInterruptedWork();
    // The window was closed and hidden while work runs: the first time in a
    // run, a notice says the work carries on without it.
    Q_INVOKABLE void keepWorkingWithoutWindow();
    void setStillWorkingNotice(std::function<void()> notice) { stillWorkingNotice_ = std::move(notice); }

signals:
    void agentChanged();
    void renderParallelChanged();
    void crashReportsChanged();
    void episodesRootChanged();
    void setupCompleteChanged();
    void defaultPublisherChanged();
    void agentModelsChanged();
    void episodesChanged();
    void selectionChanged();
    void showImporterChanged();
    void showSidebarChanged();
    void showAboutChanged();
    void confirmDeleteChanged();
    void episodeProblemChanged();
    void agentStateChanged();
    void controllersChanged();
    void importsRunningChanged();

private:
    void writeAgentModels();
    void finishNewEpisode(const QString& newFolder, const QString& presetID, int nextNumber,
                          const std::optional<QString>& newestShow, bool select,
                          const std::optional<QString>& copySource, const EpisodeDone& done);
    void checkAgent(std::size_t index, std::function<void()> done);
    void setImportsRunning(int count);

    std::shared_ptr<QSettings> defaults_;
    Places places_;
    PresetStore* presets_;
    LinkImporter* links_;
    Updates* updates_;
    RenderQueue* renderQueue_;

    AgentKind agent_ = AgentKind::claude;
    int renderParallel_ = 2;
    bool crashReports_ = false;
    QString episodesRoot_;
    bool setupComplete_ = false;
    std::optional<PublisherKind> defaultPublisher_;
    std::vector<EpisodeSummary> episodes_;
    bool isSnapshot_ = false;
    std::optional<SidebarItem> selection_ = SidebarItem::library();
    bool showImporter_ = false;
    bool showSidebar_ = true;
    std::map<AgentKind, AgentSignIn> agentState_;
    std::map<AgentKind, QString> agentModels_;
    bool showAbout_ = false;
    QHash<QString, EpisodeController*> controllers_;
    std::optional<QString> confirmDelete_;
    std::optional<QString> episodeProblem_;
    int importsRunning_ = 0;

    SignInCheck signInCheck_ = toolSignInCheck();
    std::shared_ptr<const PipelineEffects> pipelineEffects_;
    EpisodeImporter importer_ = projectImporter();
    LinkReadyNotice linkReadyNotice_;
    std::function<void()> stillWorkingNotice_;
    bool toldStillWorking_ = false;
};

} // namespace vantrel
