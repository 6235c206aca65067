/*
 * Publishes a transport's playback time and playing state as QML properties, and can hold a stop
 * time that pauses playback once it is reached. The file constructor makes a child live player
 * capped at 1280 pixels, wraps it in a transport, and polls its position about thirty times a
 * second through tick. The transport-only constructor starts no timer, so the caller must drive
 * tick. toggle, seek and playSpan set the published state themselves rather than wait for the next
 * poll.
 */
#include "Playback/SourcePlayer.h"

#include "Playback/LivePlayer.h"
#include "Preview/LivePreview.h"

#include <cmath>

namespace vantrel {

namespace {

// Forwards to a live player that the source player owns as a Qt child.
class LiveTransport final : public PlaybackTransport {
public:
    explicit LiveTransport(LivePlayer* player) : player_(player) {}
    void play() override { player_->play(); }
    void pause() override { player_->pause(); }
    void seek(double seconds) override { player_->seek(seconds); }
    double position() const override { return player_->position(); }
    bool isRunning() const override { return player_->isRunning(); }

private:
    LivePlayer* player_;
};

} // namespace

SourcePlayer::SourcePlayer(const QString& file, QObject* parent) : QObject(parent) {
    PreviewPlayerOptions options;
    options.maxWidth = 1280;
    options.maxHeight = 1280;
    video_ = new LivePlayer(LivePreview::plain(file.toStdString()), true, options, this);
    transport_ = std::make_unique<LiveTransport>(video_);
    // 1000 / 30 is integer division, so the interval is 33 ms, about 30.3 reports a second.
    observer_.setInterval(1000 / 30);
    observer_.setTimerType(Qt::PreciseTimer);
    connect(&observer_, &QTimer::timeout, this, [this] { tick(transport_->position()); });
    observer_.start();
}

SourcePlayer::SourcePlayer(std::unique_ptr<PlaybackTransport> transport, QObject* parent)
    : QObject(parent), transport_(std::move(transport)) {}

SourcePlayer::~SourcePlayer() = default;

void SourcePlayer::setTime(double seconds) {
    if (seconds == time_) return;
    time_ = seconds;
    emit timeChanged();
}

void SourcePlayer::setPlaying(bool playing) {
    if (playing == isPlaying_) return;
    isPlaying_ = playing;
    emit isPlayingChanged();
}

void SourcePlayer::tick(double seconds) {
    // A NaN or infinite position is dropped whole, so time, playing state and stop time all stay
    // as they were.
    if (!std::isfinite(seconds)) return;
    setTime(seconds);
    setPlaying(transport_->isRunning());
    // Reaching or passing the stop time pauses once and clears it. For example, playSpan(10, 12)
    // pauses at the first report at or after 12 s, up to one poll late.
    if (stopAt_ && seconds >= *stopAt_) {
        transport_->pause();
        setPlaying(false);
        stopAt_.reset();
    }
}

void SourcePlayer::toggle() {
    if (isPlaying_) {
        transport_->pause();
        setPlaying(false);
        return;
    }
    // A plain play clears any stop time still set, so resuming after a span plays on freely.
    stopAt_.reset();
    transport_->play();
    setPlaying(true);
}

void SourcePlayer::seek(double seconds) {
    transport_->pause();
    setPlaying(false);
    setTime(seconds);
    transport_->seek(seconds);
}

void SourcePlayer::playSpan(double start, double end) {
    setTime(start);
    transport_->seek(start);
    // Set before play so the next tick already checks it.
    stopAt_ = end;
    transport_->play();
    setPlaying(true);
}

void SourcePlayer::tearDown() {
    transport_->pause();
    observer_.stop();
}

} // namespace vantrel
