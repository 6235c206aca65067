#include "Harness/EditorChecks.h"

#include "Editor/ClipEditorStack.h"
#include "Editor/ClipSession.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/LivePlayer.h"

#include <QTimer>

#include <utility>

namespace vantrel {

using namespace EditorCheckRules;

namespace {
const Clip* planned(const ClipEditorStack& editor, const QString& id) {
    for (const Clip& clip : editor.controller().plan().clips)
        if (QString::fromStdString(clip.id) == id) return &clip;
    return nullptr;
}
} // namespace

EditorChecks::EditorChecks(OpenEditor openEditor, EndToEndLog log, Shoot shoot, Options options, QObject* parent)
    : QObject(parent), openEditor_(std::move(openEditor)), log_(std::move(log)), shoot_(std::move(shoot)),
      options_(options) {}

void EditorChecks::run(const QString& clipID, std::function<void()> done) {
    clipID_ = clipID;
    done_ = std::move(done);
    storedEdits();
}

ClipEditorStack* EditorChecks::editor() {
    ClipEditorStack* stack = openEditor_ ? openEditor_() : nullptr;
    if (stack && stack->session() && stack->session()->clipIDText() == clipID_) return stack;
    log_.write(editorClosedLine(clipID_));
    end();
    return nullptr;
}

void EditorChecks::after(double seconds, void (EditorChecks::*step)()) {
    QTimer::singleShot(int(seconds * options_.timeScale * 1000), this, step);
}

QString EditorChecks::captionsHeight(const ClipEditorStack& editor) const {
    return captionsHeightText(editor.preview().overlayFrames(editor.session()->time()));
}

bool EditorChecks::isPlaying(const ClipEditorStack& editor) const {
    return editor.player() && editor.player()->playing();
}

void EditorChecks::storedEdits() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    ClipSession& session = *stack->session();
    // Stored in the clip's own style patch, not the episode's style.
    if (session.scope() == EditScope::episode) session.setScope(EditScope::clip);
    session.setCaptionYFixed();
    session.addText();
    after(1, &EditorChecks::afterEdits);
}

void EditorChecks::afterEdits() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    log_.write(afterEditsLine(planned(*stack, clipID_), isPlaying(*stack)));
    stack->preview().pause();
    after(1, &EditorChecks::dragStart);
}

void EditorChecks::dragStart() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    before_ = captionsHeight(*stack);
    stack->session()->previewCaptionYFixed();
    after(0.5, &EditorChecks::dragLetGo);
}

void EditorChecks::dragLetGo() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    during_ = captionsHeight(*stack);
    stack->session()->rebuildIfChanged();
    after(0.5, &EditorChecks::reframe);
}

void EditorChecks::reframe() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    log_.write(liveDragLine(before_, during_, captionsHeight(*stack)));
    // Following runs from the playhead to the end of its part: the shortest
    // clip, played to its end, would leave nothing to follow.
    stack->preview().seek(0);
    after(0.5, &EditorChecks::openFraming);
}

void EditorChecks::openFraming() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    ClipSession& session = *stack->session();
    if (session.tool() != EditorTool::layout) session.setTool(EditorTool::layout);
    session.startReframing();
    after(2, &EditorChecks::follow);
}

void EditorChecks::follow() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    shoot_(QStringLiteral("reframe"));
    stack->session()->startFollowing();
    following_.start();
    followPoll();
}

void EditorChecks::followPoll() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    ClipSession& session = *stack->session();
    if (!session.following()) return after(1, &EditorChecks::reframed);
    const double seconds = double(following_.elapsed()) / 1000.0;
    if (seconds < options_.followLimitSeconds * options_.timeScale) return after(0.5, &EditorChecks::followPoll);
    // The tracker's result would now come after the run moved on: stop it.
    log_.write(followLimitLine(options_.followLimitSeconds));
    session.cancelReframing();
    after(1, &EditorChecks::reframed);
}

void EditorChecks::reframed() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    log_.write(reframeLine(planned(*stack, clipID_), stack->session()->reframeNote()));
    shoot_(QStringLiteral("reframed"));
    shoot_(QStringLiteral("editor-") + clipID_);
    end();
}

void EditorChecks::end() {
    if (auto done = std::exchange(done_, nullptr)) done();
}

} // namespace vantrel
