/*
 * Builds the clip timeline's layout for the views and turns gestures into session, playback and
 * player calls. The stack, the optional line playback and the pane width feed one snapshot, and
 * `layOutTimeline` makes that snapshot into a layout. The layout is split over nine block lists.
 * Signals from the session, episode, preview, player and line all go through `changed()`, which
 * folds them into one queued `refresh()`. Setters that must show at once call `refresh()`
 * directly. Gestures convert x to seconds with the current layout's pps, so they depend on the
 * last refresh.
 */
#include "ClipTimelineModel.h"

#include "Editor/ClipEditorStack.h"
#include "EditorScreen/LinePlayback.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/LivePlayer.h"
#include "Project/ProjectFolder.h"
#include "Render/ClipScene.h"

#include <algorithm>

namespace vantrel {
namespace {

// Any name other than "end" means the start edge.
TimelineEdge edgeNamed(const QString& name) { return name == u"end" ? TimelineEdge::end : TimelineEdge::start; }

// Any name other than "start" or "end" means the whole overlay moves.
TextDragMode dragModeNamed(const QString& name) {
    if (name == u"start") return TextDragMode::start;
    if (name == u"end") return TextDragMode::end;
    return TextDragMode::move;
}

// Returns null when there is no stack or no scene yet.
const CutList* cutsOf(const ClipEditorStack* stack) {
    const ClipScene* scene = stack ? stack->preview().scene().get() : nullptr;
    return scene ? &scene->cuts() : nullptr;
}

} // namespace

// The lists are children of this object and are deleted with it.
ClipTimelineModel::ClipTimelineModel(QObject* parent) : QObject(parent) {
    for (auto*& list : lists_) list = new TimelineBlockList(this);
}

ClipTimelineModel::~ClipTimelineModel() = default;

QObject* ClipTimelineModel::stackObject() const { return stack_.data(); }

void ClipTimelineModel::setStackObject(QObject* stack) { setStack(qobject_cast<ClipEditorStack*>(stack)); }

// Every connection to the old stack, its session, controller and preview is removed. A trim or
// move in progress is dropped because it refers to the old clip. Session signals are connected
// only if a session exists at this moment.
void ClipTimelineModel::setStack(ClipEditorStack* stack) {
    if (stack == stack_) return;
    if (stack_) {
        disconnect(stack_, nullptr, this, nullptr);
        if (ClipSession* session = stack_->session()) disconnect(session, nullptr, this, nullptr);
        disconnect(&stack_->controller(), nullptr, this, nullptr);
        disconnect(&stack_->preview(), nullptr, this, nullptr);
    }
    stack_ = stack;
    trim_.reset();
    moving_.reset();
    if (stack_) {
        connect(stack_, &ClipEditorStack::playerChanged, this, [this] {
            watchPlayer();
            changed();
        });
        connect(&stack_->controller(), &EpisodeController::changed, this, &ClipTimelineModel::changed);
        connect(&stack_->preview(), &SessionPreview::filmstripChanged, this, &ClipTimelineModel::changed);
        if (ClipSession* session = stack_->session()) {
            for (auto signal : {&ClipSession::clipChanged, &ClipSession::toolChanged, &ClipSession::selectionChanged,
                                &ClipSession::timeChanged, &ClipSession::historyChanged})
                connect(session, signal, this, &ClipTimelineModel::changed);
        }
    }
    // This also runs when the stack becomes null, which drops the old player's connection.
    watchPlayer();
    emit stackChanged();
    refresh();
}

void ClipTimelineModel::watchPlayer() {
    disconnect(playerConnection_);
    if (LivePlayer* live = player())
        playerConnection_ = connect(live, &LivePlayer::playingChanged, this, &ClipTimelineModel::changed);
}

QObject* ClipTimelineModel::lineObject() const { return line_.data(); }

void ClipTimelineModel::setLineObject(QObject* line) { setLine(qobject_cast<LinePlayback*>(line)); }

void ClipTimelineModel::setLine(LinePlayback* line) {
    if (line == line_) return;
    // All connections from the old line to this object are removed before the new line's four
    // signals are connected.
    if (line_) disconnect(line_, nullptr, this, nullptr);
    line_ = line;
    if (line_) {
        for (auto signal : {&LinePlayback::phaseChanged, &LinePlayback::playingChanged, &LinePlayback::timeChanged,
                            &LinePlayback::lengthsChanged})
            connect(line_, signal, this, &ClipTimelineModel::changed);
    }
    emit lineChanged();
    refresh();
}

double ClipTimelineModel::introLength() const { return line_ ? line_->introLength() : 0; }

double ClipTimelineModel::outroLength() const { return line_ ? line_->outroLength() : 0; }

LivePlayer* ClipTimelineModel::player() const { return stack_ ? stack_->player() : nullptr; }

void ClipTimelineModel::setWidth(double width) {
    if (width == width_) return;
    width_ = width;
    emit widthChanged();
    refresh();
}

// Any number of signals in one event-loop pass cause a single refresh. The queued call checks
// `pending_` again, because a direct `refresh()` in between, from zoom or width, already cleared
// it and made the queued call pointless.
void ClipTimelineModel::changed() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { if (pending_) refresh(); }, Qt::QueuedConnection);
}

void ClipTimelineModel::refresh() {
    pending_ = false;
    ClipSession* session = stack_ ? stack_->session() : nullptr;
    if (!session) {
        // Without a session the layout is emptied, so every list is cleared. `sourceUrl_` is left
        // as it was.
        layout_ = {};
    } else {
        // The snapshot points at this local copy of the clip and at the local `pieces`. It is
        // valid only for the duration of the `layOutTimeline` call.
        const Clip clip = session->clip();
        const ClipScene* scene = stack_->preview().scene().get();
        const EpisodeController& episode = stack_->controller();
        const std::vector<LayoutPiece> pieces = session->layoutPieces();
        TimelineSnapshot in;
        in.clip = &clip;
        in.cuts = scene ? &scene->cuts() : nullptr;
        in.pages = scene ? &scene->pages() : nullptr;
        in.stills = &stack_->preview().filmstrip();
        in.style = clip.effectiveStyle(episode.style());
        // Without episode info, the clip's end stands in for the source length.
        in.sourceLength = episode.info() ? episode.info()->source.duration : clip.end;
        in.selection = session->selection();
        in.tool = session->tool();
        in.time = session->time();
        if (line_) {
            in.phase = line_->phase();
            in.bumperTime = line_->bumperTime();
            in.introLength = line_->introLength();
            in.outroLength = line_->outroLength();
        }
        in.layoutPieces = &pieces;
        // The piece under the playhead is looked up only when the layout tool is active.
        if (in.tool == EditorTool::layout) in.pieceAtPlayhead = session->layoutPieceAtPlayhead();
        in.speakerNames = episode.speakerNames();
        in.width = width_;
        in.zoom = zoom_;
        in.trim = trim_;
        in.moving = moving_;
        layout_ = layOutTimeline(in);
        sourceUrl_ = episode.info()
                         ? QUrl::fromLocalFile(QString::fromStdString(
                               ProjectFolder(stack_->documents().folder()).sourceFile(*episode.info()).string()))
                         : QUrl();
    }
    // Each list takes one part of the layout; the index of each list in `lists_` is fixed here.
    lists_[0]->set(layout_.filmstrip);
    lists_[1]->set(layout_.outlines);
    lists_[2]->set(layout_.cutTicks);
    lists_[3]->set(layout_.restores);
    lists_[4]->set(layout_.stories);
    lists_[5]->set(layout_.broll);
    lists_[6]->set(layout_.layout);
    lists_[7]->set(layout_.captions);
    lists_[8]->set(layout_.texts);
    emit laidOut();
}

bool ClipTimelineModel::playing() const {
    // Line playback, when present, takes precedence over the live player.
    if (line_) return line_->playing();
    LivePlayer* live = player();
    return live && live->playing();
}

QString ClipTimelineModel::timeReadout() const {
    if (line_) return playheadLabel(line_->lineTime());
    ClipSession* session = stack_ ? stack_->session() : nullptr;
    // Without a line, `introLength()` is 0, so this shows the session's clip time.
    return playheadLabel(introLength() + (session ? session->time() : 0));
}

QString ClipTimelineModel::totalReadout() const {
    return playheadLabel(introLength() + layout_.outputDuration + outroLength());
}

QString ClipTimelineModel::trimReadoutText() const { return trim_ ? trimReadout(trim_->edge, trim_->seconds) : QString(); }

void ClipTimelineModel::seek(double output) {
    // Both paths clamp to the clip's output range. With neither a line nor a player, nothing
    // happens.
    if (line_) return line_->seek(std::clamp(output, 0.0, layout_.outputDuration));
    if (LivePlayer* live = player()) live->seek(std::clamp(output, 0.0, layout_.outputDuration));
}

void ClipTimelineModel::pauseIfPlaying() {
    if (line_) {
        if (line_->playing()) line_->pause();
        return;
    }
    if (LivePlayer* live = player(); live && live->playing()) live->pause();
}

// The whole line's ends, the intro's start and the outro's end included.
void ClipTimelineModel::goToStart() {
    // Without a line, these go to the clip's own start and end.
    if (line_) return line_->seekTotal(0);
    seek(0);
}

void ClipTimelineModel::goToEnd() {
    if (line_) return line_->seekTotal(line_->totalDuration());
    seek(layout_.outputDuration);
}

void ClipTimelineModel::togglePlay() {
    if (line_) {
        line_->toggle();
        // A refresh is scheduled so the play state is redrawn.
        return changed();
    }
    if (LivePlayer* live = player()) live->playing() ? live->pause() : live->play();
    changed();
}

void ClipTimelineModel::split() {
    if (stack_ && stack_->session()) stack_->session()->splitAtPlayhead();
}

void ClipTimelineModel::deleteSelection() {
    ClipSession* session = stack_ ? stack_->session() : nullptr;
    if (!session) return;
    const EditorSelection selection = session->selection();
    switch (selection.kind) {
    case EditorSelection::Kind::part: session->deletePart(selection.part); break;
    case EditorSelection::Kind::broll: session->removeBRoll(selection.id); break;
    case EditorSelection::Kind::text: session->deleteText(selection.id); break;
    // Only parts, B-roll and text are deleted; any other selection kind does nothing.
    default: break; // captions, hook and logo are not deleted from here
    }
}

void ClipTimelineModel::addText() {
    if (stack_ && stack_->session()) stack_->session()->addText();
}

void ClipTimelineModel::undo() {
    if (stack_ && stack_->session()) stack_->session()->undo();
}

void ClipTimelineModel::redo() {
    if (stack_ && stack_->session()) stack_->session()->redo();
}

void ClipTimelineModel::zoomIn() {
    const double next = zoomedIn(zoom_);
    // At the `maxZoom` or `minZoom` limit, the next value equals the current one and nothing is
    // emitted. Zoom moves by ×1.5: 1, 1.5, 2.25, and so on.
    if (next == zoom_) return;
    zoom_ = next;
    emit zoomChanged();
    refresh();
}

void ClipTimelineModel::zoomOut() {
    const double next = zoomedOut(zoom_);
    if (next == zoom_) return;
    zoom_ = next;
    emit zoomChanged();
    refresh();
}

void ClipTimelineModel::requestTrim(const TrimRequest& request) {
    if (stack_ && stack_->session()) stack_->session()->trim(request.start, request.end, request.snap);
}

void ClipTimelineModel::nudge(const QString& edge, bool later) {
    if (stack_ && stack_->session()) requestTrim(nudgeTrim(stack_->session()->clip(), edgeNamed(edge), later));
}

void ClipTimelineModel::pressRuler(double x) {
    // Playback is paused first so it does not move the playhead away from the press.
    pauseIfPlaying();
    seek(rulerTimeAt(x, layout_.geometry.pps, layout_.outputDuration));
}

void ClipTimelineModel::dragPlayhead(double x) {
    pauseIfPlaying();
    // With a line the whole-line time is used. Without one, `introLength()` is 0 and `seek` clamps
    // the time to the clip.
    const double line = lineTimeAt(layout_.geometry, x, introLength(), layout_.outputDuration);
    if (line_) return line_->seekTotal(line);
    seek(line - introLength());
}

void ClipTimelineModel::clickIntro(double x) {
    // x is measured from the intro block's left edge. Without a line the result is negative, and
    // `seek` clamps it to 0.
    if (line_) return line_->seekTotal(x / layout_.geometry.pps);
    seek(x / layout_.geometry.pps - introLength());
}

void ClipTimelineModel::clickOutro(double x) {
    // x is measured from the outro block's left edge. Without a line, `seek` clamps the result to
    // the clip's end.
    if (line_) return line_->seekTotal(introLength() + layout_.outputDuration + x / layout_.geometry.pps);
    seek(x / layout_.geometry.pps + layout_.outputDuration);
}

void ClipTimelineModel::dragEdge(const QString& edge, double dx) {
    // This only previews the drag: `trim_` holds the offset in seconds for the layout, and the
    // session stays unchanged until `endEdgeDrag`.
    trim_ = TrimDelta{edgeNamed(edge), dx / layout_.geometry.pps};
    refresh();
}

void ClipTimelineModel::endEdgeDrag(const QString& edge, double dx) {
    // The offset is converted with the pps the drag was shown at, before `refresh()` lays the
    // timeline out again.
    const double seconds = dx / layout_.geometry.pps;
    trim_.reset();
    refresh();
    if (stack_ && stack_->session()) requestTrim(edgeDragTrim(stack_->session()->clip(), edgeNamed(edge), seconds));
}

std::optional<TimeSpan> ClipTimelineModel::outputSpanOfItem(TrackItem item, int index, const QString& id) const {
    ClipSession* session = stack_ ? stack_->session() : nullptr;
    const ClipScene* scene = stack_ ? stack_->preview().scene().get() : nullptr;
    // Returns nothing without a session or scene, when an index is out of range, or when no item
    // has the id. Caption pages are already in output seconds; the hook covers the whole clip.
    if (!session || !scene) return std::nullopt;
    const CutList& cuts = scene->cuts();
    const Clip clip = session->clip();
    const std::string key = id.toStdString();
    switch (item) {
    case TrackItem::part:
        for (const OutlinedPart& part : outlinedParts(clip, &cuts))
            if (part.index == index) return part.output;
        return std::nullopt;
    case TrackItem::broll:
        for (const BRoll& insert : clip.broll)
            if (insert.id == key) return cuts.outputSpan(insert.span());
        return std::nullopt;
    case TrackItem::layout: {
        const std::vector<LayoutPiece> pieces = session->layoutPieces();
        if (index < 0 || index >= int(pieces.size())) return std::nullopt;
        return cuts.outputSpan(pieces[std::size_t(index)].span);
    }
    case TrackItem::caption:
        if (index < 0 || index >= int(scene->pages().size())) return std::nullopt;
        return TimeSpan{scene->pages()[std::size_t(index)].start, scene->pages()[std::size_t(index)].end};
    case TrackItem::hook: return TimeSpan{0, layout_.outputDuration};
    case TrackItem::text:
        for (const TextOverlay& overlay : clip.texts)
            if (overlay.id == key) return cuts.outputSpan({overlay.start, overlay.end});
        return std::nullopt;
    }
    return std::nullopt;
}

void ClipTimelineModel::apply(const BlockClick& click) {
    ClipSession* session = stack_ ? stack_->session() : nullptr;
    if (!session) return;
    // The steps run in this order: pause, select, switch tool (only when it differs), then seek.
    if (click.pause) pauseIfPlaying();
    if (click.selection) session->setSelection(*click.selection);
    if (click.tool && *click.tool != session->tool()) session->setTool(*click.tool);
    if (click.seek) seek(*click.seek);
}

void ClipTimelineModel::clickPart(int index, double clickX) {
    if (auto span = outputSpanOfItem(TrackItem::part, index, {}))
        apply(blockClick(TrackItem::part, *span, clickX, layout_.geometry.pps, index));
}

void ClipTimelineModel::keepCut(double anchor) {
    if (stack_ && stack_->session()) stack_->session()->keepCut(anchor);
}

void ClipTimelineModel::restorePart(int index) {
    if (stack_ && stack_->session()) stack_->session()->restorePart(index);
}

void ClipTimelineModel::clickBRoll(const QString& id) {
    if (auto span = outputSpanOfItem(TrackItem::broll, 0, id))
        apply(blockClick(TrackItem::broll, *span, 0, layout_.geometry.pps, 0, id.toStdString()));
}

void ClipTimelineModel::clickLayout(int index) {
    if (auto span = outputSpanOfItem(TrackItem::layout, index, {}))
        apply(blockClick(TrackItem::layout, *span, 0, layout_.geometry.pps, index));
}

void ClipTimelineModel::clickCaption(int index) {
    if (auto span = outputSpanOfItem(TrackItem::caption, index, {}))
        apply(blockClick(TrackItem::caption, *span, 0, layout_.geometry.pps, index));
}

// Hook and text clicks pass an empty span without looking up the item.
void ClipTimelineModel::clickHook() { apply(blockClick(TrackItem::hook, {0, 0}, 0, layout_.geometry.pps)); }

void ClipTimelineModel::clickText(const QString& id) {
    apply(blockClick(TrackItem::text, {0, 0}, 0, layout_.geometry.pps, 0, id.toStdString()));
}

// Both previews are dropped and the session is left unchanged.
void ClipTimelineModel::cancelDrag() {
    trim_.reset();
    moving_.reset();
    refresh();
}

void ClipTimelineModel::dragText(const QString& id, const QString& mode, double dx) {
    // This is a preview only; the session changes in `endTextDrag`.
    moving_ = TextMove{id.toStdString(), dx, dragModeNamed(mode)};
    refresh();
}

void ClipTimelineModel::endTextDrag(const QString& id, const QString& mode, double dx) {
    // The preview is cleared first. If the overlay is gone or `draggedText` gives no result,
    // nothing is written; otherwise the overlay is updated and selected.
    moving_.reset();
    refresh();
    ClipSession* session = stack_ ? stack_->session() : nullptr;
    if (!session) return;
    const std::string key = id.toStdString();
    const Clip clip = session->clip();
    const auto overlay = std::find_if(clip.texts.begin(), clip.texts.end(), [&](const auto& t) { return t.id == key; });
    if (overlay == clip.texts.end()) return;
    const auto moved =
        draggedText(*overlay, dragModeNamed(mode), dx, layout_.geometry.pps, cutsOf(stack_), layout_.outputDuration);
    if (!moved) return;
    session->updateText(*moved);
    session->setSelection(EditorSelection::text(key));
}

} // namespace vantrel
