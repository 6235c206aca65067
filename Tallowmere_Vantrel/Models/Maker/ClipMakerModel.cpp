/*
 * Holds the clip being made and, while the maker is on screen, a source player, and turns the
 * maker's commands into span changes through the pure Maker rules. The app model and the episode
 * controller arrive as QML properties and are held by QPointer; the controller supplies the
 * project info, the transcript and the clip store. Seek, play and toggle do nothing until appear
 * has made a player; leave or the destructor drops it. Span changes funnel into setSpan(const
 * TimeSpan&), which emits spanChanged and, when the playhead's standing changes, playbackChanged;
 * save hands the snapped span to the controller and emits made.
 */
#include "Maker/ClipMakerModel.h"

#include "App/AppModel.h"
#include "Episode/EpisodeScreenRules.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/SourcePlayer.h"

#include <algorithm>
#include <exception>

namespace vantrel {

// The default factory builds a SourcePlayer parented to this model; setPlayerFactory replaces it,
// and only players made after that use the new one.
ClipMakerModel::ClipMakerModel(QObject* parent)
    : QObject(parent), playerFactory_([](const QString& file, QObject* owner) { return new SourcePlayer(file, owner); }) {}

// Dropping the source here tears the player down and cuts its signals to this model before the
// model is gone.
ClipMakerModel::~ClipMakerModel() { dropSource(); }

QObject* ClipMakerModel::appModelObject() const { return app_; }

void ClipMakerModel::setAppModel(QObject* model) {
    // qobject_cast gives null for anything that isn't an AppModel, so a wrong object clears the
    // binding rather than keeping the old one.
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    app_ = app;
    emit bindingChanged();
}

QObject* ClipMakerModel::controllerObject() const { return controller_; }

EpisodeController* ClipMakerModel::controller() const { return controller_; }

SourcePlayer* ClipMakerModel::source() const { return source_; }

void ClipMakerModel::setController(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    // The old controller's changed signal is cut first; otherwise a replaced controller would
    // still fire episodeChanged here.
    disconnect(changedConnection_);
    controller_ = controller;
    if (controller_) changedConnection_ = connect(controller_, &EpisodeController::changed, this, &ClipMakerModel::episodeChanged);
    emit bindingChanged();
    // episodeChanged is emitted on every switch because sourceUrl, the transcript and the duration
    // all come from the controller.
    emit episodeChanged();
}

// The length is clamped at 0, so a span of 10 to 8 reads "0:00.0" rather than a negative time.
QString ClipMakerModel::lengthLabel() const { return Maker::clockLabel(std::max(span_.end - span_.start, 0.0)); }

QString ClipMakerModel::rangeLabel() const {
    return Maker::clockLabel(span_.start) + QStringLiteral(" to ") + Maker::clockLabel(span_.end);
}

double ClipMakerModel::playhead() const { return source_ ? source_->time() : span_.start; }

bool ClipMakerModel::playing() const { return source_ && source_->isPlaying(); }

LivePlayer* ClipMakerModel::video() const { return source_ ? source_->video() : nullptr; }

QUrl ClipMakerModel::sourceUrl() const {
    if (!controller_ || !controller_->info()) return {};
    try {
        // sourceFile can throw, and the catch below turns that into an empty URL.
        return QUrl::fromLocalFile(QString::fromStdString(controller_->project().sourceFile(*controller_->info()).string()));
    } catch (const std::exception&) {
        return {}; // a name leading out of the folder: no file to show or play
    }
}

std::optional<double> ClipMakerModel::sourceDuration() const {
    if (!controller_ || !controller_->info()) return std::nullopt;
    return controller_->info()->source.duration;
}

const Transcript* ClipMakerModel::transcript() const {
    // The pointer refers to the controller's own transcript, so it is only good while the
    // controller keeps that transcript.
    return controller_ && controller_->transcript() ? &*controller_->transcript() : nullptr;
}

void ClipMakerModel::begin(bool hasSpan, double start, double end) {
    // setSpan skips an equal span, so calling begin again with the same span emits nothing; the
    // player, if any, isn't moved.
    setSpan(EpisodeScreen::makingSpan(hasSpan ? std::optional(TimeSpan{start, end}) : std::nullopt, sourceDuration()));
}

void ClipMakerModel::appear() {
    // This is reset on each visit, so a save made during an earlier visit doesn't keep the sidebar
    // hidden on the next leave.
    handedOver_ = false;
    // Any earlier player goes first, so a second appear never leaves two players running.
    dropSource();
    const bool automated = app_ && app_->isSnapshot();
    const QUrl file = sourceUrl();
    if (!automated && !file.isEmpty() && playerFactory_) {
        if (SourcePlayer* player = madePlayer(file.toLocalFile())) {
            source_ = player;
            // The player's time and play state are relayed as playbackChanged, which drives
            // playhead, playing, playheadLabel and insideClip.
            connect(player, &SourcePlayer::timeChanged, this, &ClipMakerModel::playbackChanged);
            connect(player, &SourcePlayer::isPlayingChanged, this, &ClipMakerModel::playbackChanged);
            player->seek(span_.start);
            emit sourceChanged();
            emit playbackChanged();
        }
    }
    // The sidebar hides even when no player could be made.
    if (app_) app_->setShowSidebar(false);
}

SourcePlayer* ClipMakerModel::madePlayer(const QString& file) {
    try {
        return playerFactory_(file, this);
    } catch (const std::exception&) {
        return nullptr; // a missing, unreadable or picture-less source: the stage shows a still
    }
}

void ClipMakerModel::leave() {
    dropSource();
    // handedOver_ is set by a successful save, so leaving for the editor leaves the sidebar
    // hidden.
    if (app_ && !handedOver_) app_->setShowSidebar(true);
}

void ClipMakerModel::dropSource() {
    if (!source_) return;
    SourcePlayer* player = source_;
    // source_ is cleared before the teardown and the signals, so anything reading playhead during
    // them gets the clip's start.
    source_ = nullptr;
    player->tearDown();
    disconnect(player, nullptr, this, nullptr);
    // Deletion waits for the event loop, so code still inside one of the player's signals isn't
    // left holding a freed object.
    player->deleteLater();
    emit sourceChanged();
    emit playbackChanged();
}

void ClipMakerModel::setMessage(std::optional<QString> message) {
    if (message == message_) return;
    message_ = std::move(message);
    emit messageChanged();
}

void ClipMakerModel::setSpan(const TimeSpan& span) {
    if (span == span_) return;
    // With a player, the playhead doesn't move with the span, so playbackChanged only fires when
    // insideClip flips: with the playhead at 12, moving 10–20 to 14–20 fires it, moving it to
    // 11–20 doesn't.
    const bool wasInside = insideClip();
    span_ = span;
    emit spanChanged();
    // Without a source player the playhead is the clip's start.
    if (!source_ || wasInside != insideClip()) emit playbackChanged();
}

void ClipMakerModel::setSpan(double start, double end) { setSpan(TimeSpan{start, end}); }

void ClipMakerModel::setStart(double t) {
    setSpan(Maker::setStart(span_, t, transcript(), limit()));
    // An edit through set start or set end clears a shown problem, unlike a write through
    // setSpan(start, end).
    setMessage(std::nullopt);
}

void ClipMakerModel::setEnd(double t) {
    setSpan(Maker::setEnd(span_, t, transcript()));
    setMessage(std::nullopt);
}

void ClipMakerModel::seek(double seconds) {
    if (source_) source_->seek(seconds);
}

void ClipMakerModel::playClip() {
    if (source_) source_->playSpan(span_.start, span_.end);
}

void ClipMakerModel::toggle() {
    if (source_) source_->toggle();
}

void ClipMakerModel::nudge(int direction, bool bySecond) {
    // With the playhead at 5 s, a frame back seeks to about 4.967 s; without a player the seek
    // does nothing.
    seek(Maker::nudged(playhead(), direction, bySecond, limit()));
}

void ClipMakerModel::save() {
    const auto stored = Maker::spanToSave(span_, transcript());
    if (!stored) {
        // The span is left as it was, so the user can widen it and save again.
        setMessage(Maker::tooShortMessage);
        return;
    }
    // A missing controller counts as a failed save.
    const auto clip = controller_ ? controller_->makeClip(stored->start, stored->end) : std::nullopt;
    if (!clip) {
        setMessage(Maker::saveFailedMessage);
        return;
    }
    // The flag is set before made is emitted, so a leave triggered by a made handler still keeps
    // the sidebar hidden.
    handedOver_ = true;
    emit made(QString::fromStdString(clip->id));
}

bool ClipMakerModel::isTextItem(QObject* item) const {
    // The check goes by Qt Quick class names, so text inputs and text edits keep Space and the
    // arrows.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool ClipMakerModel::keyPressed(int key, int modifiers, QObject* focusItem) {
    using Maker::KeyAction;
    // QML passes the modifiers as an int, so they are turned back into flags here.
    switch (Maker::keyAction(key, Qt::KeyboardModifiers(modifiers), isTextItem(focusItem))) {
    case KeyAction::none:
        return false;
    case KeyAction::toggle:
        toggle();
        return true;
    case KeyAction::frameBack:
        nudge(-1, false);
        return true;
    case KeyAction::frameForward:
        nudge(1, false);
        return true;
    case KeyAction::secondBack:
        nudge(-1, true);
        return true;
    case KeyAction::secondForward:
        nudge(1, true);
        return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

QRectF ClipMakerModel::stageBox(double width, double height) const {
    std::optional<double> aspect;
    if (controller_ && controller_->info()) {
        const auto& source = controller_->info()->source;
        // The height is held at 1 or more to avoid dividing by zero; a zero width gives an aspect
        // of 0, which Maker::stageBox swaps for 16:9.
        aspect = double(source.width) / std::max(source.height, 1);
    }
    return Maker::stageBox(width, height, aspect);
}

} // namespace vantrel
