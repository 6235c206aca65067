#pragma once
// Plays a live-preview item: decodes its timeline forwards from exact seeks,
// composes each frame from the box's current scene with the render's own
// compositor, streams its sound to an audio output and keeps the picture on
// the sound's clock (the system clock when there is no sound). Play, pause,
// seek, loop, mute and stop-at. Frames are handed out on the player's own
// thread; every other call may come from any thread.

#include "Preview/AudioOutput.h"
#include "Preview/LivePreview.h"

#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <string>

namespace vantrel {

struct PreviewPlayerOptions {
    bool loop = false;
    bool muted = false;
    // A plain item's frames are scaled down to fit these (0: its own size).
    int maxWidth = 0;
    int maxHeight = 0;
};

class PreviewPlayer final {
public:
    // One shown frame: BGRA at the output size, and its output time.
    using FrameSink = std::function<void(const cv::Mat& bgra, double time)>;
    // Playback reached the end (or a stop time) and paused.
    using EndSink = std::function<void()>;

    using Options = PreviewPlayerOptions;

    struct Stats {
        long shown = 0;    // frames handed out while playing
        long dropped = 0;  // frames passed over because they were late
    };

    // Paused at 0; the first frame is shown as soon as it is decoded. `audio`
    // may be none (a muted grid preview opens no sound connection).
    PreviewPlayer(LivePreview::Item item, FrameSink frames, std::unique_ptr<AudioOutput> audio = nullptr,
                  Options options = {});
    ~PreviewPlayer();
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    void play();
    void pause();
    // Exact: shows the frame at `time` (clamped to the item), playing on when playing.
    void seek(double time);
    void setLoop(bool loop);
    void setMuted(bool muted);
    // Pauses by itself once playback reaches `time`; cleared when reached.
    void setStopAt(std::optional<double> time);
    void setOnEnd(EndSink onEnd);
    // The box holds a new scene: the frame showing is drawn again from it
    // (and the censored words' mutes follow it).
    void refresh();

    double position() const;
    double duration() const;
    bool isPlaying() const;
    std::optional<double> stopAt() const;
    // Whether sound plays through an output (else the system clock runs it).
    bool hasSound() const;
    Stats stats() const;
    // The last read failure's message, empty while there is none.
    std::string error() const;
    const LivePreview::Item& item() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vantrel
