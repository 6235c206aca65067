/*
 * Plays intro, clip and outro as one line. The clip plays through the stack's current LivePlayer,
 * which an edit can replace, and the bumpers play through players built here from files. phase_
 * holds which of the three is current, bumperTime_ mirrors the current bumper's time, and the
 * clip's time is the session's. What play, seeks and ends should do comes from the pure Line
 * functions; this class carries that out by pausing, seeking and playing the players and emitting
 * the property signals.
 */
#include "LinePlayback.h"

#include "Editor/ClipEditorStack.h"
#include "Playback/LivePlayer.h"
#include "Preview/LivePreview.h"

#include <algorithm>
#include <system_error>

namespace vantrel {

LinePlayback::LinePlayback(ClipEditorStack& stack, bool sound, QObject* parent)
    : QObject(parent), stack_(stack), sound_(sound) {
    // A new clip player needs its ended signal wired again, playback resumed in it when it was
    // running, and the lengths refreshed because the clip's length is read from the player.
    connect(&stack_, &ClipEditorStack::playerChanged, this, [this] {
        watchClipPlayer();
        clipRebuilt();
        emit lengthsChanged();
    });
    // Session time changes are passed on as timeChanged, so lineTime follows the clip.
    connect(stack_.session(), &ClipSession::timeChanged, this, &LinePlayback::timeChanged);
    watchClipPlayer();
}

LinePlayback::~LinePlayback() {
    // The bumper pointers are QPointers, so this is a no-op for a bumper that is absent or already
    // gone.
    delete intro_;
    delete outro_;
}

LivePlayer* LinePlayback::clipPlayer() const { return stack_.player(); }

double LinePlayback::clipTime() const { return stack_.session()->time(); }

Line::Lengths LinePlayback::lengths() const {
    Line::Lengths out;
    out.intro = introLength();
    out.outro = outroLength();
    // With a player the clip length is the player's duration; without one it falls back to the
    // clip's own duration.
    if (const LivePlayer* player = clipPlayer()) out.clip = player->duration();
    else out.clip = stack_.session()->clip().duration();
    return out;
}

double LinePlayback::introLength() const { return intro_ ? intro_->duration() : 0; }
double LinePlayback::outroLength() const { return outro_ ? outro_->duration() : 0; }

double LinePlayback::lineTime() const {
    return Line::lineTime({phase_, phase_ == Line::Phase::clip ? clipTime() : bumperTime_}, lengths());
}

QString LinePlayback::phaseName() const {
    switch (phase_) {
    case Line::Phase::intro: return QStringLiteral("intro");
    case Line::Phase::clip: return QStringLiteral("clip");
    case Line::Phase::outro: return QStringLiteral("outro");
    }
    return {};
}

void LinePlayback::setPhase(Line::Phase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    emit phaseChanged();
}

void LinePlayback::setPlaying(bool on) {
    if (on == playing_) return;
    playing_ = on;
    emit playingChanged();
}

void LinePlayback::setBumperTime(double t) {
    if (t == bumperTime_) return;
    bumperTime_ = t;
    emit timeChanged();
}

LivePlayer* LinePlayback::makeBumper(const std::optional<std::filesystem::path>& path) {
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; such a path, a
    // missing path and a player that throws while being built all give no bumper.
    if (!path || !std::filesystem::is_regular_file(*path, error)) return nullptr;
    try {
        return new LivePlayer(LivePreview::plain(*path), sound_, {}, this);
    } catch (const std::exception&) {
        // A bumper that can't be read counts as none.
        return nullptr;
    }
}

void LinePlayback::setBumpers(const std::optional<std::filesystem::path>& intro,
                              const std::optional<std::filesystem::path>& outro) {
    // The same pair of paths rebuilds nothing, so playback is not disturbed; paths_ starts empty,
    // so the first call always builds.
    if (paths_ && paths_->first == intro && paths_->second == outro) return;
    paths_.emplace(intro, outro);
    // The old players go before the new ones are built, and the phase drops back to the clip below
    // because a bumper that was playing may no longer exist.
    delete intro_;
    delete outro_;
    intro_ = makeBumper(intro);
    outro_ = makeBumper(outro);
    if (intro_) {
        connect(intro_, &LivePlayer::timeChanged, this, [this] {
            // A bumper's time is mirrored only while its own phase is current.
            if (phase_ == Line::Phase::intro) setBumperTime(intro_->time());
        });
        connect(intro_, &LivePlayer::ended, this, &LinePlayback::introEnded);
    }
    if (outro_) {
        connect(outro_, &LivePlayer::timeChanged, this, [this] {
            if (phase_ == Line::Phase::outro) setBumperTime(outro_->time());
        });
        connect(outro_, &LivePlayer::ended, this, &LinePlayback::outroEnded);
    }
    setPhase(Line::Phase::clip);
    emit lengthsChanged();
}

QUrl LinePlayback::introUrl() const {
    return intro_ && paths_ && paths_->first ? QUrl::fromLocalFile(QString::fromStdString(paths_->first->string()))
                                             : QUrl();
}

QUrl LinePlayback::outroUrl() const {
    return outro_ && paths_ && paths_->second ? QUrl::fromLocalFile(QString::fromStdString(paths_->second->string()))
                                              : QUrl();
}

void LinePlayback::watchClipPlayer() {
    // The previous player's ended signal is cut first, so a replaced player can no longer end the
    // clip.
    disconnect(clipEnd_);
    if (LivePlayer* player = clipPlayer()) clipEnd_ = connect(player, &LivePlayer::ended, this, &LinePlayback::clipEnded);
}

void LinePlayback::clipRebuilt() {
    // An edit built a new player for the clip: playback goes on in it.
    if (!playing_ || phase_ != Line::Phase::clip) return;
    if (LivePlayer* player = clipPlayer()) player->play();
    else setPlaying(false);
}

// At the intro's end the clip starts from its beginning, and it plays only if playback is still
// on.
void LinePlayback::introEnded() {
    setPhase(Line::Phase::clip);
    seek(0);
    if (playing_ && clipPlayer()) clipPlayer()->play();
}

// The phase stays outro, so the next play consults playStep from the outro's place.
void LinePlayback::outroEnded() { setPlaying(false); }

void LinePlayback::clipEnded() {
    switch (Line::clipEnded(playing_, lengths())) {
    case Line::ClipEnd::startOutro: startOutro(); break;
    case Line::ClipEnd::stop: setPlaying(false); break;
    case Line::ClipEnd::nothing: break;
    }
}

void LinePlayback::startOutro() {
    if (LivePlayer* player = clipPlayer()) player->pause();
    setPhase(Line::Phase::outro);
    setBumperTime(0);
    // outro_ is not null-checked here; both callers reach this only when the outro's length is
    // above 0, which the length code gives only when outro_ exists.
    outro_->seek(0);
    outro_->play();
    setPlaying(true);
}

void LinePlayback::play() {
    const Line::Lengths line = lengths();
    const Line::Place place{phase_, phase_ == Line::Phase::clip ? clipTime() : bumperTime_};
    switch (Line::playStep(place, line)) {
    case Line::PlayStep::playIntro:
        if (intro_) intro_->play();
        setPlaying(true);
        break;
    case Line::PlayStep::playClip:
        if (!clipPlayer()) return;
        clipPlayer()->play();
        setPlaying(true);
        break;
    case Line::PlayStep::startOutro: startOutro(); break;
    case Line::PlayStep::playOutro:
        outro_->play();
        setPlaying(true);
        break;
    case Line::PlayStep::restartLine:
        // seekTotal(0) lands in the intro when there is one, otherwise at the clip's start.
        seekTotal(0);
        // From the line's start play goes on, never back here.
        if (Line::playStep({phase_, phase_ == Line::Phase::clip ? 0.0 : bumperTime_}, line)
            != Line::PlayStep::restartLine)
            play();
        break;
    case Line::PlayStep::nothing: break;
    }
}

void LinePlayback::pause() {
    if (LivePlayer* player = clipPlayer()) player->pause();
    if (intro_) intro_->pause();
    if (outro_) outro_->pause();
    setPlaying(false);
}

void LinePlayback::toggle() {
    if (playing_) pause();
    else play();
}

void LinePlayback::seek(double seconds) {
    // Leaving a bumper pauses both bumpers and switches to the clip before the seek.
    const bool fromBumper = phase_ != Line::Phase::clip;
    if (fromBumper) {
        if (intro_) intro_->pause();
        if (outro_) outro_->pause();
        setPhase(Line::Phase::clip);
    }
    // For example, seek(-3) goes to 0 and seek(99) on a 20-second clip goes to 20; a negative clip
    // length counts as 0.
    const double x = std::clamp(seconds, 0.0, std::max(lengths().clip, 0.0));
    if (LivePlayer* player = clipPlayer()) {
        player->seek(x);
        // Playing stays playing: the clip takes over from the bumper.
        if (fromBumper && playing_) player->play();
    }
    emit timeChanged();
}

void LinePlayback::seekTotal(double seconds) {
    // Playback state is kept across the jump: the player that becomes current plays only if
    // playback was on before.
    const bool wasPlaying = playing_;
    const Line::Place place = Line::placeOnLine(seconds, lengths());
    switch (place.phase) {
    case Line::Phase::intro:
        if (clipPlayer()) clipPlayer()->pause();
        if (outro_) outro_->pause();
        setPhase(Line::Phase::intro);
        setBumperTime(place.at);
        // The intro phase comes from placeOnLine only when the intro's length is above 0, which
        // needs intro_, so it is not null-checked; the same holds for the outro below.
        intro_->seek(place.at);
        if (wasPlaying) intro_->play();
        break;
    case Line::Phase::outro:
        if (clipPlayer()) clipPlayer()->pause();
        if (intro_) intro_->pause();
        setPhase(Line::Phase::outro);
        setBumperTime(place.at);
        outro_->seek(place.at);
        if (wasPlaying) outro_->play();
        break;
    case Line::Phase::clip:
        seek(place.at);
        // seek already resumes the clip when coming from a bumper; this call also covers a seek
        // within the clip phase.
        if (wasPlaying && clipPlayer()) clipPlayer()->play();
        break;
    }
}

} // namespace vantrel
