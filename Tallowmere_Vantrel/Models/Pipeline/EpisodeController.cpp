// The controller's documents: construction, reading and watching the folder,
// and the answers derived from what was read.

#include "Pipeline/EpisodeController.h"

#include "App/AppModel.h"
#include "Model/DocumentError.h"
#include "Model/VantrelJSON.h"
#include "Project/PlainFileName.h"
#include "Pipeline/ChangeBatch.h"
#include "Pipeline/ClipDisplayOrder.h"
#include "Pipeline/EngineJob.h"
#include "Pipeline/EpisodeRules.h"
#include "Playback/PosterCache.h"
#include "Render/RenderInputs.h"
#include "Sending/SendRules.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {

namespace {

// The watcher's tick and how often progress reaches the screens.
constexpr int watchIntervalMs = 700;
constexpr int progressIntervalMs = 250;

constexpr std::array<EpisodeController::Document, EpisodeController::documentCount> allDocuments{
    EpisodeController::Document::project,  EpisodeController::Document::clips,
    EpisodeController::Document::copy,     EpisodeController::Document::style,
    EpisodeController::Document::manifest, EpisodeController::Document::transcript,
    EpisodeController::Document::schedule, EpisodeController::Document::postingPlan};

std::size_t indexOf(EpisodeController::Document document) { return std::size_t(document); }

// project.json as the screens may use it. The agent can change the file, so a
// source that is not a file inside the episode folder makes the document bad
// here, once, instead of failing in every reader of the source.
ProjectInfo readProjectInfo(const std::filesystem::path& file) {
    ProjectInfo info = VantrelJSON::read<ProjectInfo>(file);
    if (!isPlainFileName(info.source.file))
        throw DocumentError(DocumentError::Kind::corrupted, "$.source.file",
                            "\"" + info.source.file + "\" isn't a file in the episode folder");
    return info;
}

} // namespace

EpisodeController::EpisodeController(QString folder, AppModel* app, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), project_(folder_.toStdString()), app_(app),
      queue_(app ? app->renderQueue() : nullptr), style_(Preset::bold().style),
      effects_(app && app->pipelineEffects() ? *app->pipelineEffects() : PipelineEffects::system()),
      agent_(new AgentRunner(folder_, effects_.agent, this)) {
    plan_.preset = "bold";
    {
        QPointer<EpisodeController> self(this);
        agent_->setOnFinish([self](const AgentRunRecord& run, const AgentOutcome& outcome) {
            if (self) self->agentFinished(run, outcome);
        });
        connect(agent_, &AgentRunner::isRunningChanged, this, &EpisodeController::runnerChanged);
        connect(agent_, &AgentRunner::currentChanged, this, &EpisodeController::runnerChanged);
    }
    if (queue_) {
        QPointer<EpisodeController> self(this);
        queue_->setOnFinish(folder_, [self](const QString& clip, RenderQueue::Outcome outcome) {
            if (self) self->renderFinished(clip, outcome);
        });
        connect(queue_, &RenderQueue::changed, this, [this](const QString& changedFolder) {
            if (changedFolder == folder_) touch();
        });
        connect(queue_, &RenderQueue::progressChanged, this, [this](const QString& changedFolder) {
            if (changedFolder == folder_) touch();
        });
    }
    awaitingSetup_ = QFileInfo::exists(QString::fromStdString((project_.url() / ".awaiting-setup").string()));

    progressFlush_.setSingleShot(true);
    progressFlush_.setInterval(progressIntervalMs);
    connect(&progressFlush_, &QTimer::timeout, this, &EpisodeController::flushProgress);
    spanWait_.setSingleShot(true);
    connect(&spanWait_, &QTimer::timeout, this, &EpisodeController::spanPassStep);

    // Opening costs the interface thread only the small documents.
    readAll(true, TranscriptRead::inBackground);
    posters_ = new PosterCache(project_.url(), this);
    connect(this, &EpisodeController::changed, this, &EpisodeController::feedPosters);
    feedPosters();
    watcher_.setInterval(watchIntervalMs);
    connect(&watcher_, &QTimer::timeout, this, &EpisodeController::watchTick);
    watcher_.start();
    // A run still going from before a relaunch, then a recorded pause.
    agent_->reattach();
    restorePause();
}

EpisodeController::~EpisodeController() {
    if (queue_) queue_->removeOnFinish(folder_);
    loudnessStop_.request_stop();
}

RenderQueue* EpisodeController::queue() const { return queue_.data(); }

void EpisodeController::touch() {
    if (batchDepth_ > 0)
        pendingChange_ = true;
    else
        emit changed();
}

std::filesystem::path EpisodeController::documentFile(Document document) const {
    switch (document) {
    case Document::project: return project_.projectFile();
    case Document::clips: return project_.clipsFile();
    case Document::copy: return project_.copyFile();
    case Document::style: return project_.styleFile();
    case Document::manifest: return project_.renderManifestFile();
    case Document::transcript: return project_.transcriptFile();
    case Document::schedule: return project_.scheduleFile();
    case Document::postingPlan: return project_.postingPlanFile();
    }
    return {};
}

void EpisodeController::reload() { readAll(true, TranscriptRead::now); }

bool EpisodeController::reloadChanged() { return readChanged(TranscriptRead::now); }

void EpisodeController::watchTick() { readChanged(TranscriptRead::inBackground); }

// Every document but the transcript is read when forced; the transcript only
// when its file changed.
void EpisodeController::readAll(bool force, TranscriptRead transcriptRead) {
    ChangeBatch batch(*this);
    for (const Document document : allDocuments)
        readDocument(document, force && document != Document::transcript, transcriptRead);
    storeClipOrder(false);
    refreshCurrentRenders();
    measureLoudnessIfNeeded();
}

bool EpisodeController::readChanged(TranscriptRead transcriptRead) {
    bool any = false;
    for (const Document document : allDocuments)
        if (!readOnce_[indexOf(document)] || stampOf(documentFile(document)) != stamps_[indexOf(document)]) any = true;
    if (!any) return false;
    readAll(false, transcriptRead);
    return true;
}

// Reads one document when forced or when its file changed since the last read.
// A missing file gives the document's empty value (the plan and the style keep
// theirs); a file that doesn't decode keeps the last good value and is named
// in the document problem.
void EpisodeController::readDocument(Document document, bool force, TranscriptRead transcriptRead) {
    const std::size_t index = indexOf(document);
    const std::filesystem::path file = documentFile(document);
    // Stamped before reading: a write during the read shows up at the next tick.
    const auto stamp = stampOf(file);
    if (!force && readOnce_[index] && stamp == stamps_[index]) return;
    const bool firstRead = !readOnce_[index];
    stamps_[index] = stamp;
    readOnce_[index] = true;
    if (document == Document::transcript) {
        ++transcriptRequest_; // a background read still going is older than this one
        if (stamp && transcriptRead == TranscriptRead::inBackground) return readTranscriptInBackground();
        finishTranscriptRead();
    }

    if (!stamp) {
        recordDocumentProblem(document, std::nullopt);
        switch (document) {
        case Document::project: assign(info_, std::optional<ProjectInfo>()); break;
        case Document::clips:
        case Document::style: break;
        case Document::copy: assign(copy_, std::optional<CopyFile>()); break;
        case Document::manifest: assign(manifest_, RenderManifest{}); break;
        case Document::transcript:
            if (assign(transcript_, std::optional<Transcript>())) fingerprints_.clear();
            break;
        case Document::schedule: assign(schedule_, ScheduleFile{}); break;
        case Document::postingPlan: assign(postingPlan_, std::optional<PostingPlan>()); break;
        }
        return;
    }
    try {
        switch (document) {
        case Document::project: assign(info_, std::optional(readProjectInfo(file))); break;
        case Document::clips: assign(plan_, VantrelJSON::read<ClipPlan>(file)); break;
        case Document::copy: assign(copy_, std::optional(VantrelJSON::read<CopyFile>(file))); break;
        case Document::style:
            if (assign(style_, VantrelJSON::read<Style>(file))) fingerprints_.clear();
            break;
        case Document::manifest: assign(manifest_, VantrelJSON::read<RenderManifest>(file)); break;
        case Document::transcript:
            if (assign(transcript_, std::optional(VantrelJSON::read<Transcript>(file)))) fingerprints_.clear();
            break;
        case Document::schedule: {
            auto schedule = VantrelJSON::read<ScheduleFile>(file);
            // Only on opening: later reads may see this episode's own send at work.
            if (firstRead && SendRules::markUnknownUploads(schedule)) {
                saveSchedule(schedule);
                break;
            }
            assign(schedule_, std::move(schedule));
            break;
        }
        case Document::postingPlan: assign(postingPlan_, std::optional(VantrelJSON::read<PostingPlan>(file))); break;
        }
        recordDocumentProblem(document, std::nullopt);
    } catch (const std::exception& error) {
        recordDocumentProblem(document, decodeProblem(file, error));
    }
}

// The other documents were read before the transcript, so the renders are
// fingerprinted against the plan, manifest and style as they are now.
void EpisodeController::readTranscriptInBackground() {
    if (!std::exchange(readingTranscript_, true)) touch();
    const int request = transcriptRequest_;
    auto* watcher = new QFutureWatcher<TranscriptLoad>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        transcriptLoaded(request, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(
        [file = project_.transcriptFile(), plan = plan_, manifest = manifest_, style = style_] {
            return loadTranscript(file, plan, manifest, style);
        }));
}

void EpisodeController::transcriptLoaded(int request, TranscriptLoad load) {
    if (request != transcriptRequest_) return;
    ChangeBatch batch(*this);
    if (load.problem) {
        recordDocumentProblem(Document::transcript, load.problem);
    } else {
        recordDocumentProblem(Document::transcript, std::nullopt);
        if (assign(transcript_, std::move(load.transcript))) fingerprints_.clear();
        // Fingerprints made with a style that changed meanwhile are made again here.
        if (load.style == style_) fingerprints_.merge(load.fingerprints);
    }
    finishTranscriptRead();
    refreshCurrentRenders();
    measureLoudnessIfNeeded();
}

void EpisodeController::finishTranscriptRead() {
    if (!std::exchange(readingTranscript_, false)) return;
    touch();
    // Whether to transcribe was waiting for this answer.
    if (std::exchange(pipelineWaiting_, false))
        QMetaObject::invokeMethod(this, &EpisodeController::startPipeline, Qt::QueuedConnection);
}

void EpisodeController::recordDocumentProblem(Document document, const std::optional<QString>& problem) {
    // Each screen shows its own document's problem: any change is news.
    assign(documentProblems_[indexOf(document)], problem);
    std::optional<QString> first;
    for (const auto& each : documentProblems_)
        if (each) {
            first = each;
            break;
        }
    assign(documentProblem_, first);
}

void EpisodeController::refreshCurrentRenders() {
    QSet<QString> current;
    if (transcript_) {
        fingerprintRenderedClips(fingerprints_, plan_, manifest_, style_, *transcript_);
        for (const Clip& clip : plan_.clips) {
            const auto cached = fingerprints_.find(clip.id);
            if (cached != fingerprints_.end() && currentRender(project_, manifest_, clip.id, cached->second.second))
                current.insert(QString::fromStdString(clip.id));
        }
    }
    assign(currentRenders_, current);
}

QString EpisodeController::title() const {
    return info_ ? QString::fromStdString(info_->title) : QFileInfo(folder_).fileName();
}

EpisodeStatus EpisodeController::status() const {
    const bool rendering = queue_ && queue_->counts(folder_) != std::pair{0, 0};
    return EpisodeRules::status({info_, isPaused(), isPlanning(), clipCount(), rendering, schedule_});
}

StepState::Phase EpisodeController::phase(Step step) const { return EpisodeRules::phase(info_, step); }

bool EpisodeController::isTranscribing() const {
    // A transcript being read counts as one: no flash of "transcribing" on opening.
    return EpisodeRules::isTranscribing(forcedState_, info_, transcript_.has_value() || readingTranscript_);
}

bool EpisodeController::isPlanning() const { return EpisodeRules::isPlanning(forcedState_, runningSkill_); }

bool EpisodeController::isPaused() const { return EpisodeRules::isPaused(forcedState_, pausedUntil_.has_value()); }

std::optional<int> EpisodeController::targetCount() const {
    if (!info_) return std::nullopt;
    return info_->plan.targetCount;
}

QString EpisodeController::headerDetails() const { return EpisodeRules::headerDetails(info_, transcript_); }

QMap<QString, QString> EpisodeController::speakerNames() const { return EpisodeRules::speakerNames(transcript_); }

std::optional<QString> EpisodeController::suggestedTitle() const {
    return EpisodeRules::suggestedTitle(info_, copy_);
}

void EpisodeController::setProblem(std::optional<QString> problem) { assign(problem_, std::move(problem)); }

void EpisodeController::setAwaitingSetup(bool awaiting) { assign(awaitingSetup_, awaiting); }

void EpisodeController::setRunningSkill(std::optional<QString> skill) { assign(runningSkill_, std::move(skill)); }

void EpisodeController::setPausedUntil(std::optional<std::optional<QDateTime>> until) {
    assign(pausedUntil_, std::move(until));
}

void EpisodeController::setForcedState(std::optional<QString> word) { assign(forcedState_, std::move(word)); }

std::vector<Clip> EpisodeController::orderedClips() const {
    return ClipDisplayOrder::ordered(plan_, info_, isPlanning());
}

int EpisodeController::number(const QString& clipID) const {
    return ClipDisplayOrder::number(orderedClips(), clipID.toStdString());
}

void EpisodeController::storeClipOrder(bool resort) {
    const auto order = ClipDisplayOrder::orderToStore(plan_, info_, isPlanning(), resort);
    if (!order) return;
    // Only the order is written, into project.json as stored now.
    const bool written = writeProject([&](ProjectInfo& stored) {
        if (stored.clipOrder == order) return false;
        stored.clipOrder = order;
        return true;
    });
    if (written) {
        readDocument(Document::project, true);
    } else if (info_) {
        // Kept in memory; the next reload tries again.
        ProjectInfo kept = *info_;
        kept.clipOrder = order;
        assign(info_, std::optional(kept));
    }
}

} // namespace vantrel
