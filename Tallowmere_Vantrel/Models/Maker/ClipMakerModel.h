#pragma once
// The hand clip maker's view-model: the clip being made, the source player
// while the maker is on screen, the problem shown in the header, and the
// maker's commands (set start and end at a time, seek, play the clip, the
// arrow keys, save). The transcript column and the timeline change the clip
// through setSpan.

#include "Maker/MakerRules.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantrel {

class AppModel;
class EpisodeController;
class LivePlayer;
class SourcePlayer;
struct Transcript;

class ClipMakerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Playback/SourcePlayer.h")
    Q_MOC_INCLUDE("Playback/LivePlayer.h")
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModel NOTIFY bindingChanged)
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY bindingChanged)
    Q_PROPERTY(double spanStart READ spanStart NOTIFY spanChanged)
    Q_PROPERTY(double spanEnd READ spanEnd NOTIFY spanChanged)
    Q_PROPERTY(QString lengthLabel READ lengthLabel NOTIFY spanChanged)
    Q_PROPERTY(QString rangeLabel READ rangeLabel NOTIFY spanChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(double playhead READ playhead NOTIFY playbackChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playbackChanged)
    Q_PROPERTY(QString playheadLabel READ playheadLabel NOTIFY playbackChanged)
    Q_PROPERTY(bool insideClip READ insideClip NOTIFY playbackChanged)
    Q_PROPERTY(vantrel::SourcePlayer* source READ source NOTIFY sourceChanged)
    Q_PROPERTY(vantrel::LivePlayer* video READ video NOTIFY sourceChanged)
    Q_PROPERTY(QUrl sourceUrl READ sourceUrl NOTIFY episodeChanged)
    Q_PROPERTY(double stillAt READ stillAt NOTIFY spanChanged)

public:
    using PlayerFactory = std::function<SourcePlayer*(const QString& file, QObject* parent)>;

    explicit ClipMakerModel(QObject* parent = nullptr);
    ~ClipMakerModel() override;

    QObject* appModelObject() const;
    void setAppModel(QObject* model);
    QObject* controllerObject() const;
    void setController(QObject* controller);
    EpisodeController* controller() const;

    const TimeSpan& span() const { return span_; }
    double spanStart() const { return span_.start; }
    double spanEnd() const { return span_.end; }
    QString lengthLabel() const;
    QString rangeLabel() const;
    QString message() const { return message_.value_or(QString()); }
    bool hasMessage() const { return message_.has_value(); }

    // The source player's time, or the clip's start without one.
    double playhead() const;
    bool playing() const;
    QString playheadLabel() const { return Maker::clockLabel(playhead()); }
    bool insideClip() const { return Maker::inside(span_, playhead()); }
    SourcePlayer* source() const;
    LivePlayer* video() const;
    // The source file; empty without project info.
    QUrl sourceUrl() const;
    double stillAt() const { return span_.start + 1; }

    // The source's length from the project info, if read.
    std::optional<double> sourceDuration() const;
    // How far set start and the arrow keys go (D′).
    double limit() const { return Maker::limit(sourceDuration(), span_); }
    // The transcript, if read.
    const Transcript* transcript() const;

    // Where the maker starts: the span asked for, clamped to the video, or the
    // first 30 s (the whole video when shorter).
    Q_INVOKABLE void begin(bool hasSpan, double start = 0, double end = 0);
    // Coming on screen: a source player (not in an automated run, and only
    // with project info) at the clip's start; the sidebar hides.
    Q_INVOKABLE void appear();
    // Leaving: the source player stops and goes; the sidebar comes back.
    Q_INVOKABLE void leave();

    Q_INVOKABLE void setStart(double t);
    Q_INVOKABLE void setEnd(double t);
    Q_INVOKABLE void setStartAtPlayhead() { setStart(playhead()); }
    Q_INVOKABLE void setEndAtPlayhead() { setEnd(playhead()); }
    // The transcript column and the timeline write the clip here; the message stays.
    Q_INVOKABLE void setSpan(double start, double end);
    void setSpan(const TimeSpan& span);
    // Pauses and shows the frame at `seconds` exactly.
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void playClip();
    Q_INVOKABLE void toggle();
    // An arrow key: a frame (or a second) back (-1) or forward (+1).
    Q_INVOKABLE void nudge(int direction, bool bySecond);
    // Adds the clip through the controller; `made` tells its id.
    Q_INVOKABLE void save();

    // A key on the maker's root; true when the maker took it. `focusItem` is
    // the window's focused item (a text field there keeps its keys).
    Q_INVOKABLE bool keyPressed(int key, int modifiers, QObject* focusItem);
    Q_INVOKABLE bool isTextItem(QObject* item) const;

    Q_INVOKABLE QRectF stageBox(double width, double height) const;
    Q_INVOKABLE QString clockLabel(double seconds) const { return Maker::clockLabel(seconds); }

    void setPlayerFactory(PlayerFactory factory) { playerFactory_ = std::move(factory); }

signals:
    void bindingChanged();
    void spanChanged();
    void messageChanged();
    void playbackChanged();
    void sourceChanged();
    void episodeChanged();
    void made(const QString& clipID);

private:
    void setMessage(std::optional<QString> message);
    void dropSource();
    // None when the source can't be opened.
    SourcePlayer* madePlayer(const QString& file);

    QPointer<AppModel> app_;
    QPointer<EpisodeController> controller_;
    QMetaObject::Connection changedConnection_;
    TimeSpan span_{0, 30};
    std::optional<QString> message_;
    QPointer<SourcePlayer> source_;
    PlayerFactory playerFactory_;
    // A made clip opens in the editor, which keeps the sidebar hidden.
    bool handedOver_ = false;
};

} // namespace vantrel
