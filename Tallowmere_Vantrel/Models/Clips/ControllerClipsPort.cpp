/*
 * Adapts an EpisodeController and its app model to the ClipsPort interface the clips tab reads.
 * Reads and actions go straight to the controller, its poster cache, and the app's render queue
 * and agent state. Where the app, queue or cache is absent, the answer is empty or default. The
 * constructor relays the signals of all these sources as the port's changed and cardsChanged, so
 * the tab refreshes without knowing where a change came from.
 */
#include "Clips/ControllerClipsPort.h"

#include "App/AppModel.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/RenderQueue.h"
#include "Project/ProjectFolder.h"

#include <QFileInfo>

namespace vantrel {

// The base is given the controller, so the adapter lives as its child, which is what of() later
// finds. Poster and render signals raise only cardsChanged, while controller and agent signals
// raise the wider changed.
ControllerClipsPort::ControllerClipsPort(EpisodeController* controller) : ClipsPort(controller), controller_(controller) {
    connect(controller, &EpisodeController::changed, this, &ClipsPort::changed);
    if (PosterCache* posters = controller->posterCache())
        connect(posters, &PosterCache::postersChanged, this, &ClipsPort::cardsChanged);
    if (AppModel* app = controller->app()) {
        if (RenderQueue* queue = app->renderQueue()) {
            const QString folder = controller->folder();
            // Render queue signals name a folder. Only those naming this episode's folder, read
            // once here, refresh the cards, so renders of other episodes are ignored.
            auto renders = [this, folder](const QString& changed) {
                if (changed == folder) emit cardsChanged();
            };
            connect(queue, &RenderQueue::changed, this, renders);
            connect(queue, &RenderQueue::progressChanged, this, renders);
        }
        connect(app, &AppModel::agentStateChanged, this, &ClipsPort::changed);
        connect(app, &AppModel::agentChanged, this, &ClipsPort::changed);
    }
}

ControllerClipsPort::~ControllerClipsPort() = default;

// Searching direct children only means the adapter made on the first call is returned by every
// later call for that controller. A null controller gives null rather than an adapter.
ControllerClipsPort* ControllerClipsPort::of(EpisodeController* controller) {
    if (!controller) return nullptr;
    if (auto* port = controller->findChild<ControllerClipsPort*>(QString(), Qt::FindDirectChildrenOnly)) return port;
    return new ControllerClipsPort(controller);
}

QString ControllerClipsPort::folder() const { return controller_->folder(); }
const ClipPlan& ControllerClipsPort::plan() const { return controller_->plan(); }
std::vector<Clip> ControllerClipsPort::orderedClips() const { return controller_->orderedClips(); }
const std::optional<ProjectInfo>& ControllerClipsPort::info() const { return controller_->info(); }
const std::optional<Transcript>& ControllerClipsPort::transcript() const { return controller_->transcript(); }
const Style& ControllerClipsPort::style() const { return controller_->style(); }

// Resolves the source file through the project and reports its size. The result is 0 when there is
// no project info, or when the path resolves to nothing, since canonicalFilePath is empty for a
// missing file.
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

AgentKind ControllerClipsPort::agentKind() const { return controller_->agentKind(); }

std::map<AgentKind, AgentSignIn> ControllerClipsPort::agentStates() const {
    // Without an app model, no agent has a sign-in state and the map is empty.
    return controller_->app() ? controller_->app()->agentState() : std::map<AgentKind, AgentSignIn>{};
}

// Without an app model this reads as not a snapshot.
bool ControllerClipsPort::isSnapshot() const { return controller_->app() && controller_->app()->isSnapshot(); }

AgentRunner* ControllerClipsPort::agent() const { return controller_->agent(); }

std::shared_ptr<const VisualAnalysis> ControllerClipsPort::analysis() {
    return controller_ ? controller_->visualAnalysis() : nullptr;
}

// Gives nullopt when the controller has no poster cache.
std::optional<PosterCache::Poster> ControllerClipsPort::poster(const Clip& clip) {
    PosterCache* posters = controller_->posterCache();
    return posters ? posters->poster(clip) : std::nullopt;
}

// Progress and failure are keyed by episode folder and clip id, so the same clip id in another
// episode never answers here. Both give nullopt without an app or render queue.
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

// The runs belong to the controller: it marks their steps, validates what
// they wrote, runs the fix loop and pauses on a usage limit.
void ControllerClipsPort::planClips() { controller_->planClips(); }
void ControllerClipsPort::requestChange(const QString& request) { controller_->requestChange(request); }
void ControllerClipsPort::requestStoryClip(const QString& request) { controller_->requestStoryClip(request); }
void ControllerClipsPort::planMoreClips(AgentKind agent) { controller_->planMoreClips(agent); }
void ControllerClipsPort::resumeAfterLimit() { controller_->resumeAfterLimit(); }
// Does nothing when the controller has no runner.
void ControllerClipsPort::stopAgent() {
    if (AgentRunner* runner = controller_->agent()) runner->stop();
}

} // namespace vantrel
