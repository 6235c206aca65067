// Background preparation of an open episode: the clip-span pass that extends
// analysis.json over every clip, the thumbnail candidates made once at its
// end, the analysis cache, and the loudness track measured once per opening.

#include "Pipeline/EpisodeController.h"

#include "Media/AudioExtractor.h"
#include "Model/Loudness.h"
#include "Model/VantrelJSON.h"
#include "Overlay/ThumbnailMaker.h"
#include "Pipeline/ChangeBatch.h"
#include "Pipeline/EngineJob.h"
#include "Pipeline/SpanPass.h"
#include "Project/FileLock.h"
#include "Transcription/HopEnergy.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {

namespace {

// While the editor has the found clip open it analyses that clip itself.
constexpr int editorWaitMs = 2000;
constexpr int candidateSamples = 60;
constexpr int candidateCount = 8;

} // namespace

std::shared_ptr<const VisualAnalysis> EpisodeController::visualAnalysis() {
    const auto stamp = stampOf(project_.analysisFile());
    if (analysisStamp_ && *analysisStamp_ == stamp) return analysisCache_;
    analysisStamp_ = stamp;
    analysisCache_.reset();
    if (stamp) try {
            analysisCache_ = std::make_shared<const VisualAnalysis>(
                VantrelJSON::read<VisualAnalysis>(project_.analysisFile()));
        } catch (const std::exception&) {
            // Unreadable until it is written again.
        }
    return analysisCache_;
}

void EpisodeController::setEditingClip(std::optional<QString> clipID) { editingClip_ = std::move(clipID); }

void EpisodeController::analyseClipSpans() {
    if (preparing_) return;
    preparing_ = true;
    preparingCancelled_ = false;
    QMetaObject::invokeMethod(this, &EpisodeController::spanPassStep, Qt::QueuedConnection);
}

void EpisodeController::spanPassStep() {
    if (!preparing_) return;
    if (preparingCancelled_) return endSpanPass();
    const auto analysis = visualAnalysis();
    const auto found = SpanPass::firstUncovered(plan_, analysis.get(), failedSpans_);
    if (!found) {
        QPointer<EpisodeController> self(this);
        makeThumbnailCandidates([self] {
            if (self) self->endSpanPass();
        });
        return;
    }
    if (editingClip_ && editingClip_->toStdString() == found->clipID) {
        if (!spanWait_.isActive()) spanWait_.start(editorWaitMs);
        return;
    }
    const TimeSpan span = found->span;
    auto* job = new EngineJob({QStringLiteral("analyse"), folder_, QStringLiteral("--start"), engineNumber(span.start),
                               QStringLiteral("--end"), engineNumber(span.end)},
                              this);
    spanJob_ = job;
    connect(job, &EngineJob::finished, this, [this, job, span](const EngineJob::Outcome& outcome) {
        job->deleteLater();
        spanJob_ = nullptr;
        if (outcome.cancelled) return endSpanPass();
        // A span the engine couldn't analyse is not run again in this pass,
        // or the pass would restart the engine on it without end.
        const auto after = visualAnalysis();
        if (!after || !after->covers(span)) failedSpans_.push_back(span);
        spanPassStep();
    });
    job->start();
}

void EpisodeController::endSpanPass() {
    spanWait_.stop();
    preparing_ = false;
}

void EpisodeController::makeThumbnailCandidates(std::function<void()> done) {
    if (!info_ || ProjectFolder::exists(project_.thumbnailCandidatesFile())) return done();
    std::filesystem::path source;
    try {
        source = project_.sourceFile(*info_);
    } catch (const std::exception&) {
        return done();
    }
    const double duration = info_->source.duration;
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done] {
        watcher->deleteLater();
        done();
    });
    watcher->setFuture(QtConcurrent::run([source, duration, folder = project_] {
        try {
            const auto candidates = ThumbnailMaker::candidates(source, TimeSpan{0, duration}, candidateSamples,
                                                               candidateCount, folder.thumbnailDir());
            VantrelJSON::write(candidates, folder.thumbnailCandidatesFile());
        } catch (const std::exception&) {
            // Nothing written; the next complete pass tries again.
        }
    }));
}

void EpisodeController::measureLoudnessIfNeeded() {
    if (loudnessStarted_) return;
    if (!transcript_ || transcript_->loudness || !info_ || isTranscribing()) return;
    loudnessStarted_ = true;
    std::filesystem::path source;
    try {
        source = project_.sourceFile(*info_);
    } catch (const std::exception&) {
        loudnessDone_ = true;
        return;
    }
    auto* watcher = new QFutureWatcher<std::optional<Transcript>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const auto measured = watcher->result();
        ChangeBatch batch(*this);
        loudnessDone_ = true;
        touch();
        if (!measured) return;
        if (assign(transcript_, measured)) fingerprints_.clear();
        stamps_[std::size_t(Document::transcript)] = stampOf(project_.transcriptFile());
        refreshCurrentRenders();
    });
    watcher->setFuture(QtConcurrent::run(
        [source, folder = project_, stop = loudnessStop_.get_token()]() -> std::optional<Transcript> {
            try {
                // Measured as the sound is decoded: an episode of hours is never held whole.
                HopEnergy energy(AudioExtractor::sampleRate);
                AudioExtractor::stream(
                    source, AudioExtractor::sampleRate, [&](std::span<const float> piece) { energy.add(piece); }, {},
                    stop);
                const Loudness loudness = Loudness::fromEnergy(energy.values());
                // Read and written under one lock: the engine and renames write it too.
                return FileLock::with(folder.transcriptFile(), [&]() -> std::optional<Transcript> {
                    Transcript stored = folder.loadTranscript();
                    if (stored.loudness) return std::nullopt;
                    stored.loudness = loudness;
                    folder.save(stored);
                    return stored;
                });
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }));
}

} // namespace vantrel
