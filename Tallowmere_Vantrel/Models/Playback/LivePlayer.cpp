/*
 * Adapts the core PreviewPlayer to the interface thread. The frame callback runs on the player's
 * thread: it converts the matrix, stores it in the shared slot under its mutex, bumps the serial
 * and queues frameChanged. The end callback queues ended the same way. A timer polls position and
 * play state and emits timeChanged and playingChanged only on change. The destructor detaches the
 * slot's owner under the lock before handing the player to background retirement, so late
 * callbacks land in the slot and signal nothing.
 */
#include "Playback/LivePlayer.h"

#include "Playback/BgraImage.h"
#include "Playback/PlayerRetirement.h"
#include "Playback/PulseAudioOutput.h"

#include <QMetaObject>

namespace vantrel {

LivePlayer::LivePlayer(LivePreview::Item item, bool sound, PreviewPlayerOptions options, QObject* parent)
    : LivePlayer(std::move(item), sound ? std::make_unique<PulseAudioOutput>() : nullptr, options, parent) {}

LivePlayer::LivePlayer(LivePreview::Item item, std::unique_ptr<AudioOutput> output, PreviewPlayerOptions options,
                       QObject* parent)
    : QObject(parent), muted_(options.muted) {
    slot_->owner = this;
    // The lambda holds its own shared_ptr to the slot, so the slot lives as long as the player's
    // threads keep the callback, past this object's end.
    auto frames = [slot = slot_](const cv::Mat& bgra, double time) {
        // The conversion and copy happen before taking the lock, so frame() on another thread
        // waits only for the swap.
        QImage image = imageOfBgra(bgra);
        std::lock_guard lock(slot->lock);
        slot->frame = std::move(image);
        slot->time = time;
        ++slot->serial;
        // Owner is read under the same lock the destructor clears it under, so no signal is queued
        // to an object already being destroyed.
        if (slot->owner) QMetaObject::invokeMethod(slot->owner, &LivePlayer::frameChanged, Qt::QueuedConnection);
    };
    player_ = std::make_unique<PreviewPlayer>(std::move(item), frames, std::move(output), options);
    player_->setOnEnd([slot = slot_] {
        std::lock_guard lock(slot->lock);
        if (slot->owner) QMetaObject::invokeMethod(slot->owner, &LivePlayer::ended, Qt::QueuedConnection);
    });
    // Integer division gives 33 ms, about 30 polls a second.
    ticker_.setInterval(1000 / 30);
    ticker_.setTimerType(Qt::PreciseTimer);
    connect(&ticker_, &QTimer::timeout, this, &LivePlayer::tick);
    ticker_.start();
}

LivePlayer::~LivePlayer() {
    {
        // The player's threads may still hand out a frame or its end; they go nowhere now.
        std::lock_guard lock(slot_->lock);
        slot_->owner = nullptr;
    }
    // The player is paused before being handed over, so it has stopped playing by the time this
    // object is gone, even though it is freed later.
    player_->pause();
    retireInBackground(std::move(player_));
}

void LivePlayer::play() {
    player_->play();
    // Polling straight away updates time and playing without waiting up to 33 ms for the timer.
    tick();
}

void LivePlayer::pause() {
    player_->pause();
    tick();
}

void LivePlayer::toggle() {
    if (player_->isPlaying()) pause();
    else play();
}

void LivePlayer::seek(double seconds) {
    player_->seek(seconds);
    tick();
}

void LivePlayer::refresh() { player_->refresh(); }
void LivePlayer::setStopAt(std::optional<double> seconds) { player_->setStopAt(seconds); }
void LivePlayer::setLoop(bool loop) { player_->setLoop(loop); }
double LivePlayer::position() const { return player_->position(); }
bool LivePlayer::isRunning() const { return player_->isPlaying(); }
double LivePlayer::duration() const { return player_->duration(); }
bool LivePlayer::hasSound() const { return player_->hasSound(); }

void LivePlayer::setMuted(bool muted) {
    // Setting the same value again neither reaches the engine nor signals.
    if (muted == muted_) return;
    muted_ = muted;
    player_->setMuted(muted);
    emit mutedChanged();
}

// Either out pointer may be null; serial and time are read under the same lock as the frame, so
// the three always belong together.
QImage LivePlayer::frame(quint64* serial, double* time) const {
    std::lock_guard lock(slot_->lock);
    if (serial) *serial = slot_->serial;
    if (time) *time = slot_->time;
    return slot_->frame;
}

void LivePlayer::tick() {
    const double now = player_->position();
    const bool running = player_->isPlaying();
    // An exact comparison, so a paused player whose position stays the same emits nothing on each
    // tick.
    if (now != time_) {
        time_ = now;
        emit timeChanged();
    }
    if (running != playing_) {
        playing_ = running;
        emit playingChanged();
    }
}

} // namespace vantrel
