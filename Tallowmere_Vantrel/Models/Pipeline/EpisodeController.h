#pragma once
// One open episode: its documents as last read from the folder, kept current
// by a watcher, the answers derived from them, the changes the application
// makes to them (each a locked read-modify-write of the stored document, never
// a save of the copy held here), its engine work and its renders. One
// instance per folder, made and kept by the app model; every screen of an
// episode reads it instead of the files.
//
// Screens read typed getters; every change of any value is told by the one
// `changed` signal, progress at most a few times a second.

#include "Agents/AgentRunner.h"
#include "Analysis/VisualAnalysis.h"
#include "Editor/EditorTypes.h"
#include "App/AgentKind.h"
#include "Library/EpisodeStatus.h"
#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/PostingPlan.h"
#include "Model/Preset.h"
#include "Model/ScheduleFile.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Model/Platform.h"
#include "Model/ValidationIssue.h"
#include "Pipeline/DocumentStamp.h"
#include "Pipeline/PipelineEffects.h"
#include "Pipeline/RenderQueue.h"
#include "Pipeline/TranscriptLoad.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Render/RenderManifest.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <stop_token>
#include <map>
#include <optional>
#include <vector>

namespace vantrel {

namespace SetupRules {
struct Choices;
}

class AppModel;
class EngineJob;
class PosterCache;

class EpisodeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(vantrel::EpisodeStatuses::EpisodeStatus status READ status NOTIFY changed)
    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY changed)
    Q_PROPERTY(bool isPlanning READ isPlanning NOTIFY changed)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
    Q_PROPERTY(double transcribeProgress READ transcribeProgress NOTIFY changed)
    Q_PROPERTY(QString transcribePhase READ transcribePhase NOTIFY changed)
    Q_PROPERTY(bool isAnalysing READ isAnalysing NOTIFY changed)
    Q_PROPERTY(double analyseProgress READ analyseProgressValue NOTIFY changed)
    Q_PROPERTY(QString problem READ problemText NOTIFY changed)
    Q_PROPERTY(QString documentProblem READ documentProblemText NOTIFY changed)
    // clips.json, style.json and copy.json that no longer decode, each for the
    // screen that uses it: the file and the JSON path where it breaks.
    Q_PROPERTY(QString clipsProblem READ clipsProblemText NOTIFY changed)
    Q_PROPERTY(QString styleProblem READ styleProblemText NOTIFY changed)
    Q_PROPERTY(QString copyProblem READ copyProblemText NOTIFY changed)
    Q_PROPERTY(QString headerDetails READ headerDetails NOTIFY changed)
    Q_PROPERTY(int clipCount READ clipCount NOTIFY changed)
    Q_PROPERTY(bool awaitingSetup READ awaitingSetup NOTIFY changed)
    // The agent's runs of this episode (see EpisodeControllerAgent.cpp).
    Q_PROPERTY(vantrel::AgentRunner* agent READ agent CONSTANT)
    Q_PROPERTY(QString agentKind READ agentKindRaw NOTIFY changed)
    Q_PROPERTY(QString runningSkill READ runningSkillText NOTIFY changed)
    Q_PROPERTY(QString agentSummary READ agentSummaryText NOTIFY changed)
    Q_PROPERTY(bool hasResetTime READ hasResetTime NOTIFY changed)
    Q_PROPERTY(QDateTime pausedUntil READ pausedUntilDate NOTIFY changed)
    Q_PROPERTY(QString requestedClip READ requestedClipText WRITE setRequestedClipText NOTIFY requestedClipChanged)

public:
    // The documents the watcher follows, in the order it looks at them.
    enum class Document { project, clips, copy, style, manifest, transcript, schedule, postingPlan };
    static constexpr std::size_t documentCount = 8;

    // Reads the documents and starts watching the folder; starts no work. The
    // transcript is decoded in the background (see isReadingTranscript).
    EpisodeController(QString folder, AppModel* app, QObject* parent = nullptr);
    ~EpisodeController() override;

    // --- The folder and its documents as last read --------------------------
    const QString& folder() const { return folder_; }
    const ProjectFolder& project() const { return project_; }
    AppModel* app() const { return app_; }
    const std::optional<ProjectInfo>& info() const { return info_; }
    bool hasInfo() const { return info_.has_value(); }
    const std::optional<Transcript>& transcript() const { return transcript_; }
    const ClipPlan& plan() const { return plan_; }
    const std::optional<CopyFile>& copy() const { return copy_; }
    const Style& style() const { return style_; }
    const RenderManifest& manifest() const { return manifest_; }
    const ScheduleFile& schedule() const { return schedule_; }
    const std::optional<PostingPlan>& postingPlan() const { return postingPlan_; }

    // Reads every document again; unchanged ones notify nobody, and the
    // transcript is decoded again only when its file changed.
    void reload();
    // What the watcher does every 0.7 s: reads only the documents whose file
    // changed since they were last read; false when none did.
    bool reloadChanged();
    // The document that no longer decodes, with the failing value's path; the
    // last good one stays in use. None while all read.
    const std::optional<QString>& documentProblem() const { return documentProblem_; }
    // The same for one document: its file and where it stopped decoding.
    const std::optional<QString>& documentProblem(Document document) const {
        return documentProblems_[std::size_t(document)];
    }
    // True while transcript.json is decoded away from the interface thread (on
    // opening, and when the watcher saw it change); what depends on the
    // transcript follows when it arrives. reload() and reloadChanged() read it
    // at once and make any read still going count for nothing.
    bool isReadingTranscript() const { return readingTranscript_; }
    QString documentProblemText() const { return documentProblem_.value_or(QString()); }
    QString clipsProblemText() const { return documentProblem(Document::clips).value_or(QString()); }
    QString styleProblemText() const { return documentProblem(Document::style).value_or(QString()); }
    QString copyProblemText() const { return documentProblem(Document::copy).value_or(QString()); }

    // --- Derived answers ------------------------------------------------------
    // The project title, or the folder's name while project.json isn't read.
    QString title() const;
    EpisodeStatus status() const;
    StepState::Phase phase(Step step) const;
    bool isTranscribing() const;
    bool isPlanning() const;
    bool isPaused() const;
    int clipCount() const { return int(plan_.clips.size()); }
    // The plan request's number of clips, once project.json is read.
    std::optional<int> targetCount() const;
    QString headerDetails() const;
    QMap<QString, QString> speakerNames() const;
    std::optional<QString> suggestedTitle() const;

    // --- State other parts of the pipeline set --------------------------------
    const std::optional<QString>& problem() const { return problem_; }
    QString problemText() const { return problem_.value_or(QString()); }
    void setProblem(std::optional<QString> problem);
    bool awaitingSetup() const { return awaitingSetup_; }
    void setAwaitingSetup(bool awaiting);
    // The set-up sheet's choices not yet stored: a sheet made again for this
    // episode (the user went away and came back) shows them. None until the
    // sheet was filled; dropped when set-up ends.
    const SetupRules::Choices* setupDraft() const { return setupDraft_.get(); }
    void keepSetupDraft(const SetupRules::Choices& choices);
    // The skill of the agent run going in this folder, none while none runs.
    const std::optional<QString>& runningSkill() const { return runningSkill_; }
    void setRunningSkill(std::optional<QString> skill);
    // Paused after a usage limit: none when not paused, a present none when
    // the reset time is unknown, else the time the pause ends.
    const std::optional<std::optional<QDateTime>>& pausedUntil() const { return pausedUntil_; }
    void setPausedUntil(std::optional<std::optional<QDateTime>> until);
    // A status word that overrides the derived answers (screenshots only).
    void setForcedState(std::optional<QString> word);

    // The clips' posters, fed with the style, project info and transcript as they change.
    PosterCache* posterCache() const { return posters_; }

    // --- Engine work ----------------------------------------------------------
    double transcribeProgress() const { return transcribeProgress_; }
    const QString& transcribePhase() const { return transcribePhase_; }
    const std::optional<double>& analyseProgress() const { return analyseProgress_; }
    bool isAnalysing() const { return analyseProgress_.has_value(); }
    double analyseProgressValue() const { return analyseProgress_.value_or(0); }
    bool isPipelineRunning() const { return pipelineRunning_; }
    // An engine process works on the episode now: transcription, or the
    // whole-episode or a clip span's analysis.
    bool isTranscriptionRunning() const;
    bool isAnalysisRunning() const;
    // Brings the episode forward unless that is already going: transcribes
    // when no transcript is loaded, then starts the whole-episode analysis.
    void startPipeline();
    // The whole-episode analysis, unless analysis.json exists or it runs.
    void startAnalysis();
    // Stops the agent's run, the engine work, the renders of this episode,
    // the watcher and a pending resume (before the episode goes to the trash).
    void cancelAll();

    // --- Agent runs (EpisodeControllerAgent.cpp) --------------------------------
    AgentRunner* agent() const { return agent_; }
    // The agent project.json names, else the application's choice.
    AgentKind agentKind() const;
    QString agentKindRaw() const;
    QString runningSkillText() const { return runningSkill_.value_or(QString()); }
    // The first line of the last successful run's final message.
    const std::optional<QString>& agentSummary() const { return agentSummary_; }
    QString agentSummaryText() const { return agentSummary_.value_or(QString()); }
    int fixAttempts() const { return fixAttempts_; }
    // Starts a skill run and marks its step running; false with the reason as
    // the problem when it didn't start (also while another run goes).
    bool runAgent(const QString& skill, const QString& prompt, std::optional<Step> step,
                  const std::optional<QString>& session = std::nullopt);
    Q_INVOKABLE void planClips();
    // Makes `kind` the episode's agent; when paused, plans on with it now.
    void planMoreClips(AgentKind kind);
    Q_INVOKABLE void planMoreClipsWith(const QString& agentRaw);
    Q_INVOKABLE void requestStoryClip(const QString& request);
    // A change to one clip, or to all of them when none is named.
    Q_INVOKABLE void requestChange(const QString& request, const QString& clipID = {});
    QString clipReference(const QString& clipID) const;
    void planPosting(const QDate& start, const std::vector<Platform>& platforms);
    // The errors in clips.json; a missing or unreadable file is one of them.
    std::vector<ValidationIssue> validatePlan() const;
    // What the end of a run means for the episode: step states, the summary,
    // validation and the fix loop, the writer, the span pass or a pause.
    void agentFinished(const AgentRunRecord& run, const AgentOutcome& outcome);

    // --- Usage-limit pause (EpisodeControllerPause.cpp) --------------------------
    bool hasResetTime() const { return pausedUntil_ && pausedUntil_->has_value(); }
    QDateTime pausedUntilDate() const { return hasResetTime() ? **pausedUntil_ : QDateTime(); }
    // `agent` is the tool whose session it is; the session goes on only with that tool.
    void storePause(std::optional<PipelineEffects::Instant> resetAt, const std::optional<QString>& session,
                    const QString& skill, std::optional<AgentKind> agent = std::nullopt);
    // Runs the paused skill again now, in its session when the episode's tool made it.
    Q_INVOKABLE void resumeAfterLimit();
    // When the armed resume fires; none while no timer is armed.
    const std::optional<PipelineEffects::Instant>& resumeDue() const { return resumeDue_; }

    // --- Preparation (EpisodeControllerPrepare.cpp) -----------------------------
    // Analyses the clips' spans that analysis.json doesn't cover, one engine
    // run at a time, then makes the thumbnail candidates.
    void analyseClipSpans();
    bool isPreparing() const { return preparing_; }
    // analysis.json, read again only when its modification time changed.
    std::shared_ptr<const VisualAnalysis> visualAnalysis();
    // The clip open in the editor; its spans are left to the editor.
    void setEditingClip(std::optional<QString> clipID);
    bool isMeasuringLoudness() const { return loudnessStarted_ && !loudnessDone_; }

    // --- Changes to the documents ----------------------------------------------
    // The building blocks: run `change` on the document as stored now, under
    // its file lock, save it when `change` answers true, then reload. False
    // when nothing was written (unreadable document, lock or disk failure).
    bool changeClips(const std::function<bool(ClipPlan&)>& change);
    bool changeProject(const std::function<bool(ProjectInfo&)>& change);

    // One edited clip in place of the stored one; its stored status stays.
    bool save(const Clip& clip);
    // A clip made by hand from a span; none without a transcript or on failure.
    std::optional<Clip> makeClip(double start, double end);
    // Stops the clip's render and removes it from clips.json.
    bool deleteClip(const QString& clipID);
    // After an episode-wide style change: rendered clips are planned again.
    bool markRendersStale();
    // The episode style in style.json, under its lock.
    bool saveStyle(const Style& style);
    bool renameSpeaker(const QString& speakerID, const QString& name);
    bool saveSchedule(const ScheduleFile& schedule);
    // Brings project.json's clip order up to date (resort after a finished
    // search); written only when it changed.
    void storeClipOrder(bool resort);

    // --- Set-up and the episode as a whole ---------------------------------------
    // Ends set-up with the user's choices, storing only what differs: the
    // trimmed title, the preset's style, the agent and the clip request. The
    // fields go into project.json as stored now, under its lock, so the
    // engine's step states are never written back. Then the set-up marker goes
    // and the episode carries on to planning.
    void finishSetup(const QString& title, const std::optional<QString>& presetID, const PlanRequest& request,
                     AgentKind agent);
    // The episode title; the library is rescanned when it was written.
    Q_INVOKABLE void rename(const QString& title);
    // A preset's style becomes the episode style: every clip is planned again
    // and, unless kept, loses its own style patch.
    void applyPreset(const Preset& preset, bool keepClipStyles);
    // The same by id, user presets first; false when no preset has the id.
    Q_INVOKABLE bool applyPreset(const QString& presetID, bool keepClipStyles);
    // The clip request the planner reads from project.json.
    void savePlanRequest(const PlanRequest& request);
    // Stops the episode's work, moves its folder to the trash and forgets it.
    Q_INVOKABLE void moveToTrash();

    // --- Clip order --------------------------------------------------------------
    std::vector<Clip> orderedClips() const;
    int number(const QString& clipID) const;

    // --- Renders -------------------------------------------------------------------
    // Rendered means renders/<id>.mp4 exists and was made from the clip's
    // inputs as they are now: an edited clip is not rendered, whatever its status.
    bool isRendered(const QString& clipID) const;
    // Queues the wanted clips (all when none are named) that aren't rendered,
    // waiting or running, in plan order. Needs a transcript.
    void enqueueRenders(const std::optional<QStringList>& clipIDs = std::nullopt);
    // Renders what is missing of the clips and tells `done` whether all of them
    // ended rendered (or left the plan); `progress` hears (done, total) every
    // half second. Renders nothing when all are rendered.
    void renderMissing(const QStringList& clipIDs, std::function<void(int done, int total)> progress,
                       std::function<void(bool ok)> done);

    // --- Requests from other screens --------------------------------------------
    // A clip another screen asks the episode screen to open in the editor; the
    // episode screen opens it and sets the request back to none. Observers hear
    // only real changes.
    const std::optional<QString>& requestedClip() const { return requestedClip_; }
    void setRequestedClip(std::optional<QString> clipID);
    QString requestedClipText() const { return requestedClip_.value_or(QString()); }
    // An empty text is none.
    void setRequestedClipText(const QString& clipID);
    // The tool the next clip session opens with, taken (and cleared) by that session.
    const std::optional<EditorTool>& requestedTool() const { return requestedTool_; }
    void setRequestedTool(std::optional<EditorTool> tool) { requestedTool_ = tool; }
    std::optional<EditorTool> takeRequestedTool();
    // By name ("captions", "layout", …); an unknown name asks for none.
    Q_INVOKABLE void requestTool(const QString& name);

signals:
    // Any value above changed.
    void changed();
    void requestedClipChanged();
    void cancelled();

private:
    friend class ChangeBatch;
    void touch();
    template <class T>
    bool assign(T& field, T value);
    enum class TranscriptRead { now, inBackground };
    void readAll(bool force, TranscriptRead transcriptRead);
    bool readChanged(TranscriptRead transcriptRead);
    void readDocument(Document document, bool force, TranscriptRead transcriptRead = TranscriptRead::now);
    void readTranscriptInBackground();
    void transcriptLoaded(int request, TranscriptLoad load);
    void finishTranscriptRead();
    void recordDocumentProblem(Document document, const std::optional<QString>& problem);
    std::filesystem::path documentFile(Document document) const;
    void watchTick();
    void refreshCurrentRenders();
    void renderFinished(const QString& clipID, RenderQueue::Outcome outcome);
    void runTranscription();
    void transcriptionEnded(bool ok, const QString& failure);
    void continuePipeline();
    void flushProgress();
    void runnerChanged();
    void finishSuccess(const QString& skill, std::optional<Step> step, const QString& text, AgentKind ranWith);
    void normalisePlan();
    void applySetupLayout();
    void writeStep(Step step, StepState::Phase phase, double progress, std::optional<std::string> message);
    void scheduleResume();
    void armResume(std::chrono::milliseconds wait);
    void cancelResume();
    void restorePause();
    void spanPassStep();
    void endSpanPass();
    void makeThumbnailCandidates(std::function<void()> done);
    void measureLoudnessIfNeeded();
    void feedPosters();
    RenderQueue* queue() const;
    bool writeClips(const std::function<bool(ClipPlan&)>& change);
    bool writeProject(const std::function<bool(ProjectInfo&)>& change);

    QString folder_;
    ProjectFolder project_;
    AppModel* app_; // owns this controller
    QPointer<RenderQueue> queue_;

    std::optional<ProjectInfo> info_;
    std::optional<Transcript> transcript_;
    ClipPlan plan_;
    std::optional<CopyFile> copy_;
    Style style_;
    RenderManifest manifest_;
    ScheduleFile schedule_;
    std::optional<PostingPlan> postingPlan_;
    std::array<std::optional<DocumentStamp>, documentCount> stamps_{};
    std::array<bool, documentCount> readOnce_{};
    std::array<std::optional<QString>, documentCount> documentProblems_{};
    std::optional<QString> documentProblem_;
    QSet<QString> currentRenders_;
    // Each clip's render fingerprint with the clip it was made from; dropped
    // whenever the style or the transcript changes.
    ClipFingerprints fingerprints_;
    // The latest transcript read; a background read that finishes after a
    // newer one started is dropped.
    int transcriptRequest_ = 0;
    bool readingTranscript_ = false;
    bool pipelineWaiting_ = false;

    std::optional<QString> problem_;
    bool awaitingSetup_ = false;
    std::shared_ptr<const SetupRules::Choices> setupDraft_;
    std::optional<QString> runningSkill_;
    std::optional<std::optional<QDateTime>> pausedUntil_;
    std::optional<QString> forcedState_;

    double transcribeProgress_ = 0;
    QString transcribePhase_;
    std::optional<double> analyseProgress_;
    std::optional<std::pair<double, QString>> pendingTranscribe_;
    std::optional<double> pendingAnalyse_;
    bool pipelineRunning_ = false;
    QPointer<EngineJob> transcribeJob_;
    QPointer<EngineJob> analysisJob_;

    PipelineEffects effects_;
    AgentRunner* agent_;
    std::optional<QString> agentSummary_;
    int fixAttempts_ = 0;
    QPointer<QObject> resumeTimer_;
    std::optional<PipelineEffects::Instant> resumeDue_;

    bool preparing_ = false;
    bool preparingCancelled_ = false;
    QPointer<EngineJob> spanJob_;
    QTimer spanWait_;
    std::optional<QString> editingClip_;
    std::optional<QString> requestedClip_;
    std::optional<EditorTool> requestedTool_;
    // Spans whose analysis failed in this controller's passes; tried again
    // after the next start of the pipeline.
    std::vector<TimeSpan> failedSpans_;
    std::optional<std::optional<DocumentStamp>> analysisStamp_;
    std::shared_ptr<const VisualAnalysis> analysisCache_;
    bool loudnessStarted_ = false;
    bool loudnessDone_ = false;
    std::stop_source loudnessStop_;
    PosterCache* posters_ = nullptr;
    // The stamps of project.json, style.json and transcript.json the posters
    // were last fed from, and whether the transcript was still being read then.
    struct PosterFeed {
        std::array<std::optional<DocumentStamp>, 3> stamps;
        bool readingTranscript = false;
        bool operator==(const PosterFeed&) const = default;
    };
    std::optional<PosterFeed> postersFedFrom_;

    QTimer watcher_;
    QTimer progressFlush_;
    int batchDepth_ = 0;
    bool pendingChange_ = false;
};

} // namespace vantrel
