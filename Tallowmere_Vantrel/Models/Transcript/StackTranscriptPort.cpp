/*
 * Adapts a ClipEditorStack to TranscriptPort. Reads go straight to the stack's session,
 * controller, preview cut list and playback line, and edits are forwarded the same way. Signals
 * from the session, the controller and the stack are relayed to the onChanged and onPlayhead
 * callbacks, which the column model installs. The connections are kept and disconnected in the
 * destructor. The file also builds the system ClickInput and the stored EditingSetting.
 */
#include "StackTranscriptPort.h"

#include "Editor/ClipEditorStack.h"
#include "Pipeline/EpisodeController.h"
#include "EditorScreen/LinePlayback.h"

#include <QGuiApplication>
#include <QSettings>
#include <QStyleHints>

namespace vantrel {

StackTranscriptPort::StackTranscriptPort(ClipEditorStack& stack) : stack_(stack) {
    // The callback is checked on every signal because the model clears it when it detaches.
    const auto changed = [this] {
        if (onChanged) onChanged();
    };
    ClipSession* session = stack.session();
    connections_.push_back(QObject::connect(session, &ClipSession::clipChanged, changed));
    connections_.push_back(QObject::connect(&stack.controller(), &EpisodeController::changed, changed));
    // Playhead moves go to onPlayhead, not onChanged, so the column updates highlights without
    // checking for a rebuild.
    connections_.push_back(QObject::connect(session, &ClipSession::timeChanged, [this] {
        if (onPlayhead) onPlayhead();
    }));
    connections_.push_back(QObject::connect(&stack, &ClipEditorStack::playerChanged, changed));
}

StackTranscriptPort::~StackTranscriptPort() {
    // The lambdas capture this and have no receiver context, so they stay connected to the stack's
    // objects until disconnected here.
    for (const auto& connection : connections_) QObject::disconnect(connection);
}

Clip StackTranscriptPort::clip() const { return stack_.session()->clip(); }

const Transcript* StackTranscriptPort::transcript() const {
    const auto& loaded = stack_.controller().transcript();
    // Null while the controller has no transcript loaded.
    return loaded ? &*loaded : nullptr;
}

const Style& StackTranscriptPort::episodeStyle() const { return stack_.controller().style(); }

const CutList* StackTranscriptPort::sceneCuts() const { return stack_.preview().cuts(); }

double StackTranscriptPort::sourceTime() const { return stack_.session()->sourceTime(); }

bool StackTranscriptPort::isPlaying() const { return stack_.line()->playing(); }

int StackTranscriptPort::edits() const { return stack_.session()->edits(); }

void StackTranscriptPort::commit(const Clip& edited) { stack_.session()->commit(edited); }

void StackTranscriptPort::setSkipped(bool skip, double start, double end, const std::vector<double>& wordStarts) {
    stack_.session()->setSkipped(skip, start, end, wordStarts);
}

void StackTranscriptPort::undo() { stack_.session()->undo(); }

void StackTranscriptPort::pause() { stack_.line()->pause(); }

void StackTranscriptPort::seek(double output) { stack_.line()->seek(output); }

void StackTranscriptPort::renameSpeaker(const std::string& id, const std::string& name) {
    stack_.controller().renameSpeaker(QString::fromStdString(id), QString::fromStdString(name));
}

// Each function reads the platform at call time: the current shift state, the steady clock, and
// the style hints' double-click interval.
ClickInput ClickInput::system() {
    return {[] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); },
            [] { return std::chrono::steady_clock::now(); },
            [] { return std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }};
}

EditingSetting EditingSetting::stored() {
    static const QString key = QStringLiteral("transcript.editing");
    // Every read and write opens QSettings anew under the same key; it reads false when nothing is
    // stored.
    return {[] { return QSettings().value(key, false).toBool(); }, [](bool on) { QSettings().setValue(key, on); }};
}

} // namespace vantrel
