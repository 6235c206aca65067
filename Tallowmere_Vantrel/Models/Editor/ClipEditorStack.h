#pragma once
// Everything one open clip editor needs, made together and torn down in the
// right order: the controller's documents, the live preview, the playhead
// tick, the tracker, the stills, the clip session over them and the playback
// line (intro, clip, outro) that every play, pause and seek goes through, the
// session's own included. The editor screen holds one while a clip is open;
// tests make one over a real episode.

#include "ClipSession.h"
#include "ControllerDocuments.h"
#include "SessionPreview.h"
#include "SessionWorkers.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>

namespace vantrel {

class EpisodeController;
class LinePlayback;
class LivePlayer;

class ClipEditorStack final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the episode screen for the clip it opens.")
    Q_PROPERTY(vantrel::ClipSession* session READ session CONSTANT)
    Q_PROPERTY(vantrel::LivePlayer* player READ player NOTIFY playerChanged)
    Q_PROPERTY(QString playerError READ playerError NOTIFY playerChanged)
    // A scripted or screenshot run: the views may act on the run's instructions.
    Q_PROPERTY(bool automatedRun READ automatedRun CONSTANT)

public:
    struct Options {
        bool sound = true;
        // B-roll may also come from these folders (the user's B-roll folder).
        MediaRoots roots;
        bool automatedRun = false;
        // What such a run reads; the process's environment when empty.
        Automation::Environment environment;
        // Lays the clip out for the preview; LivePreview::composition when empty.
        SessionPreview::Composer composer;
    };

    // The controller must outlive the stack. The session opens on the tool
    // another screen asked for, and the preview shows the clip at once.
    ClipEditorStack(EpisodeController& controller, std::string clipID, Options options, QObject* parent = nullptr);
    ~ClipEditorStack() override;

    ClipSession* session() const { return session_.get(); }
    // The player on show; none before the first build or when the source can't play.
    LivePlayer* player() const { return preview_->player(); }
    QString playerError() const { return preview_->error(); }
    SessionPreview& preview() const { return *preview_; }
    // The one playback line of the open clip.
    LinePlayback* line() const { return line_.get(); }
    ControllerDocuments& documents() const { return *documents_; }
    EpisodeController& controller() const { return controller_; }
    bool automatedRun() const { return automatedRun_; }

signals:
    void playerChanged();

private:
    class LinePort;

    EpisodeController& controller_;
    bool automatedRun_;
    std::unique_ptr<ControllerDocuments> documents_;
    std::unique_ptr<SessionPreview> preview_;
    std::unique_ptr<LinePort> port_;
    TimerTicks ticks_;
    std::unique_ptr<TrackerFollower> follower_;
    std::unique_ptr<DecodedStills> stills_;
    std::unique_ptr<ClipSession> session_;
    std::unique_ptr<LinePlayback> line_;
};

} // namespace vantrel
