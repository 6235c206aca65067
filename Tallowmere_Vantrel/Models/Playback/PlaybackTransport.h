#pragma once
// What a screen needs of a player to drive it: the play controls and the
// time. The live player is one; tests use a scripted stand-in.

namespace vantrel {

class PlaybackTransport {
public:
    virtual ~PlaybackTransport() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Exact: the frame at `seconds` is shown.
    virtual void seek(double seconds) = 0;
    virtual double position() const = 0;
    virtual bool isRunning() const = 0;
};

} // namespace vantrel
