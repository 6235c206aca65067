/*
 * Runs the engine on queued spans one at a time. start stores the folder, the queue and the
 * callback, raises running and calls runNext. runNext pops the front span, builds an EngineJob
 * with the analyse arguments, and calls itself again from that job's finished signal. When the
 * queue is empty, running drops and done is called once. The destructor drops done and cancels the
 * live job, so neither the callback nor another run follows.
 */
#include "SpanAnalysis.h"

#include "Pipeline/EngineJob.h"
#include "Pipeline/EngineOutput.h"

namespace vantrel {

std::vector<TimeSpan> SpanAnalysis::missing(const Clip& clip, const VisualAnalysis* analysis) {
    std::vector<TimeSpan> out;
    // Without an analysis nothing counts as missing, so start would then refuse the empty list.
    if (!analysis) return out;
    for (const TimeSpan& span : clip.spans())
        if (!analysis->covers(span)) out.push_back(span);
    return out;
}

QStringList SpanAnalysis::arguments(const QString& folder, const TimeSpan& span) {
    return {QStringLiteral("analyse"), folder, QStringLiteral("--start"), engineNumber(span.start),
            QStringLiteral("--end"), engineNumber(span.end)};
}

SpanAnalysis::SpanAnalysis(QString program, QObject* parent) : QObject(parent), program_(std::move(program)) {}

SpanAnalysis::~SpanAnalysis() {
    // Clearing the callback and disconnecting before the cancel means a finished signal sent
    // during cancellation cannot start another run or call done on an object being destroyed.
    done_ = nullptr;
    if (job_) {
        job_->disconnect(this);
        job_->cancel();
    }
}

bool SpanAnalysis::start(const QString& folder, std::vector<TimeSpan> spans, std::function<void()> done) {
    // A second start while runs are going is refused rather than merged into the queue.
    if (spans.empty() || running_) return false;
    folder_ = folder;
    spans_ = std::move(spans);
    done_ = std::move(done);
    running_ = true;
    emit runningChanged();
    runNext();
    return true;
}

void SpanAnalysis::runNext() {
    if (spans_.empty()) {
        running_ = false;
        emit runningChanged();
        // running_ drops first and done_ is moved out before the call, so a done that calls start
        // again gets a working start and its new callback is not overwritten.
        if (auto done = std::move(done_)) done();
        return;
    }
    const TimeSpan span = spans_.front();
    spans_.erase(spans_.begin());
    const QStringList args = arguments(folder_, span);
    // An empty program uses EngineJob's constructor without a program, which is the engine. A
    // non-empty one is used by tests.
    auto* job = program_.isEmpty() ? new EngineJob(args, this) : new EngineJob(program_, args, this);
    job_ = job;
    // Whatever the outcome, the next span follows.
    connect(job, &EngineJob::finished, this, [this, job](const EngineJob::Outcome&) {
        // The job is still inside its own signal, so it is deleted later rather than here.
        job->deleteLater();
        runNext();
    });
    job->start();
}

} // namespace vantrel
