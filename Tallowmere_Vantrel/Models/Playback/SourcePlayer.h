#pragma once
// The clip maker's player of the episode's source video: the time thirty
// times a second, whether it plays, and a time at which it pauses by itself
// so the maker can play exactly the stretch about to become a clip.

#include "Playback/PlaybackTransport.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantrel {

class LivePlayer;

class SourcePlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the clip maker")
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(vantrel::LivePlayer* video READ video CONSTANT)

public:
    // Plays the file through a live player with sound.
    explicit SourcePlayer(const QString& file, QObject* parent = nullptr);
    // Drives any transport (tests); `video` is then none.
    explicit SourcePlayer(std::unique_ptr<PlaybackTransport> transport, QObject* parent = nullptr);
    ~SourcePlayer() override;

    double time() const { return time_; }
    bool isPlaying() const { return isPlaying_; }
    std::optional<double> stopAt() const { return stopAt_; }
    LivePlayer* video() const { return video_; }

    // One report of the playback time.
    void tick(double seconds);
    Q_INVOKABLE void toggle();
    // Pauses, then shows the frame at `seconds` exactly; the stop time stays.
    Q_INVOKABLE void seek(double seconds);
    // Plays start..end: from an exact seek to `start`, pausing at `end`.
    Q_INVOKABLE void playSpan(double start, double end);
    // Pauses and stops the reports (the maker leaves the screen).
    Q_INVOKABLE void tearDown();

signals:
    void timeChanged();
    void isPlayingChanged();

private:
    void setTime(double seconds);
    void setPlaying(bool playing);

    std::unique_ptr<PlaybackTransport> transport_;
    LivePlayer* video_ = nullptr;
    QTimer observer_;
    double time_ = 0;
    bool isPlaying_ = false;
    std::optional<double> stopAt_;
};

} // namespace vantrel
