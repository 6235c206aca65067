/*
 * Connects the clip editor screen to one open clip's stack and the app's render queue. setStack
 * first commits any typed title and cuts the old connections. It then clears overlays and drag
 * state and wires the new session's signals to overlay refreshes or to changed. After that it
 * loads bumpers, overlays and the title, and can start an analysis of spans. Without a stack,
 * session, line and controller are null, and the getters return defaults. Moving to another clip
 * commits the typed title and emits openRequested; the screen never switches stacks itself.
 */
#include "EditorScreenModel.h"

#include "ReframeBox.h"
#include "ToolbarRules.h"

#include "App/AppModel.h"
#include "Editor/ClipEditorStack.h"
#include "App/AppFolders.h"
#include "Episode/BrandBumpers.h"
#include "Episode/RevealItem.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/RenderQueue.h"
#include "Project/ProjectFolder.h"

#include <QVariantMap>

namespace vantrel {

// Revealing a file goes through showItem_, which setShowItem can swap.
EditorScreenModel::EditorScreenModel(QObject* parent) : QObject(parent), showItem_(revealInFileManager) {
    connect(&analysis_, &SpanAnalysis::runningChanged, this, &EditorScreenModel::changed);
}

EditorScreenModel::~EditorScreenModel() {
    // Committing here keeps a title typed but not yet confirmed.
    commitTyped();
    for (const auto& connection : connections_) disconnect(connection);
}

// stack_ is a QPointer, so a deleted stack makes these three read null.
ClipSession* EditorScreenModel::session() const { return stack_ ? stack_->session() : nullptr; }

LinePlayback* EditorScreenModel::line() const { return stack_ ? stack_->line() : nullptr; }

EpisodeController* EditorScreenModel::controller() const { return stack_ ? &stack_->controller() : nullptr; }

QObject* EditorScreenModel::appModelObject() const { return app_; }

void EditorScreenModel::setAppModel(QObject* model) {
    // Any object that is not an AppModel becomes null here.
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    app_ = app;
    if (app_ && app_->renderQueue()) {
        connect(app_->renderQueue(), &RenderQueue::changed, this, &EditorScreenModel::changed);
        connect(app_->renderQueue(), &RenderQueue::progressChanged, this, &EditorScreenModel::changed);
    }
    // The appModel property shares stackChanged as its notify signal.
    emit stackChanged();
    emit changed();
}

void EditorScreenModel::setEngineProgram(const QString& program) { analysis_.setProgram(program); }

void EditorScreenModel::setStack(ClipEditorStack* stack) {
    if (stack == stack_) return;
    // What was typed for the clip that goes is its own.
    commitTyped();
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    stack_ = stack;
    // The old clip's overlays and any drag are dropped before the new clip is wired.
    frames_.clear();
    overlayList_.clear();
    setDrag(std::nullopt, {}, std::nullopt);
    if (stack_) {
        ClipSession* clip = stack_->session();
        // Kept so the next setStack or the destructor can cut exactly these connections.
        connections_ = {
            connect(clip, &ClipSession::clipChanged, this, &EditorScreenModel::documentsChanged),
            connect(clip, &ClipSession::timeChanged, this, &EditorScreenModel::refreshOverlays),
            connect(clip, &ClipSession::previewChanged, this, &EditorScreenModel::refreshOverlays),
            connect(clip, &ClipSession::selectionChanged, this, &EditorScreenModel::refreshOverlays),
            connect(clip, &ClipSession::reframingChanged, this, &EditorScreenModel::changed),
            connect(clip, &ClipSession::reframeCropChanged, this, &EditorScreenModel::changed),
            connect(stack_, &ClipEditorStack::playerChanged, this,
                    [this] {
                        refreshOverlays();
                        emit changed();
                    }),
            connect(&stack_->controller(), &EpisodeController::changed, this, &EditorScreenModel::changed),
        };
        updateBumpers();
        refreshOverlays();
        loadTitle();
        // setAnalyses(false) keeps the screen from starting an analysis when a clip opens.
        if (analyses_) startAnalysis();
    }
    emit stackChanged();
    emit changed();
}

void EditorScreenModel::documentsChanged() {
    // A clip or style changed on disk (also by the agent or the engine): the preview follows.
    session()->rebuildIfChanged();
    updateBumpers();
    refreshOverlays();
    emit changed();
}

void EditorScreenModel::updateBumpers() {
    if (!line() || !controller()) return;
    // The clip's own style over the episode's gives the intro and outro paths.
    const Style style = session()->clip().effectiveStyle(controller()->style());
    const std::filesystem::path folder = controller()->project().url();
    const std::filesystem::path brand = std::filesystem::path(AppFolders::applicationSupport().toStdString()) / "Brand";
    // Style paths are written by the agent too: only files inside the episode or the brand folder.
    const auto resolve = [&](const std::optional<std::string>& path) {
        return BrandBumpers::playable(path, folder, brand);
    };
    line()->setBumpers(resolve(style.introOutro.intro), resolve(style.introOutro.outro));
}

void EditorScreenModel::startAnalysis() {
    const std::filesystem::path folder = controller()->project().url();
    std::optional<VisualAnalysis> analysis;
    // Any error reading the analysis file ends the start quietly, with nothing run.
    try {
        analysis = VantrelJSON::read<VisualAnalysis>(ProjectFolder(folder).analysisFile());
    } catch (const std::exception&) {
        // Missing or unreadable: nothing to extend.
        return;
    }
    // The spans of this clip the analysis does not cover yet.
    const auto spans = SpanAnalysis::missing(session()->clip(), &*analysis);
    // The callback holds this QPointer and ignores a stack that was deleted or replaced meanwhile.
    QPointer<ClipEditorStack> stack = stack_;
    analysis_.start(QString::fromStdString(folder.string()), spans, [this, stack] {
        if (!stack || stack != stack_) return;
        // A new scene from the new analysis, opening at the clip's start.
        stack->preview().reloadAnalysis();
        stack->session()->rebuild();
        refreshOverlays();
    });
}

QString EditorScreenModel::loadError() const { return stack_ ? stack_->playerError() : QString(); }

QString EditorScreenModel::aspect() const {
    // With no clip open the aspect reads 9:16.
    if (!session()) return QStringLiteral("9:16");
    const std::string_view text = enumText(session()->clip().aspect);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QVariantList EditorScreenModel::aspects() const {
    QVariantList out;
    for (const auto& [value, label] : EnumText<Aspect>::cases) {
        const QString text = QString::fromUtf8(label.data(), qsizetype(label.size()));
        // Each entry's value and label are the same text.
        out.append(QVariantMap{{QStringLiteral("value"), text}, {QStringLiteral("label"), text}});
    }
    return out;
}

QVariantList EditorScreenModel::tools() const {
    QVariantList out;
    // Numbered from 1, matching the positions pickToolAt takes.
    int index = 1;
    for (EditorTool tool : allEditorTools) {
        out.append(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(toolName(tool).data())},
                               {QStringLiteral("label"), Toolbar::toolLabel(tool)},
                               {QStringLiteral("icon"), Toolbar::toolIcon(tool)},
                               {QStringLiteral("help"), Toolbar::toolHelp(tool)},
                               {QStringLiteral("index"), index++}});
    }
    return out;
}

// --- Toolbar -------------------------------------------------------------------

std::vector<std::string> EditorScreenModel::orderedIDs() const {
    std::vector<std::string> ids;
    // Empty without a controller, which leaves both navigation buttons off.
    if (controller())
        for (const Clip& clip : controller()->orderedClips()) ids.push_back(clip.id);
    return ids;
}

int EditorScreenModel::position() const {
    // Toolbar::position places the open clip's id among the ordered ids; 0 when no clip is open.
    return session() ? Toolbar::position(orderedIDs(), session()->clipID()) : 0;
}

QString EditorScreenModel::positionText() const {
    return Toolbar::positionText(position(), int(orderedIDs().size()));
}

bool EditorScreenModel::canPrevious() const { return Toolbar::previous(orderedIDs(), position()).has_value(); }

bool EditorScreenModel::canNext() const { return Toolbar::next(orderedIDs(), position()).has_value(); }

void EditorScreenModel::openPrevious() {
    // The title typed so far belongs to this clip, so it is saved before another opens.
    commitTyped();
    if (const auto id = Toolbar::previous(orderedIDs(), position())) emit openRequested(QString::fromStdString(*id));
}

void EditorScreenModel::openNext() {
    commitTyped();
    if (const auto id = Toolbar::next(orderedIDs(), position())) emit openRequested(QString::fromStdString(*id));
}

void EditorScreenModel::loadTitle() {
    // titleLoaded is emitted even when the title is empty, so the field clears.
    title_ = session() ? QString::fromStdString(Toolbar::shownTitle(session()->clip())) : QString();
    emit titleLoaded();
}

// Only held here; it is written by commitTyped or commitTitle.
void EditorScreenModel::typeTitle(const QString& typed) { typedTitle_ = typed; }

void EditorScreenModel::commitTyped() {
    if (typedTitle_) commitTitle(*typedTitle_);
}

void EditorScreenModel::commitTitle(const QString& typed) {
    // Reset first, so a later commitTyped does not write the same text again; the clip changes
    // only when Toolbar::titled returns an edit.
    typedTitle_.reset();
    if (!session()) return;
    if (const auto edited = Toolbar::titled(session()->clip(), typed.toStdString())) session()->commit(*edited);
}

QString EditorScreenModel::renderState() const {
    if (!session()) return QStringLiteral("liveOnly");
    const QString id = session()->clipIDText();
    const RenderQueue* queue = app_ ? app_->renderQueue() : nullptr;
    // Pending only when the queue holds this folder and clip id.
    const bool pending = queue && queue->isQueued(controller()->folder(), id);
    switch (Toolbar::renderState(pending, controller()->isRendered(id))) {
    case Toolbar::RenderState::rendering: return QStringLiteral("rendering");
    case Toolbar::RenderState::rendered: return QStringLiteral("rendered");
    case Toolbar::RenderState::liveOnly: return QStringLiteral("liveOnly");
    }
    // Reached only for a value outside the three cases.
    return {};
}

QString EditorScreenModel::renderingText() const {
    const RenderQueue* queue = app_ ? app_->renderQueue() : nullptr;
    // Without a queue or a clip the text is built from no progress.
    if (!queue || !session()) return Toolbar::renderingText(std::nullopt);
    return Toolbar::renderingText(queue->progress(controller()->folder(), session()->clipIDText()));
}

void EditorScreenModel::renderNow() {
    if (session()) controller()->enqueueRenders(QStringList{session()->clipIDText()});
}

void EditorScreenModel::showInFileManager() {
    if (!session()) return;
    const auto file = controller()->project().renderFile(session()->clipID());
    // Nothing happens when showItem_ has been set empty.
    if (showItem_) showItem_(QString::fromStdString(file.string()));
}

int EditorScreenModel::hookScore() const {
    // -1 stands for no score.
    return session() ? session()->clip().hookScore.value_or(-1) : -1;
}

QString EditorScreenModel::hookHelp() const {
    if (!session()) return {};
    const Clip clip = session()->clip();
    // The clip's own reason wins; otherwise the text names the agent kind.
    if (clip.reason) return QString::fromStdString(*clip.reason);
    const QString agent = controller()->agentKindRaw() == QStringLiteral("codex") ? QStringLiteral("Codex")
                                                                                 : QStringLiteral("Claude Code");
    return QStringLiteral("How strong the opening is, in ") + agent + QStringLiteral("'s judgement, 0 to 100.");
}

// --- Keys ----------------------------------------------------------------------

void EditorScreenModel::togglePlay() {
    if (line()) line()->toggle();
}

void EditorScreenModel::deleteSelection() {
    ClipSession* clip = session();
    if (!clip) return;
    const EditorSelection selection = clip->selection();
    // Any other kind of selection deletes nothing.
    switch (selection.kind) {
    case EditorSelection::Kind::part: clip->deletePart(selection.part); break;
    case EditorSelection::Kind::broll: clip->removeBRoll(selection.id); break;
    case EditorSelection::Kind::text: clip->deleteText(selection.id); break;
    default: break;
    }
}

void EditorScreenModel::stepPlayhead(bool left, bool shift) {
    // The step is added to the session's time; Toolbar::arrowStep picks it from the direction and
    // shift.
    if (line() && session()) line()->seek(session()->time() + Toolbar::arrowStep(left, shift));
}

void EditorScreenModel::clearSelection() {
    if (session()) session()->setSelection(EditorSelection::none());
}

void EditorScreenModel::pickTool(const QString& name) {
    if (!session()) return;
    if (const auto tool = toolNamed(name.toStdString())) session()->setTool(*tool);
}

void EditorScreenModel::pickToolAt(int position) {
    // Positions are 1-based: 3 picks allEditorTools[2]; anything outside 1 to the tool count is
    // ignored.
    if (session() && position >= 1 && position <= int(allEditorTools.size()))
        session()->setTool(allEditorTools[std::size_t(position - 1)]);
}

void EditorScreenModel::addText() {
    if (!session()) return;
    // The text tool is picked after the text is added.
    session()->addText();
    session()->setTool(EditorTool::text);
}

} // namespace vantrel
