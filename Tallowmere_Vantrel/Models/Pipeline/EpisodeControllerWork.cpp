// The controller's engine work (transcription, whole-episode analysis) and its
// side of rendering: what counts as rendered, what to queue, and what a
// finished render means for the episode's render step.

#include "Pipeline/EpisodeController.h"

#include "Pipeline/ChangeBatch.h"
#include "Pipeline/EngineJob.h"

#include <QFileInfo>

#include <chrono>
#include <memory>

namespace vantrel {

namespace {

constexpr int renderPollMs = 500;

// An engine run that died without recording its end (killed, out of memory)
// leaves its step running; it is marked failed with what the run said.
std::function<bool(ProjectInfo&)> failIfStillRunning(Step step, const QString& failure) {
    return [step, message = failure.toStdString()](ProjectInfo& stored) {
        const auto state = stored.state(step);
        if (!state || state->phase != StepState::Phase::running) return false;
        stored.steps[std::string(enumText(step))] =
            StepState{StepState::Phase::failed, state->progress, message, std::chrono::system_clock::now()};
        return true;
    };
}

} // namespace

// --- Pipeline -------------------------------------------------------------------

void EpisodeController::startPipeline() {
    if (pipelineRunning_) return;
    // Whether to transcribe is known once the transcript on disk is read.
    if (readingTranscript_) {
        pipelineWaiting_ = true;
        return;
    }
    ChangeBatch batch(*this);
    setProblem(std::nullopt);
    // Spans whose analysis failed before get another try.
    failedSpans_.clear();
    pipelineRunning_ = true;
    touch();
    if (!transcript_)
        runTranscription();
    else
        continuePipeline();
}

bool EpisodeController::isTranscriptionRunning() const { return !transcribeJob_.isNull(); }

bool EpisodeController::isAnalysisRunning() const { return !analysisJob_.isNull() || !spanJob_.isNull(); }

void EpisodeController::runTranscription() {
    auto* job = new EngineJob({QStringLiteral("transcribe"), folder_}, this);
    transcribeJob_ = job;
    connect(job, &EngineJob::progress, this, [this](double fraction, const QString& phase) {
        pendingTranscribe_ = std::pair{fraction, phase};
        if (!progressFlush_.isActive()) progressFlush_.start();
    });
    connect(job, &EngineJob::finished, this, [this, job](const EngineJob::Outcome& outcome) {
        job->deleteLater();
        transcriptionEnded(outcome.ok, outcome.failure);
    });
    job->start();
}

void EpisodeController::transcriptionEnded(bool ok, const QString& failure) {
    ChangeBatch batch(*this);
    flushProgress();
    if (!ok) {
        writeProject(failIfStillRunning(Step::transcribe, failure));
        setProblem(QStringLiteral("Transcription stopped: ") + failure);
        reload();
        pipelineRunning_ = false;
        touch();
        return;
    }
    readDocument(Document::transcript, true);
    reload();
    continuePipeline();
}

void EpisodeController::continuePipeline() {
    startAnalysis();
    // None of these is waited for: each goes on by itself.
    if (plan_.clips.empty() && !agent_->isRunning() && !isPaused() && !awaitingSetup_) planClips();
    if (!plan_.clips.empty() && ProjectFolder::exists(project_.analysisFile())) analyseClipSpans();
    pipelineRunning_ = false;
    touch();
}

void EpisodeController::startAnalysis() {
    if (analyseProgress_ || ProjectFolder::exists(project_.analysisFile())) return;
    assign(analyseProgress_, std::optional(0.0));
    auto* job = new EngineJob({QStringLiteral("analyse"), folder_}, this);
    analysisJob_ = job;
    connect(job, &EngineJob::progress, this, [this](double fraction, const QString&) {
        pendingAnalyse_ = fraction;
        if (!progressFlush_.isActive()) progressFlush_.start();
    });
    connect(job, &EngineJob::finished, this, [this, job](const EngineJob::Outcome& outcome) {
        job->deleteLater();
        ChangeBatch batch(*this);
        pendingAnalyse_.reset();
        // A failed analysis shows nothing; a later start tries again.
        if (!outcome.ok && writeProject(failIfStillRunning(Step::analyse, outcome.failure))) reload();
        assign(analyseProgress_, std::optional<double>());
    });
    job->start();
}

void EpisodeController::flushProgress() {
    ChangeBatch batch(*this);
    if (const auto report = std::exchange(pendingTranscribe_, std::nullopt)) {
        assign(transcribeProgress_, report->first);
        assign(transcribePhase_, report->second);
    }
    if (const auto fraction = std::exchange(pendingAnalyse_, std::nullopt); fraction && analyseProgress_)
        assign(analyseProgress_, fraction);
}

void EpisodeController::cancelAll() {
    agent_->stop();
    // A pending resume would start the agent in a folder on its way to the trash.
    cancelResume();
    if (preparing_) {
        preparingCancelled_ = true;
        if (spanJob_) spanJob_->cancel();
        endSpanPass();
    }
    loudnessStop_.request_stop();
    watcher_.stop();
    pipelineWaiting_ = false;
    if (transcribeJob_) transcribeJob_->cancel();
    if (analysisJob_) analysisJob_->cancel();
    if (queue_) queue_->cancel(folder_);
    emit cancelled();
}

// --- Renders ----------------------------------------------------------------------

bool EpisodeController::isRendered(const QString& clipID) const {
    if (!currentRenders_.contains(clipID)) return false;
    // The file itself isn't watched: look again.
    return ProjectFolder::exists(project_.renderFile(clipID.toStdString()));
}

void EpisodeController::enqueueRenders(const std::optional<QStringList>& clipIDs) {
    if (!transcript_ || !queue_) return;
    QStringList wanted;
    for (const Clip& clip : plan_.clips) {
        const QString id = QString::fromStdString(clip.id);
        if (clipIDs && !clipIDs->contains(id)) continue;
        if (wanted.contains(id) || isRendered(id) || queue_->isQueued(folder_, id)) continue;
        wanted << id;
    }
    if (!wanted.isEmpty()) queue_->enqueue(folder_, wanted);
}

void EpisodeController::renderMissing(const QStringList& clipIDs, std::function<void(int, int)> progress,
                                      std::function<void(bool)> done) {
    QStringList missing;
    for (const QString& id : clipIDs)
        if (plan_.clip(id.toStdString()) && !isRendered(id) && !missing.contains(id)) missing << id;
    if (missing.isEmpty()) {
        if (done) done(true);
        return;
    }
    enqueueRenders(missing);

    // One pass every half second until none of them waits or runs.
    auto pass = std::make_shared<std::function<void()>>();
    QPointer<EpisodeController> self(this);
    *pass = [self, missing, progress, done, pass] {
        if (!self) return;
        self->reload();
        int finished = 0;
        bool going = false;
        for (const QString& id : missing) {
            if (!self->plan_.clip(id.toStdString()) || self->isRendered(id)) ++finished;
            if (self->queue_ && self->queue_->isQueued(self->folder_, id)) going = true;
        }
        if (progress) progress(finished, int(missing.size()));
        if (going) {
            QTimer::singleShot(renderPollMs, self, *pass);
            return;
        }
        if (done) done(finished == missing.size());
        *pass = nullptr; // ends the self-reference
    };
    (*pass)();
}

void EpisodeController::renderFinished(const QString& clipID, RenderQueue::Outcome outcome) {
    reload();
    const std::string id = clipID.toStdString();
    const auto now = std::chrono::system_clock::now();
    const bool allRendered = std::all_of(plan_.clips.begin(), plan_.clips.end(), [this](const Clip& clip) {
        return isRendered(QString::fromStdString(clip.id));
    });
    if (outcome == RenderQueue::Outcome::rendered) {
        if (allRendered)
            changeProject([&](ProjectInfo& stored) {
                stored.steps["render"] = StepState{StepState::Phase::done, 1.0, std::nullopt, now};
                return true;
            });
        return;
    }
    const std::string failedMessage = "Clip " + id + " didn't render";
    if (!plan_.clip(id)) {
        // The clip was deleted while it rendered: its end is no failure of the
        // episode. The engine may have recorded one; that record goes.
        changeProject([&](ProjectInfo& stored) {
            const auto state = stored.state(Step::render);
            if (!state || state->phase != StepState::Phase::failed || state->message != failedMessage) return false;
            stored.steps["render"] = allRendered ? StepState{StepState::Phase::done, 1.0, std::nullopt, now}
                                                 : StepState{StepState::Phase::pending, 0, std::nullopt, now};
            return true;
        });
        return;
    }
    changeProject([&](ProjectInfo& stored) {
        stored.steps["render"] = StepState{StepState::Phase::failed, 0, failedMessage, now};
        return true;
    });
}

} // namespace vantrel
