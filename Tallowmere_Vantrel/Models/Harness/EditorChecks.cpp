#include "Harness/EditorChecks.h"

#include "Editor/ClipEditorStack.h"
#include "Editor/ClipSession.h"
#include "Harness/EndToEndWindows.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/LivePlayer.h"

#include <QJSValue>
#include <QQuickItem>
#include <QTimer>
#include <QVariantMap>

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
    playFromStart();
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

// The clip may have played to its end already: the edits are made while it
// plays again, started the way a user starts it, from the play button.
void EditorChecks::playFromStart() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    if (isPlaying(*stack)) stack->preview().pause();
    stack->preview().seek(0);
    after(0.3, &EditorChecks::pressPlay);
}

void EditorChecks::pressPlay() {
    if (!editor()) return;
    const std::vector<QQuickItem*> buttons = EndToEndWindows::shownItems(QStringLiteral("playButton"));
    playClicked_ = !buttons.empty();
    if (playClicked_) EndToEndWindows::click(buttons.front());
    after(0.5, &EditorChecks::storedEdits);
}

void EditorChecks::storedEdits() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    ClipSession& session = *stack->session();
    log_.write(playButtonLine(playClicked_, isPlaying(*stack), session.time()));
    // Stored in the clip's own style patch, not the episode's style.
    if (session.scope() == EditScope::episode) session.setScope(EditScope::clip);
    session.setCaptionYFixed();
    session.addText();
    after(0.3, &EditorChecks::editTranscript);
}

// A cut as the user makes one: the transcript's Edit switch on, then a click
// on a word inside the clip skips it.
void EditorChecks::editTranscript() {
    if (!editor()) return;
    const std::vector<QQuickItem*> switches = EndToEndWindows::shownItems(QStringLiteral("transcriptEdit"));
    if (!switches.empty() && !switches.front()->property("on").toBool()) EndToEndWindows::click(switches.front());
    after(0.3, &EditorChecks::cutWord);
}

void EditorChecks::cutWord() {
    if (!editor()) return;
    std::vector<QQuickItem*> inside;
    for (QQuickItem* word : EndToEndWindows::shownItems(QStringLiteral("transcriptWord"))) {
        QVariant data = word->parentItem() ? word->parentItem()->property("word") : QVariant();
        if (data.canConvert<QJSValue>()) data = data.value<QJSValue>().toVariant();
        const QVariantMap fields = data.toMap();
        if (fields.value(QStringLiteral("inside")).toBool() && !fields.value(QStringLiteral("removed")).toBool())
            inside.push_back(word);
    }
    // A word from the middle: not the clip's edge, and not yet played.
    std::optional<QString> cut;
    if (!inside.empty()) {
        QQuickItem* word = inside[inside.size() / 2];
        cut = word->property("text").toString();
        EndToEndWindows::click(word);
    }
    log_.write(wordCutLine(cut));
    landing_.start();
    after(0.3, &EditorChecks::afterEdits);
}

// The preview takes the edits in once it has built the clip again: the clip
// must play on from there, its playhead still going.
void EditorChecks::afterEdits() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    if (stack->preview().building() && double(landing_.elapsed()) / 1000.0 < landLimitSeconds * options_.timeScale)
        return after(0.1, &EditorChecks::afterEdits);
    landedAt_ = stack->session()->time();
    after(0.4, &EditorChecks::editsLanded);
}

void EditorChecks::editsLanded() {
    ClipEditorStack* stack = editor();
    if (!stack) return;
    const bool going = isPlaying(*stack) && stack->session()->time() > landedAt_;
    // A busy machine may take a while to show the new player's next frame;
    // a playback the edits stopped never moves again, and fails at the limit.
    if (!going && double(landing_.elapsed()) / 1000.0 < 2 * landLimitSeconds * options_.timeScale)
        return after(0.1, &EditorChecks::editsLanded);
    log_.write(afterEditsLine(planned(*stack, clipID_), going));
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
