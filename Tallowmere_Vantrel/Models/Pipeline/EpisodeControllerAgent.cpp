// The controller's agent runs: which agent and model, the prompt of each kind
// of request, the step a run is shown on, and what the end of a run means for
// the episode (validation, at most two fix runs, the normalised plan, the
// set-up layout, the writer, the span pass or a pause).

#include "Pipeline/EpisodeController.h"

#include "App/AppFolders.h"
#include "App/AppModel.h"
#include "BRoll/BRollFilling.h"
#include "Model/ClipPlanValidator.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/AgentPrompts.h"
#include "Pipeline/ChangeBatch.h"
#include "Project/StandardFolders.h"
#include "Render/ClipRenderRun.h"
#include "Setup/EpisodeAgent.h"
#include "Shell/DoneNotifications.h"

#include <QFileInfo>

#include <chrono>

namespace vantrel {

void EpisodeController::runnerChanged() {
    std::optional<QString> skill;
    if (agent_->isRunning() && agent_->current()) skill = QString::fromStdString(agent_->current()->skill);
    setRunningSkill(skill);
}

AgentKind EpisodeController::agentKind() const {
    return episodeAgent(info_, app_ ? app_->agent() : AgentKind::claude);
}

QString EpisodeController::agentKindRaw() const { return rawValue(agentKind()); }

void EpisodeController::writeStep(Step step, StepState::Phase phase, double progress,
                                  std::optional<std::string> message) {
    const auto now = std::chrono::time_point_cast<Date::duration>(effects_.now());
    try {
        project_.updateStep(step, StepState{phase, progress, std::move(message), now});
    } catch (const std::exception&) {
        // The next reload shows what project.json holds.
    }
}

bool EpisodeController::runAgent(const QString& skill, const QString& prompt, std::optional<Step> step,
                                 const std::optional<QString>& session) {
    // The runner would start nothing; the step must not read running for it.
    if (agent_->isRunning()) {
        setProblem(AgentPrompts::busy());
        return false;
    }
    const AgentKind kind = agentKind();
    try {
        agent_->start(kind, skill, prompt, session, app_ ? app_->model(kind) : std::nullopt);
    } catch (const std::exception& error) {
        setProblem(QString::fromUtf8(error.what()));
        return false;
    }
    ChangeBatch batch(*this);
    if (step) writeStep(*step, StepState::Phase::running, 0, std::nullopt);
    assign(agentSummary_, std::optional<QString>());
    reload();
    return true;
}

void EpisodeController::planClips() {
    const PlanRequest request = info_ ? info_->plan : PlanRequest{};
    fixAttempts_ = 0;
    runAgent(AgentPrompts::clipFinder, AgentPrompts::planClips(request), Step::plan);
}

void EpisodeController::planMoreClips(AgentKind kind) {
    if (!info_) return;
    ChangeBatch batch(*this);
    const std::string raw = rawValue(kind).toStdString();
    if (writeProject([&](ProjectInfo& stored) {
            if (stored.agent == raw) return false;
            stored.agent = raw;
            return true;
        }))
        readDocument(Document::project, true);
    if (info_->agent != raw) {
        // Not written: this session uses the new agent all the same.
        ProjectInfo kept = *info_;
        kept.agent = raw;
        assign(info_, std::optional(kept));
    }
    if (!isPaused()) return;
    if (agent_->isRunning()) return setProblem(AgentPrompts::busy());
    setPausedUntil(std::nullopt);
    cancelResume();
    runAgent(AgentPrompts::clipFinder, AgentPrompts::planMoreClips(), Step::plan);
}

void EpisodeController::planMoreClipsWith(const QString& agentRaw) {
    if (agentRaw == QStringLiteral("claude") || agentRaw == QStringLiteral("codex"))
        planMoreClips(agentKindFromStored(agentRaw));
}

void EpisodeController::requestStoryClip(const QString& request) {
    runAgent(AgentPrompts::clipEditor, AgentPrompts::storyClip(request), std::nullopt);
}

void EpisodeController::requestChange(const QString& request, const QString& clipID) {
    const QString clipPart = clipID.isEmpty() ? QStringLiteral("the clips") : clipReference(clipID);
    runAgent(AgentPrompts::clipEditor, AgentPrompts::change(clipPart, request), std::nullopt);
}

QString EpisodeController::clipReference(const QString& clipID) const {
    return AgentPrompts::clipReference(clipID, number(clipID));
}

void EpisodeController::planPosting(const QDate& start, const std::vector<Platform>& platforms) {
    runAgent(AgentPrompts::postingPlanner, AgentPrompts::postingPlan(start, platforms), std::nullopt);
}

std::vector<ValidationIssue> EpisodeController::validatePlan() const {
    std::string bytes;
    try {
        bytes = VantrelJSON::readBytes(project_.clipsFile());
    } catch (const std::exception&) {
        // A planning run that wrote nothing has not planned: the agent is told.
        return {{ValidationIssue::Severity::error, "$", "clips.json is missing or can't be read; write the plan there"}};
    }
    // The same folders the engine's own check allows B-roll from: the engine
    // is handed the B-roll folder chosen in Settings.
    const std::filesystem::path broll =
        app_ ? std::filesystem::path(AppFolders::brollFolder(app_->defaults()).toStdString())
             : StandardFolders::brollFolder();
    const ClipPlanValidator::MediaFolders media{project_.url(), {broll, ClipRenderer::brandFolder()}};
    const auto result = ClipPlanValidator::validate(bytes, transcript_ ? &*transcript_ : nullptr,
                                                    info_ ? &info_->plan : nullptr, &media);
    std::vector<ValidationIssue> errors;
    for (const ValidationIssue& issue : result.issues)
        if (issue.severity == ValidationIssue::Severity::error) errors.push_back(issue);
    return errors;
}

void EpisodeController::agentFinished(const AgentRunRecord& run, const AgentOutcome& outcome) {
    ChangeBatch batch(*this);
    const QString skill = QString::fromStdString(run.skill);
    const auto step = AgentPrompts::stepOf(skill);
    reload();
    switch (outcome.kind) {
    case AgentOutcome::Kind::failed:
        if (step) writeStep(*step, StepState::Phase::failed, 0, outcome.text.toStdString());
        setProblem(outcome.text);
        break;
    case AgentOutcome::Kind::stopped:
        if (step) writeStep(*step, StepState::Phase::done, 0, "Stopped");
        break;
    case AgentOutcome::Kind::limit:
        storePause(outcome.resetAt, agent_->lastSessionID(), skill, run.agent);
        break;
    case AgentOutcome::Kind::success:
        finishSuccess(skill, step, outcome.text, run.agent);
        break;
    }
    reload();
    // Footage for the pieces the run asked for by words only.
    if (outcome.kind == AgentOutcome::Kind::success && app_ && BRollLibrary::hasMissing(plan_))
        BRollLibrary::restoreMissing(*this, BRollLibrary::FillingAccess::standard(app_->defaults()));
}

void EpisodeController::finishSuccess(const QString& skill, std::optional<Step> step, const QString& text,
                                      AgentKind ranWith) {
    assign(agentSummary_, AgentPrompts::summaryLine(text));
    if (AgentPrompts::writesPlan(skill)) {
        const auto issues = validatePlan();
        if (!issues.empty() && fixAttempts_ < 2) {
            ++fixAttempts_;
            // Copied: starting the fix run begins a new run state in the runner.
            // The session is the finished run's tool's; the episode may have another now.
            const std::optional<QString> session =
                ranWith == agentKind() ? agent_->lastSessionID() : std::optional<QString>();
            if (!runAgent(skill, AgentPrompts::fixPlan(issues), step, session) && step)
                writeStep(*step, StepState::Phase::failed, 0, problemText().toStdString());
            return;
        }
        if (!issues.empty()) {
            setProblem(AgentPrompts::remainingProblems(int(issues.size())));
            bool readable = true;
            try {
                project_.loadClips();
            } catch (const std::exception&) {
                readable = false;
            }
            // Without a plan there is nothing to order, lay out, analyse or write copy for.
            if (!readable) {
                if (step) writeStep(*step, StepState::Phase::failed, 0, problemText().toStdString());
                return;
            }
        } else if (transcript_) {
            normalisePlan();
        }
    }
    if (step) writeStep(*step, StepState::Phase::done, 1.0, std::nullopt);
    const bool planning = skill == AgentPrompts::clipFinder;
    if (planning) {
        readDocument(Document::project, true);
        storeClipOrder(true);
        applySetupLayout();
        DoneNotifications::notifyClipsReady(clipCount(), title());
    }
    if (AgentPrompts::writesPlan(skill)) analyseClipSpans();
    if (planning && !copy_) runAgent(AgentPrompts::writer, AgentPrompts::writeCopy(), Step::write);
}

// Snapped to word boundaries inside a locked read-modify-write, so a status
// the engine wrote meanwhile stays.
void EpisodeController::normalisePlan() {
    const Transcript transcript = *transcript_;
    writeClips([&](ClipPlan& stored) {
        ClipPlan normal = ClipPlanValidator::normalise(stored, transcript);
        if (normal == stored) return false;
        stored = std::move(normal);
        return true;
    });
    reload();
}

// The layout chosen at set-up goes into every clip that has another, one
// locked write each; the rest of each clip stays as stored.
void EpisodeController::applySetupLayout() {
    if (!info_ || !info_->plan.layout || *info_->plan.layout == LayoutMode::autoLayout) return;
    const LayoutMode wanted = *info_->plan.layout;
    std::vector<std::string> ids;
    for (const Clip& clip : plan_.clips)
        if (clip.layout != wanted) ids.push_back(clip.id);
    if (ids.empty()) return;
    for (const std::string& id : ids)
        writeClips([&](ClipPlan& stored) {
            auto clip = stored.clip(id);
            if (!clip || clip->layout == wanted) return false;
            clip->layout = wanted;
            stored.setClip(id, *clip);
            return true;
        });
    reload();
}

} // namespace vantrel
