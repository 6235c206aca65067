#pragma once
// The clip session's preview on the playback engine: builds the clip's scene
// from the open episode's documents and plays it through a LivePlayer. A
// change of look swaps a new scene into the running player; a change of what
// is shown or when builds a new player at the same moment of the source. Once
// a player is on show, builds are made off the interface thread while the old
// player plays on, and a newer show drops the build before it.

#include "Playback/LivePlayer.h"
#include "SessionPorts.h"

#include "Analysis/VisualAnalysis.h"
#include "Model/ClipRecords.h"
#include "Render/ClipScene.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

class SessionPreview final : public QObject, public SessionPlayer {
    Q_OBJECT

public:
    // Preview frames are the render size times this.
    static constexpr double previewScale = 0.5;

    // Lays the clip out over the source (LivePreview::composition); tests hold it back.
    using Composer = std::function<LivePreview::Item(const std::filesystem::path& source,
                                                     std::shared_ptr<PreviewSceneBox> box,
                                                     const std::filesystem::path& folder,
                                                     std::vector<Transcript::Word> words, const MediaRoots& roots)>;

    // The documents must outlive the preview. B-roll may come from the
    // episode folder and `roots`; without `sound` no sound server is opened.
    SessionPreview(const EpisodeDocuments& documents, MediaRoots roots, bool sound = true, QObject* parent = nullptr,
                   Composer compose = {});
    ~SessionPreview() override;

    void show(const Clip& clip, const Style& episodeStyle) override;
    void setOnShown(std::function<void()> shown) override { onShown_ = std::move(shown); }
    // Whether a build is still being made off the interface thread.
    bool building() const { return building_.has_value(); }
    void pause() override;
    bool hasPreview() const override { return player_ != nullptr; }
    void seek(double seconds) override;
    double currentTime() const override;
    void still(double t, int maxWidth, int maxHeight, std::function<void(QImage)> done) override;
    // Blocks until the stills being drawn are done (tests).
    void waitForStills();
    const CutList* cuts() const override;
    const LayoutPlan* layoutPlan() const override;

    // The player on show (for the video item), none before the first build or when the source can't play.
    LivePlayer* player() const { return player_; }
    // Why the last build has no player; empty when it has one.
    const QString& error() const { return error_; }
    // Where the scene's overlays are at output time t; none before the first build.
    std::vector<OverlayFrame> overlayFrames(double t) const;
    // analysis.json changed: the next show builds a new scene from it.
    void reloadAnalysis();
    // The scene on show, none before the first build.
    std::shared_ptr<const ClipScene> scene() const { return scene_; }
    // Stills of the composed clip along its length, overlays hidden, drawn
    // off the interface thread after each build and after a swapped scene
    // that shows a B-roll piece another way; the old ones stay until the new
    // ones are all drawn.
    const std::vector<QImage>& filmstrip() const { return filmstrip_; }

signals:
    // A new player replaced the one before (the old one is deleted later).
    void playerChanged();
    void filmstripChanged();

private:
    struct Request;
    struct Built;
    std::shared_ptr<const VisualAnalysis> analysis();
    // The scene for a request and, unless it plays from the shown scene's
    // composition, its composition; any thread. Stops early once superseded.
    static Built make(const Request& request, const std::function<bool()>& superseded);
    void startBuild(Request request);
    // Puts a build on show: the scene swapped in, or a new player at the playhead's moment.
    void land(Built built);
    // Puts a scene that plays from the running composition into the player's box.
    void swapScene(std::shared_ptr<const ClipScene> scene);
    void startFilmstrip(const std::filesystem::path& source, std::vector<Transcript::Word> words);
    void setFilmstrip(std::vector<QImage> stills);
    void forgetFinishedRuns();

    const EpisodeDocuments& documents_;
    MediaRoots roots_;
    bool sound_;
    Composer compose_;
    std::shared_ptr<const ClipScene> scene_;
    std::shared_ptr<PreviewSceneBox> box_;
    LivePlayer* player_ = nullptr;
    std::optional<LivePreview::Item> item_; // the player's composition, for stills
    std::shared_ptr<std::atomic<int>> stillRun_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> filmRun_ = std::make_shared<std::atomic<int>>(0);
    QThreadPool builds_;
    QList<QFuture<void>> stills_; // stills, filmstrips and builds being made
    std::vector<QImage> filmstrip_;
    QString error_;
    bool analysisRead_ = false;
    std::shared_ptr<const VisualAnalysis> analysis_; // read once, again after reloadAnalysis
    std::shared_ptr<std::atomic<int>> buildRun_ = std::make_shared<std::atomic<int>>(0);
    struct Pending {
        Clip clip;
        Style style;
    };
    std::optional<Pending> building_; // what the build under way shows
    bool fromStart_ = false; // the next build opens at the clip's start
    std::function<void()> onShown_;
};

} // namespace vantrel
