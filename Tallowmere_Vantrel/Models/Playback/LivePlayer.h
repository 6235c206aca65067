#pragma once
// A playing preview for the interface: owns the core player, keeps its
// newest frame for the video item (handed over on the player's thread,
// uploaded on the scene graph's) and reports the time every 1/30 s while it
// plays. The clip editor, the clips grid's hover preview, the clip maker's
// source player and the bumpers each make one.

#include "Playback/PlaybackTransport.h"
#include "Preview/PreviewPlayer.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <mutex>

namespace vantrel {

class LivePlayer : public QObject, public PlaybackTransport {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screens from a clip's preview")
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(double duration READ duration CONSTANT)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(bool hasSound READ hasSound NOTIFY playingChanged)

public:
    // With `sound` the player opens the sound server (silent when there is
    // none); without, it opens nothing (the grid's muted hover preview).
    LivePlayer(LivePreview::Item item, bool sound, PreviewPlayerOptions options = {}, QObject* parent = nullptr);
    // Sound to `output` (none: silent on the system clock).
    LivePlayer(LivePreview::Item item, std::unique_ptr<AudioOutput> output, PreviewPlayerOptions options = {},
               QObject* parent = nullptr);
    ~LivePlayer() override;

    Q_INVOKABLE void play() override;
    Q_INVOKABLE void pause() override;
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void seek(double seconds) override;
    // The box got a new scene: redraw.
    Q_INVOKABLE void refresh();
    void setStopAt(std::optional<double> seconds);
    void setLoop(bool loop);

    double position() const override;
    bool isRunning() const override;
    double time() const { return time_; }
    double duration() const;
    bool playing() const { return playing_; }
    bool muted() const { return muted_; }
    void setMuted(bool muted);
    bool hasSound() const;

    // The newest frame, its number (grows with every frame) and the clip's
    // time it shows: a seek's frame may still come after a newer seek.
    QImage frame(quint64* serial = nullptr, double* time = nullptr) const;
    PreviewPlayer& engine() { return *player_; }

signals:
    void timeChanged();
    void playingChanged();
    void mutedChanged();
    void frameChanged();
    void ended();

private:
    void tick();

    // The newest frame, shared with the player's thread, which may outlive
    // this object while it stops.
    struct FrameSlot {
        std::mutex lock;
        QImage frame;
        quint64 serial = 0;
        double time = 0;
        LivePlayer* owner = nullptr; // none once let go
    };
    std::shared_ptr<FrameSlot> slot_ = std::make_shared<FrameSlot>();
    std::unique_ptr<PreviewPlayer> player_;
    QTimer ticker_;
    double time_ = 0;
    bool playing_ = false;
    bool muted_ = false;
};

} // namespace vantrel
