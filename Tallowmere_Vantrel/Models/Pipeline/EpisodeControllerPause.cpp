// The pause after the agent's usage limit: recorded on the plan step of
// project.json, resumed one minute after the reset time (also after a
// relaunch), or at once from the plan-limit banner.

#include "Pipeline/EpisodeController.h"

#include "Pipeline/AgentPrompts.h"
#include "Pipeline/ChangeBatch.h"
#include "Pipeline/PauseNote.h"

#include <QTimeZone>

namespace vantrel {

namespace {

QDateTime pauseDateTime(PipelineEffects::Instant instant) {
    using namespace std::chrono;
    return QDateTime::fromMSecsSinceEpoch(duration_cast<milliseconds>(instant.time_since_epoch()).count(),
                                          QTimeZone::utc());
}

Date toDate(const QDateTime& time) {
    return std::chrono::time_point_cast<Date::duration>(Date(std::chrono::milliseconds(time.toMSecsSinceEpoch())));
}

std::optional<PauseNote> noteOf(const std::optional<ProjectInfo>& info) {
    if (!info) return std::nullopt;
    const auto plan = info->state(Step::plan);
    if (!plan) return std::nullopt;
    return PauseNote::fromMessage(plan->message);
}

} // namespace

void EpisodeController::storePause(std::optional<PipelineEffects::Instant> resetAt,
                                   const std::optional<QString>& session, const QString& skill,
                                   std::optional<AgentKind> agent) {
    ChangeBatch batch(*this);
    setPausedUntil(resetAt ? std::optional(std::optional(pauseDateTime(*resetAt)))
                           : std::optional(std::optional<QDateTime>()));
    PauseNote note;
    if (resetAt) note.resetAt = std::chrono::time_point_cast<Date::duration>(*resetAt);
    if (session) note.session = session->toStdString();
    note.skill = skill.toStdString();
    if (agent) note.agent = rawValue(*agent).toStdString();
    // The pause is shown on the plan step whatever ran; another skill's run
    // gives the step back as it was when it resumes.
    if (skill != AgentPrompts::clipFinder && info_) {
        if (const auto plan = info_->state(Step::plan)) {
            if (plan->phase != StepState::Phase::paused)
                note.planBefore = plan;
            else if (const auto earlier = PauseNote::fromMessage(plan->message))
                note.planBefore = earlier->planBefore;
        }
    }
    writeStep(Step::plan, StepState::Phase::paused, 0, note.message());
    scheduleResume();
    reload();
}

void EpisodeController::scheduleResume() {
    cancelResume();
    if (!hasResetTime()) return;
    const auto now = effects_.now();
    armResume(resumeWait(std::chrono::time_point_cast<Date::duration>(now), toDate(**pausedUntil_)));
}

void EpisodeController::armResume(std::chrono::milliseconds wait) {
    resumeDue_ = effects_.now() + wait;
    QPointer<EpisodeController> self(this);
    resumeTimer_ = effects_.after(wait, this, [self] {
        if (!self) return;
        if (QObject* fired = std::exchange(self->resumeTimer_, nullptr)) fired->deleteLater();
        self->resumeDue_.reset();
        // A run still going would refuse the resume and lose it: tried again a minute on.
        if (self->agent_->isRunning()) return self->armResume(std::chrono::minutes(1));
        self->resumeAfterLimit();
    });
    touch();
}

void EpisodeController::cancelResume() {
    delete resumeTimer_.data();
    resumeTimer_ = nullptr;
    if (std::exchange(resumeDue_, std::nullopt)) touch();
}

void EpisodeController::resumeAfterLimit() {
    ChangeBatch batch(*this);
    const auto note = noteOf(info_);
    if (!note) {
        // Nothing recorded to go on with: the banner goes, nothing runs.
        setPausedUntil(std::nullopt);
        return;
    }
    // Kept paused rather than losing the pause to a run that can't start now.
    if (agent_->isRunning()) return setProblem(AgentPrompts::busy());
    setPausedUntil(std::nullopt);
    cancelResume();
    const QString skill = QString::fromStdString(note->skill);
    // Another tool knows nothing of this session: it starts afresh.
    const bool sameTool = !note->agent || *note->agent == rawValue(agentKind()).toStdString();
    const auto session =
        note->session && sameTool ? std::optional(QString::fromStdString(*note->session)) : std::nullopt;
    if (!runAgent(skill, AgentPrompts::continueAfterLimit(), AgentPrompts::stepOf(skill), session)) return;
    if (skill == AgentPrompts::clipFinder) return;
    // The run is on its own step (or none); the plan step is what it was before.
    writeProject([&](ProjectInfo& stored) {
        const auto plan = stored.state(Step::plan);
        if (!plan || plan->phase != StepState::Phase::paused) return false;
        if (note->planBefore)
            stored.steps["plan"] = *note->planBefore;
        else
            stored.steps.erase("plan");
        return true;
    });
    reload();
}

void EpisodeController::restorePause() {
    if (!info_) return;
    const auto plan = info_->state(Step::plan);
    if (!plan || plan->phase != StepState::Phase::paused) return;
    const auto note = PauseNote::fromMessage(plan->message);
    if (!note) return;
    setPausedUntil(note->resetAt ? std::optional(std::optional(pauseDateTime(*note->resetAt)))
                                 : std::optional(std::optional<QDateTime>()));
    scheduleResume();
}

} // namespace vantrel
