#pragma once
// Plays the line intro + clip + outro: the clip through the editor's live
// player, the bumpers through players of their own. Knows which of the three
// is current, moves between them at their ends, and seeks on the whole line.

#include "PlaybackLine.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace vantrel {

class ClipEditorStack;
class LivePlayer;

class LinePlayback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the editor screen")
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(double bumperTime READ bumperTime NOTIFY timeChanged)
    Q_PROPERTY(double lineTime READ lineTime NOTIFY timeChanged)
    Q_PROPERTY(double totalDuration READ totalDuration NOTIFY lengthsChanged)
    Q_PROPERTY(double introLength READ introLength NOTIFY lengthsChanged)
    Q_PROPERTY(double outroLength READ outroLength NOTIFY lengthsChanged)
    Q_PROPERTY(vantrel::LivePlayer* introPlayer READ introPlayer NOTIFY lengthsChanged)
    Q_PROPERTY(vantrel::LivePlayer* outroPlayer READ outroPlayer NOTIFY lengthsChanged)
    // The bumper files in use; empty for none (an automated run shows their stills).
    Q_PROPERTY(QUrl introUrl READ introUrl NOTIFY lengthsChanged)
    Q_PROPERTY(QUrl outroUrl READ outroUrl NOTIFY lengthsChanged)

public:
    // The stack must outlive the playback.
    LinePlayback(ClipEditorStack& stack, bool sound, QObject* parent = nullptr);
    ~LinePlayback() override;

    // The bumper files in use; a path without a file behind it is no bumper.
    void setBumpers(const std::optional<std::filesystem::path>& intro,
                    const std::optional<std::filesystem::path>& outro);

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void toggle();
    // Output seconds of the clip, clamped; back to the clip phase.
    Q_INVOKABLE void seek(double seconds);
    // Line seconds.
    Q_INVOKABLE void seekTotal(double seconds);

    Line::Phase phase() const { return phase_; }
    QString phaseName() const;
    bool playing() const { return playing_; }
    double bumperTime() const { return bumperTime_; }
    double lineTime() const;
    double totalDuration() const { return lengths().total(); }
    double introLength() const;
    double outroLength() const;
    Line::Lengths lengths() const;
    LivePlayer* introPlayer() const { return intro_; }
    LivePlayer* outroPlayer() const { return outro_; }
    QUrl introUrl() const;
    QUrl outroUrl() const;

signals:
    void phaseChanged();
    void playingChanged();
    void timeChanged();
    void lengthsChanged();

private:
    LivePlayer* clipPlayer() const;
    double clipTime() const;
    void setPhase(Line::Phase phase);
    void setPlaying(bool on);
    void setBumperTime(double t);
    LivePlayer* makeBumper(const std::optional<std::filesystem::path>& path);
    void watchClipPlayer();
    void clipRebuilt();
    void introEnded();
    void outroEnded();
    void clipEnded();
    void startOutro();

    ClipEditorStack& stack_;
    bool sound_;
    Line::Phase phase_ = Line::Phase::clip;
    bool playing_ = false;
    double bumperTime_ = 0;
    std::optional<std::pair<std::optional<std::filesystem::path>, std::optional<std::filesystem::path>>> paths_;
    QPointer<LivePlayer> intro_;
    QPointer<LivePlayer> outro_;
    QMetaObject::Connection clipEnd_;
};

} // namespace vantrel
