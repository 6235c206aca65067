#include "Preview/PreviewPlayer.h"

#include "Media/VantrelError.h"
#include "Preview/PreviewReader.h"
#include "Preview/PreviewSound.h"
#include "Render/ComposedFrame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t soundChunk = 1024; // about 21 ms of sound per write

double secondsSince(Clock::time_point then) {
    return std::chrono::duration<double>(Clock::now() - then).count();
}

} // namespace

struct PreviewPlayer::State {
    LivePreview::Item item;
    FrameSink frames;
    EndSink onEnd;
    std::unique_ptr<AudioOutput> audio;
    Options options;
    double fd;
    double duration;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    bool playing = false;
    bool loop = false;
    bool muted = false;
    std::optional<double> stopAt;
    double anchor = 0;          // output time where the clock started (or stands, paused)
    uint64_t seekEpoch = 1;     // a new reader is needed
    uint64_t clockEpoch = 1;    // the clock restarted: play, pause, seek
    bool redrawLast = false;    // draw the showing frame again from the box's scene
    uint64_t muteEpoch = 0;
    std::vector<TimeSpan> muteSpans;

    // The clock. With sound it follows what the output has played.
    bool soundClock = false;
    bool soundOpen = false;
    Clock::time_point started = Clock::now();
    int64_t written = 0;        // frames written since the clock started
    int64_t heard = 0;          // of those, frames played out as of heardAt
    Clock::time_point heardAt;
    bool heardValid = false;
    mutable double lastClock = 0; // the sound clock never steps back when the latency estimate grows

    Stats stats;
    std::string error;

    std::thread video;
    std::thread sound;

    double clockLocked() const {
        if (!playing) return anchor;
        if (!soundClock) return anchor + secondsSince(started);
        if (!heardValid) return anchor;
        const double played = std::min(static_cast<double>(heard) / PreviewSound::sampleRate + secondsSince(heardAt),
                                       static_cast<double>(written) / PreviewSound::sampleRate);
        lastClock = std::max(lastClock, anchor + std::max(played, 0.0));
        return lastClock;
    }

    void restartClockLocked(double at) {
        anchor = at;
        lastClock = at;
        ++clockEpoch;
        started = Clock::now();
        written = 0;
        heard = 0;
        heardValid = false;
    }

    std::optional<std::string> brollAt(double t) const {
        if (!item.box) return std::nullopt;
        if (auto showing = item.box->scene()->brollShowing(t)) return showing->item.id;
        return std::nullopt;
    }

    void deliver(const PreviewReader::Frames& shown, double t, ComposedFrame& out) {
        frames(draw(shown, t, out), t);
    }

    // The picture shown for the frames at t, drawn from the box's current scene.
    cv::Mat draw(const PreviewReader::Frames& shown, double t, ComposedFrame& out) {
        if (item.box) {
            item.box->compose(shown.source, t, shown.broll ? &*shown.broll : nullptr, out);
            return out.bgra();
        }
        int width = 0;
        int height = 0;
        const int w = shown.source.width();
        const int h = shown.source.height();
        if (options.maxWidth > 0 && options.maxHeight > 0 && w > 0 && h > 0) {
            const double fit = std::min({1.0, double(options.maxWidth) / w, double(options.maxHeight) / h});
            if (fit < 1.0) {
                width = std::max(1, static_cast<int>(std::lround(w * fit)));
                height = std::max(1, static_cast<int>(std::lround(h * fit)));
            }
        }
        return shown.source.image(DecodedFrame::Format::bgra, width, height);
    }

    // Draws the overlays at output time t on another thread; a failure there
    // shows again when the frame is composed.
    std::future<void> prepareOverlays(double t) const {
        if (!item.box || !item.box->showsOverlays()) return {};
        try {
            return std::async(std::launch::async, [scene = item.box->scene(), t] { (void)scene->layers(t); });
        } catch (const std::system_error&) {
            return {}; // no thread to spare: the compose draws them
        }
    }

    void fail(const std::string& message) {
        std::lock_guard lock(mutex);
        error = message;
        if (playing) {
            playing = false;
            restartClockLocked(anchor);
        }
    }

    // A frame drawn ahead of its time, with the box's scene generation it was drawn from.
    struct Ready {
        int64_t index;
        uint64_t scene;
        PreviewReader::Frames frames;
        cv::Mat picture;
    };
    uint64_t sceneGeneration() const { return item.box ? item.box->generation() : 0; }

    void videoLoop();
    void soundLoop();
};

void PreviewPlayer::State::videoLoop() {
    std::unique_ptr<PreviewReader> reader;
    uint64_t readerEpoch = 0;
    std::optional<PreviewReader::Frames> last;
    std::optional<Ready> ready; // the next frame, drawn before it is due
    double lastTime = 0;
    int64_t lastIndex = -1;
    ComposedFrame out;

    while (true) {
        std::unique_lock lock(mutex);
        if (quit) return;

        if (readerEpoch != seekEpoch) {
            // An exact seek: from the key frame before, decoded up to the frame,
            // on the decoder kept open since the first one.
            readerEpoch = seekEpoch;
            redrawLast = false;
            ready.reset();
            const double t = anchor;
            lock.unlock();
            // The overlays at t are drawn into the scene's caches while the
            // frame decodes, so only the composing is left once it is there.
            std::future<void> overlays = prepareOverlays(t);
            try {
                if (reader) reader->seek(t);
                else reader = std::make_unique<PreviewReader>(item.timeline, t);
                last = reader->at(t, brollAt(t));
                if (!last) throw VantrelError::readerFailed("No frame");
                if (overlays.valid()) overlays.wait();
                lastTime = t;
                lastIndex = static_cast<int64_t>(std::floor(t / fd + 1e-9));
                deliver(*last, t, out);
                // Playing on from here: the clock starts once this frame is up,
                // so a slow seek is not made up for by dropping frames.
                std::lock_guard started(mutex);
                if (playing && seekEpoch == readerEpoch) restartClockLocked(t);
            } catch (const std::exception& failure) {
                reader.reset();
                last.reset();
                fail(failure.what());
            }
            continue;
        }

        if (redrawLast) {
            redrawLast = false;
            lock.unlock();
            if (last) deliver(*last, lastTime, out);
            continue;
        }

        if (!playing || !reader) {
            ready.reset();
            wake.wait(lock);
            continue;
        }

        const double now = clockLocked();
        if (stopAt && now >= *stopAt) {
            stopAt.reset();
            playing = false;
            restartClockLocked(now);
            continue;
        }
        if (now >= duration) {
            // A clip shorter than one frame never loops: it would replay at once, forever.
            if (loop && duration >= fd) {
                restartClockLocked(0);
                ++seekEpoch;
                continue;
            }
            playing = false;
            restartClockLocked(duration);
            const EndSink ended = onEnd;
            lock.unlock();
            if (ended) ended();
            continue;
        }

        if (ready && ready->scene == sceneGeneration()) {
            // Drawn ahead: shown once the clock reaches it, so the picture
            // comes with its sound rather than a decode and a draw after it.
            const double due = static_cast<double>(ready->index) * fd;
            if (now < due) {
                wake.wait_for(lock, std::chrono::duration<double>(std::clamp(due - now, 0.0005, fd)));
                continue;
            }
            Ready showing = std::move(*ready);
            ready.reset();
            ++stats.shown;
            lock.unlock();
            last = std::move(showing.frames);
            lastTime = due;
            lastIndex = showing.index;
            frames(showing.picture, due);
            continue;
        }
        ready.reset();

        // The next frame to draw: the one after the last shown, or the one
        // showing now when the drawing fell behind.
        const auto showingNow = static_cast<int64_t>(std::floor(now / fd + 1e-9));
        const int64_t index = std::max(lastIndex + 1, showingNow);
        const double t = static_cast<double>(index) * fd;
        if (t >= duration - 1e-9) {
            // Nothing left to draw: wait for the end.
            wake.wait_for(lock, std::chrono::duration<double>(std::clamp(duration - now, 0.0005, fd)));
            continue;
        }
        if (lastIndex >= 0) stats.dropped += static_cast<long>(index - lastIndex - 1);
        lastIndex = index - 1; // what was passed over stays counted once
        const uint64_t epoch = readerEpoch;
        lock.unlock();

        try {
            auto shown = reader->at(t, brollAt(t));
            if (!shown) throw VantrelError::readerFailed("No frame");
            {
                // A seek that came while decoding is not kept waiting for this
                // frame to be drawn and thrown away.
                std::lock_guard check(mutex);
                if (seekEpoch != epoch) continue;
            }
            const uint64_t scene = sceneGeneration();
            cv::Mat picture = draw(*shown, t, out);
            std::lock_guard check(mutex);
            if (seekEpoch != epoch) continue; // a seek came while drawing: its frame wins
            ready = Ready{index, scene, std::move(*shown), std::move(picture)};
        } catch (const std::exception& failure) {
            fail(failure.what());
        }
    }
}

void PreviewPlayer::State::soundLoop() {
    std::unique_ptr<PreviewSound> stream;
    uint64_t streamEpoch = 0;
    uint64_t streamMutes = 0;
    std::vector<float> chunk;
    while (true) {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return quit || (playing && soundClock); });
        if (quit) return;
        if (streamEpoch != clockEpoch) {
            streamEpoch = clockEpoch;
            streamMutes = muteEpoch;
            stream = std::make_unique<PreviewSound>(item.timeline, anchor, muteSpans);
        } else if (streamMutes != muteEpoch) {
            streamMutes = muteEpoch;
            stream->setMuted(muteSpans);
        }
        const bool silent = muted;
        const uint64_t epoch = clockEpoch;
        lock.unlock();

        chunk.clear();
        stream->read(chunk, soundChunk);
        if (silent) std::fill(chunk.begin(), chunk.end(), 0.0f);
        const bool ok = audio->write(chunk.data(), soundChunk);
        const double latency = ok ? audio->latency() : 0;

        lock.lock();
        if (!ok) {
            // The sound server went away: play on silent, on the system clock.
            const double now = clockLocked();
            soundClock = false;
            restartClockLocked(now);
            wake.notify_all();
            continue;
        }
        if (epoch != clockEpoch) {
            // Paused or moved while this was being written: drop what is queued.
            lock.unlock();
            audio->flush();
            continue;
        }
        written += soundChunk;
        heard = std::max<int64_t>(0, written - static_cast<int64_t>(latency * PreviewSound::sampleRate));
        heardAt = Clock::now();
        heardValid = true;
        wake.notify_all();
    }
}

PreviewPlayer::PreviewPlayer(LivePreview::Item item, FrameSink frames, std::unique_ptr<AudioOutput> audio,
                             Options options)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.item = std::move(item);
    s.frames = std::move(frames);
    s.audio = std::move(audio);
    s.options = options;
    s.loop = options.loop;
    s.muted = options.muted;
    s.fd = s.item.timeline->frameDuration();
    s.duration = s.item.timeline->duration;
    s.muteSpans = LivePreview::muteSpans(s.item);
    if (s.audio && s.item.timeline->hasAudio) s.soundOpen = s.audio->open();
    s.soundClock = s.soundOpen;
    s.video = std::thread([&s] { s.videoLoop(); });
    if (s.soundOpen) s.sound = std::thread([&s] { s.soundLoop(); });
}

PreviewPlayer::~PreviewPlayer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->quit = true;
    }
    state_->wake.notify_all();
    state_->video.join();
    if (state_->sound.joinable()) state_->sound.join();
}

void PreviewPlayer::play() {
    std::lock_guard lock(state_->mutex);
    if (state_->playing) return;
    state_->error.clear();
    // At the end, play starts over.
    if (state_->anchor >= state_->duration - state_->fd * 0.5) {
        state_->restartClockLocked(0);
        ++state_->seekEpoch;
    } else {
        state_->restartClockLocked(state_->anchor);
    }
    state_->playing = true;
    state_->wake.notify_all();
}

void PreviewPlayer::pause() {
    std::lock_guard lock(state_->mutex);
    if (!state_->playing) return;
    const double now = std::min(state_->clockLocked(), state_->duration);
    state_->playing = false;
    state_->restartClockLocked(now);
    state_->wake.notify_all();
}

void PreviewPlayer::seek(double time) {
    std::lock_guard lock(state_->mutex);
    const double last = std::max(state_->duration - state_->fd * 0.5, 0.0);
    state_->restartClockLocked(std::clamp(time, 0.0, last));
    ++state_->seekEpoch;
    state_->wake.notify_all();
}

void PreviewPlayer::setLoop(bool loop) {
    std::lock_guard lock(state_->mutex);
    state_->loop = loop;
}

void PreviewPlayer::setMuted(bool muted) {
    std::lock_guard lock(state_->mutex);
    state_->muted = muted;
}

void PreviewPlayer::setStopAt(std::optional<double> time) {
    std::lock_guard lock(state_->mutex);
    state_->stopAt = time;
    state_->wake.notify_all();
}

void PreviewPlayer::setOnEnd(EndSink onEnd) {
    std::lock_guard lock(state_->mutex);
    state_->onEnd = std::move(onEnd);
}

void PreviewPlayer::refresh() {
    std::vector<TimeSpan> spans = LivePreview::muteSpans(state_->item);
    std::lock_guard lock(state_->mutex);
    state_->muteSpans = std::move(spans);
    ++state_->muteEpoch;
    state_->redrawLast = !state_->playing;
    state_->wake.notify_all();
}

double PreviewPlayer::position() const {
    std::lock_guard lock(state_->mutex);
    return std::min(state_->clockLocked(), state_->duration);
}

double PreviewPlayer::duration() const { return state_->duration; }

bool PreviewPlayer::isPlaying() const {
    std::lock_guard lock(state_->mutex);
    return state_->playing;
}

std::optional<double> PreviewPlayer::stopAt() const {
    std::lock_guard lock(state_->mutex);
    return state_->stopAt;
}

bool PreviewPlayer::hasSound() const {
    std::lock_guard lock(state_->mutex);
    return state_->soundClock;
}

PreviewPlayer::Stats PreviewPlayer::stats() const {
    std::lock_guard lock(state_->mutex);
    return state_->stats;
}

std::string PreviewPlayer::error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

const LivePreview::Item& PreviewPlayer::item() const { return state_->item; }

} // namespace vantrel
