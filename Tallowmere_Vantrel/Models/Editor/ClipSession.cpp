/*
 * Keeps the open clip's editing state over the documents and player ports. It reads the clip from
 * the plan by id, saves edits through the documents, and keeps an undo history of clip and style
 * snapshots. Edits, undo and redo each end in rebuild, which shows the stored clip on the player,
 * or a given clip and style, and records what was built. Ticks and the player's shown callback
 * keep the time in step with playback. Save failures become saveError text.
 */
#include "ClipSession.h"

#include "Project/ProjectFolder.h"

namespace vantrel {

ClipSession::ClipSession(SessionPorts ports, std::string clipID, QObject* parent)
    : QObject(parent), documents_(*ports.documents), player_(*ports.player), ticks_(ports.ticks),
      follower_(ports.follower), stills_(ports.stills), clipID_(std::move(clipID)), automated_(ports.automatedRun),
      environment_(ports.environment ? std::move(ports.environment) : Automation::Environment(Automation::processEnvironment)) {
    // Ticks run only when a timer is given; each one polls the player's current time.
    if (ticks_) ticks_->start(tickEvery, [this] { tick(); });
    // A tool another screen asked for also switches the scope to the episode; an automated run's
    // opening tool then overrides the tool but leaves the scope.
    if (auto requested = documents_.takeRequestedTool()) {
        tool_ = *requested;
        scope_ = EditScope::episode;
    }
    if (auto tool = Automation::openingTool(automated_, environment_)) tool_ = *tool;
    // Set before the first rebuild, so a preview shown from that build reaches previewShown.
    player_.setOnShown([this] { previewShown(); });
    rebuild();
}

ClipSession::~ClipSession() {
    // Cleared first, so the player no longer calls back into this session.
    player_.setOnShown(nullptr);
    if (ticks_) ticks_->stop();
    if (follower_ && following_) follower_->cancel();
}

Clip ClipSession::clip() const {
    if (auto stored = documents_.plan().clip(clipID_)) return *stored;
    // When the plan lacks the id, the clip falls back to a 0–1 s clip with that id; hasClip tells
    // the two cases apart.
    Clip placeholder;
    placeholder.id = clipID_;
    placeholder.start = 0;
    placeholder.end = 1;
    return placeholder;
}

bool ClipSession::hasClip() const { return documents_.plan().clip(clipID_).has_value(); }

// Returns true when there is no failure. The error text is cleared on success, and the signal
// fires only when the text changes.
bool ClipSession::saved(const std::optional<std::string>& failure) {
    const QString shown = failure ? QStringLiteral("The change wasn't saved: ") + QString::fromStdString(*failure)
                                  : QString();
    if (shown != saveError_) {
        saveError_ = shown;
        emit saveErrorChanged();
    }
    return !failure;
}

void ClipSession::reportSave(const QString& message) {
    if (message == saveError_) return;
    saveError_ = message;
    emit saveErrorChanged();
}

bool ClipSession::commit(const Clip& edited) {
    // A clip that left the plan (deleted, or the agent rewrote the plan) is
    // not brought back from the placeholder.
    if (!hasClip() || edited == clip()) return false;
    // The undo entry goes in before the save; if the save fails, forgetFailedEdit takes it out
    // again.
    pushUndo();
    const bool ok = saved(documents_.saveClip(edited));
    if (ok) history_.noteLeft(documents_.style());
    else forgetFailedEdit();
    rebuild();
    return ok;
}

void ClipSession::forgetFailedEdit() {
    history_.forgetLastRecord();
    --edits_; // a double-click must not undo the edit before it
    updateHistoryFlags(true, false); // as the push left them
}

void ClipSession::pushUndo() {
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    ++edits_;
    // The edit before this one is over: what the style holds now is what it left.
    history_.noteLeft(documents_.style());
    history_.record({clip(), documents_.style(), std::nullopt});
    updateHistoryFlags(couldUndo, couldRedo);
}

void ClipSession::updateHistoryFlags(bool couldUndo, bool couldRedo) {
    if (couldUndo != canUndo() || couldRedo != canRedo()) emit historyChanged();
}

void ClipSession::undo() { step(true); }
void ClipSession::redo() { step(false); }

void ClipSession::step(bool undoing) {
    if (!hasClip()) return;
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    auto snapshot = undoing ? history_.takeUndo() : history_.takeRedo();
    // With nothing to take, undo or redo does nothing at all, not even a rebuild.
    if (!snapshot) return;
    const Clip current = clip();
    const Style style = documents_.style();
    const Style target = snapshot->styleFrom(style);
    const bool styleMoves = !(target == style);
    const auto stayPut = [&] {
        // Nothing changed on disk: the step stays where it was, to be tried again.
        if (undoing) history_.keepForUndo(std::move(*snapshot));
        else history_.keepForRedo(std::move(*snapshot));
        updateHistoryFlags(couldUndo, couldRedo);
        rebuild();
    };

    // The style is saved first; if that fails, the snapshot goes back on its own stack and nothing
    // is written.
    if (styleMoves && !saved(documents_.saveStyle(target))) return stayPut();
    if (!(snapshot->clip == current) && !saved(documents_.saveClip(snapshot->clip))) {
        // The clip stayed: the style goes back with it, so the step is whole or not at all.
        if (styleMoves) (void)documents_.saveStyle(style);
        return stayPut();
    }
    // Renders are marked stale only after both saves succeed, and only when the style changed.
    if (styleMoves) saved(documents_.markRendersStale());
    // The state before this step goes on the opposite stack, so a redo reverses an undo.
    EditSnapshot back{current, style, target};
    if (undoing) history_.keepForRedo(std::move(back));
    else history_.keepForUndo(std::move(back));
    updateHistoryFlags(couldUndo, couldRedo);
    rebuild();
}

void ClipSession::rebuild(std::optional<Clip> clip, std::optional<Style> episodeStyle) {
    // Nothing is built until both the transcript and the project info are loaded; builtFrom_ keeps
    // its old value.
    if (!documents_.transcript() || !documents_.info()) return;
    // The build counts as stored only when no clip or style was passed in.
    const bool stored = !clip && !episodeStyle;
    BuiltFrom from{clip ? std::move(*clip) : this->clip(), episodeStyle ? std::move(*episodeStyle) : documents_.style()};
    // A rebuild from the stored state after a caller's own save closes its edit.
    if (stored) history_.noteLeft(from.style);
    player_.show(from.clip, from.style);
    builtFrom_ = std::move(from);
    // The first preview is opened once, by whichever comes first: a rebuild or a shown callback.
    if (!opened_ && player_.hasPreview()) openFirstPreview();
    refreshStill();
}

void ClipSession::previewShown() {
    // A build finished after its edit: the playhead may have moved to the new composition's time.
    if (!opened_ && player_.hasPreview()) openFirstPreview();
    setTime(player_.currentTime());
    refreshStill();
    emit previewChanged();
}

void ClipSession::rebuildIfChanged() {
    // Rebuilds when nothing has been built yet, or when the stored clip or style differs from what
    // was last built.
    if (!builtFrom_ || !(builtFrom_->clip == clip()) || !(builtFrom_->style == documents_.style())) rebuild();
}

void ClipSession::documentsReloaded() { emit clipChanged(); }

void ClipSession::tick() { setTime(player_.currentTime()); }

void ClipSession::setTime(double seconds) {
    // An unchanged time emits nothing and leaves the still alone.
    if (seconds == time_) return;
    time_ = seconds;
    emit timeChanged();
    refreshStill();
}

double ClipSession::sourceTime() const {
    // With no cut list yet, it falls back to the clip's start.
    if (const CutList* cuts = player_.cuts()) return cuts->sourceTime(time_);
    return clip().start;
}

void ClipSession::setTool(EditorTool tool) {
    if (tool == tool_) return;
    tool_ = tool;
    emit toolChanged();
}

void ClipSession::setSelection(const EditorSelection& selection) {
    if (selection == selection_) return;
    selection_ = selection;
    emit selectionChanged();
}

void ClipSession::setScope(EditScope scope) {
    if (scope == scope_) return;
    scope_ = scope;
    emit scopeChanged();
}

void ClipSession::setLastAsk(std::optional<std::string> text) {
    if (text == lastAsk_) return;
    lastAsk_ = std::move(text);
    emit lastAskChanged();
}

QString ClipSession::toolText() const { return QString::fromLatin1(toolName(tool_).data()); }

void ClipSession::setToolText(const QString& name) {
    // An unknown name is ignored and the tool stays as it is.
    if (auto tool = toolNamed(name.toStdString())) setTool(*tool);
}

QString ClipSession::selectionKindText() const {
    return QString::fromLatin1(selectionKindName(selection_.kind).data());
}

QString ClipSession::scopeText() const { return QString::fromLatin1(scopeName(scope_).data()); }

void ClipSession::setScopeText(const QString& name) {
    if (auto scope = scopeNamed(name.toStdString())) setScope(*scope);
}

void ClipSession::setLastAskText(const QString& text) {
    // A null string clears the last ask; an empty but non-null string stores an empty one.
    setLastAsk(text.isNull() ? std::nullopt : std::optional<std::string>(text.toStdString()));
}

std::optional<std::filesystem::path> ClipSession::sourceFile() const {
    const ProjectInfo* info = documents_.info();
    if (!info) return std::nullopt;
    // ProjectFolder's sourceFile may throw; the exception becomes no path.
    try {
        return ProjectFolder(documents_.folder()).sourceFile(*info);
    } catch (const std::exception&) {
        return std::nullopt; // a source name that is not a plain file name
    }
}

} // namespace vantrel
