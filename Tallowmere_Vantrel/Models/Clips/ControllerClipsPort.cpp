#include "Clips/ControllerClipsPort.h"

#include "App/AppModel.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/RenderQueue.h"
#include "Project/ProjectFolder.h"
#include "Setup/EpisodeAgent.h"

#include <QFileInfo>

namespace vantrel {
namespace {

// The agent's prompts for the runs the tab starts.
QString planPrompt() {
    return QStringLiteral("Plan the clips for this episode. Use the clip-finder skill: read "
                          ".skills/clip-finder/SKILL.md and follow it exactly.");
}

QString planMorePrompt() {
    return planPrompt() + QStringLiteral(" clips.json already has some clips: keep them and add the rest.");
}

QString changePrompt(const QString& request) {
    return QStringLiteral("The creator asked for this change to the clips: \"") + request +
           QStringLiteral("\". Use the clip-editor skill: read .skills/clip-editor/SKILL.md and follow it, together "
                          "with AGENTS.md.");
}

QString storyPrompt(const QString& request) {
    return QStringLiteral("The creator asked for a new story clip: \"") + request +
           QStringLiteral("\". Use the clip-editor skill: read .skills/clip-editor/SKILL.md and follow its Story clips "
                          "section, together with AGENTS.md. Keep it under 60 seconds unless the request asks for "
                          "another length.");
}

QString continuePrompt() {
    return QStringLiteral("Continue the task you were doing when you stopped. Same skill and rules: keep the clips you "
                          "already wrote and add the rest.");
}

const QString clipFinder = QStringLiteral("clip-finder");

} // namespace

ControllerClipsPort::ControllerClipsPort(EpisodeController* controller, AgentRunner::Effects effects)
    : ClipsPort(controller), controller_(controller),
      runner_(new AgentRunner(controller->folder(), std::move(effects), this)),
      posters_(new PosterCache(controller->folder().toStdString(), this)) {
    runner_->setOnFinish([this](const AgentRunRecord& record, const AgentOutcome& outcome) { runFinished(record, outcome); });
    connect(controller, &EpisodeController::changed, this, &ControllerClipsPort::controllerChanged);
    connect(posters_, &PosterCache::postersChanged, this, &ClipsPort::cardsChanged);
    if (AppModel* app = controller->app()) {
        if (RenderQueue* queue = app->renderQueue()) {
            const QString folder = controller->folder();
            auto renders = [this, folder](const QString& changed) {
                if (changed == folder) emit cardsChanged();
            };
            connect(queue, &RenderQueue::changed, this, renders);
            connect(queue, &RenderQueue::progressChanged, this, renders);
        }
        connect(app, &AppModel::agentStateChanged, this, &ClipsPort::changed);
        connect(app, &AppModel::agentChanged, this, &ClipsPort::changed);
    }
    controllerChanged();
    runner_->reattach();
    if (runner_->isRunning() && runner_->current())
        controller->setRunningSkill(QString::fromStdString(runner_->current()->skill));
}

ControllerClipsPort::~ControllerClipsPort() = default;

ControllerClipsPort* ControllerClipsPort::of(EpisodeController* controller) {
    if (!controller) return nullptr;
    if (auto* port = controller->findChild<ControllerClipsPort*>(QString(), Qt::FindDirectChildrenOnly)) return port;
    return new ControllerClipsPort(controller);
}

void ControllerClipsPort::controllerChanged() {
    if (!controller_) return;
    // The poster cache copies what it draws from: tell it only what changed.
    const bool same = posterEpisodeSet_ && posterStyle_ == controller_->style() && posterInfo_ == controller_->info() &&
                      posterTranscript_ == controller_->transcript();
    if (!same) {
        posterStyle_ = controller_->style();
        posterInfo_ = controller_->info();
        posterTranscript_ = controller_->transcript();
        posterEpisodeSet_ = true;
        posters_->setEpisode(*posterStyle_, posterInfo_, posterTranscript_);
    }
    emit changed();
}

QString ControllerClipsPort::folder() const { return controller_->folder(); }
const ClipPlan& ControllerClipsPort::plan() const { return controller_->plan(); }
std::vector<Clip> ControllerClipsPort::orderedClips() const { return controller_->orderedClips(); }
const std::optional<ProjectInfo>& ControllerClipsPort::info() const { return controller_->info(); }
const std::optional<Transcript>& ControllerClipsPort::transcript() const { return controller_->transcript(); }
const Style& ControllerClipsPort::style() const { return controller_->style(); }

qint64 ControllerClipsPort::sourceBytes() const {
    const auto& info = controller_->info();
    if (!info) return 0;
    try {
        const QFileInfo file(QString::fromStdString(controller_->project().sourceFile(*info).string()));
        const QString resolved = file.canonicalFilePath();
        return resolved.isEmpty() ? 0 : QFileInfo(resolved).size();
    } catch (const std::exception&) {
        return 0; // a source name that is not a plain file name
    }
}

bool ControllerClipsPort::isTranscribing() const { return controller_->isTranscribing(); }
bool ControllerClipsPort::isPlanning() const { return controller_->isPlanning(); }
bool ControllerClipsPort::isPaused() const { return controller_->isPaused(); }
std::optional<std::optional<QDateTime>> ControllerClipsPort::pausedUntil() const { return controller_->pausedUntil(); }
double ControllerClipsPort::transcribeProgress() const { return controller_->transcribeProgress(); }
QString ControllerClipsPort::transcribePhase() const { return controller_->transcribePhase(); }
std::optional<QString> ControllerClipsPort::problem() const { return controller_->problem(); }
void ControllerClipsPort::setProblem(std::optional<QString> problem) { controller_->setProblem(std::move(problem)); }

AgentKind ControllerClipsPort::agentKind() const {
    return episodeAgent(controller_->info(), controller_->app() ? controller_->app()->agent() : AgentKind::claude);
}

std::map<AgentKind, AgentSignIn> ControllerClipsPort::agentStates() const {
    return controller_->app() ? controller_->app()->agentState() : std::map<AgentKind, AgentSignIn>{};
}

bool ControllerClipsPort::isSnapshot() const { return controller_->app() && controller_->app()->isSnapshot(); }

std::optional<PosterCache::Poster> ControllerClipsPort::poster(const Clip& clip) { return posters_->poster(clip); }

std::optional<double> ControllerClipsPort::renderProgress(const QString& clipID) const {
    AppModel* app = controller_->app();
    return app && app->renderQueue() ? app->renderQueue()->progress(controller_->folder(), clipID) : std::nullopt;
}

std::optional<QString> ControllerClipsPort::renderFailure(const QString& clipID) const {
    AppModel* app = controller_->app();
    return app && app->renderQueue() ? app->renderQueue()->failure(controller_->folder(), clipID) : std::nullopt;
}

bool ControllerClipsPort::isRendered(const QString& clipID) const { return controller_->isRendered(clipID); }

void ControllerClipsPort::deleteClip(const QString& clipID) { controller_->deleteClip(clipID); }

void ControllerClipsPort::runSkill(AgentKind agent, const QString& skill, const QString& prompt,
                                   const std::optional<QString>& session) {
    if (runner_->isRunning()) return;
    std::optional<QString> model;
    if (AppModel* app = controller_->app()) model = app->model(agent);
    try {
        runner_->start(agent, skill, prompt, session, model);
        controller_->setRunningSkill(skill);
    } catch (const std::exception& error) {
        controller_->setProblem(QString::fromUtf8(error.what()));
    }
}

void ControllerClipsPort::runFinished(const AgentRunRecord& record, const AgentOutcome& outcome) {
    if (!controller_) return;
    controller_->setRunningSkill(std::nullopt);
    if (outcome.kind == AgentOutcome::Kind::failed) controller_->setProblem(outcome.text);
    if (outcome.kind == AgentOutcome::Kind::limit && record.skill == clipFinder.toStdString()) {
        std::optional<QDateTime> until;
        if (outcome.resetAt)
            until = QDateTime::fromSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::seconds>(outcome.resetAt->time_since_epoch()).count());
        controller_->setPausedUntil(until);
    }
    controller_->reload();
    if (outcome.kind == AgentOutcome::Kind::success && record.skill == clipFinder.toStdString())
        controller_->storeClipOrder(true);
}

void ControllerClipsPort::planClips() { runSkill(agentKind(), clipFinder, planPrompt()); }

void ControllerClipsPort::requestChange(const QString& request) {
    runSkill(agentKind(), QStringLiteral("clip-editor"), changePrompt(request));
}

void ControllerClipsPort::requestStoryClip(const QString& request) {
    runSkill(agentKind(), QStringLiteral("clip-editor"), storyPrompt(request));
}

void ControllerClipsPort::planMoreClips(AgentKind agent) {
    if (!controller_->info()) return;
    controller_->changeProject([agent](ProjectInfo& info) {
        info.agent = rawValue(agent).toStdString();
        return true;
    });
    if (!controller_->isPaused()) return;
    controller_->setPausedUntil(std::nullopt);
    runSkill(agent, clipFinder, planMorePrompt());
}

void ControllerClipsPort::resumeAfterLimit() {
    controller_->setPausedUntil(std::nullopt);
    runSkill(agentKind(), clipFinder, continuePrompt(), runner_->lastSessionID());
}

void ControllerClipsPort::stopAgent() { runner_->stop(); }

} // namespace vantrel
